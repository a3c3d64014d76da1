// The upper module of the fixture.
#pragma once

// A header of the fixture's lower module itself.
#pragma once

// The lower module of the fixture; its second include reaches the upper one.
#pragma once
#include "game/low/Other.h"
#include "game/high/High.h"

// EEventWaiterState: how a wait for an event ended (or that it has not yet).
#pragma once
#include <cstdint>

enum class EEventWaiterState : int32_t { Waiting = 0, Received = 1, OutOfTime = 2 };

#pragma once

#include "Boundary.h"

// One entry whose whole body is the call, run under the boundary guard.
#define RAVOVID_FORWARD(Result, Entry, Params, Call) \
    Result Entry Params { return Guard(__func__, [&] { return Call; }); }

// The driver of the program this test is built for: every test program of
// this folder is built once per client (LIFECYCLE_TRADEFLOW or
// LIFECYCLE_BREADTH), and its tables run the same against each.
#pragma once

#if defined(LIFECYCLE_TRADEFLOW)
#include "tradeflow_program.h"
#elif defined(LIFECYCLE_BREADTH)
#include "breadth_program.h"
#else
#error "build this test with LIFECYCLE_TRADEFLOW or LIFECYCLE_BREADTH"
#endif

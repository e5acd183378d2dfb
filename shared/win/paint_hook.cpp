/*
 * Answers the chart windows' paint check; nothing suppresses painting.
 */
#include "paint_hook.h"

bool IsPaintSuppressed() { return false; }

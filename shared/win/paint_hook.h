// The hook both programs' chart windows ask right after BeginPaint: while it
// answers true the repaint ends at once and nothing is drawn.
#pragma once

// Nothing suppresses painting: always false.
bool IsPaintSuppressed();

/*
 * Copies the spread threshold, three SCP limits and three model factors into the engine settings;
 * other engine fields keep their values.
 */
#include "breadth_dialog_settings.h"

void CopyModelSettings(const BreadthDialogSettings& s, EngineSettings* engine) {
    engine->fastFactor = s.fastFactor;
    engine->slowFactor = s.slowFactor;
    engine->largeSlopeFactor = s.largeSlopeFactor;
    engine->spreadThreshold = s.spreadRequired;
    engine->scpVeryLowLimit = s.scpLowThreshold;
    engine->scpLowLimit = s.scpHighThreshold;
    engine->scpHighLimit = s.scpVeryHighThreshold;
}

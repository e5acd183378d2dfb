/*
 * Builds and replaces the chart's five fonts. Create first drops every existing font through the
 * watched DCs, then makes all five. The two Recreate methods drop and remake only the axis font or
 * only the data-box font, when that size changes.
 */
#include "chart_fonts.h"

void ChartFonts::Create(int axisFontHeight, int dataBoxFontSize, const WatchedDCs& watched) {
    Delete(watched);
    fieldFont.reset(CreateCountedFont(13, 500));
    valueFont.reset(CreateCountedFont(13, 600));
    captionFont.reset(CreateCountedFont(14, 500));
    axisFont.reset(CreateCountedFont(axisFontHeight, 400));
    dataBoxFont.reset(CreateCountedFont(dataBoxFontSize, 1500));
}

void ChartFonts::Delete(const WatchedDCs& watched) {
    for (GdiFont* font : {&fieldFont, &valueFont, &captionFont, &axisFont, &dataBoxFont}) watched.Drop(*font);
}

void ChartFonts::RecreateAxisFont(int axisFontHeight, const WatchedDCs& watched) {
    watched.Drop(axisFont);
    axisFont.reset(CreateCountedFont(axisFontHeight, 400));
}

void ChartFonts::RecreateDataBoxFont(int dataBoxFontSize, const WatchedDCs& watched) {
    watched.Drop(dataBoxFont);
    dataBoxFont.reset(CreateCountedFont(dataBoxFontSize, 1500));
}

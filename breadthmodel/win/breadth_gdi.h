// The breadth-model client's pens, brushes and fonts: the palette made from
// its table (breadth_palette.h) and the five fonts, the axis font at the
// "Font Size" of COLORDIALOG. User-interface thread only.
#pragma once

#include <windows.h>

#include "breadth_palette.h"
#include "breadth_settings.h"
#include "chart_fonts.h"
#include "table_palette.h"

class BreadthGdi : public TablePalette<BreadthSettings> {
public:
    explicit BreadthGdi(const BreadthSettings& settings)
        : TablePalette<BreadthSettings>(BreadthPaletteTable()), settings_(settings) {}
    ~BreadthGdi() { fonts.Delete(watched()); }

    // Every pen and brush from the settings (again: a rebuild); while the
    // colour dialog is open the price-bar and volume pens are one pixel wide.
    void CreatePensAndBrushes(bool colourDialogOpen = false) {
        TablePalette::CreatePensAndBrushes(settings_, settings_.penStyle,
                                           BreadthPenWidths(settings_, colourDialogOpen));
    }
    void RecreateDashPens() {
        TablePalette::RecreateDashPens(settings_, settings_.penStyle, BreadthPenWidths(settings_, false));
    }
    // One colour's objects after its Set button.
    void RecreateColour(const PaletteColour<BreadthSettings>& colour, bool colourDialogOpen) {
        TablePalette::RecreateColourObjects(colour, settings_, settings_.penStyle,
                                            BreadthPenWidths(settings_, colourDialogOpen));
    }
    // The price-bar and volume pens at the widths set now.
    void RecreateWidthPens() {
        const PaletteTable<BreadthSettings>& t = table();
        const PenWidths widths = BreadthPenWidths(settings_, false);
        for (size_t c = 0; c < t.colourCount; ++c) {
            for (const PalettePen& p : t.colours[c].pens) {
                if (p.pen == kNoPaletteObject || p.width == PenWidthSource::kOnePixel) continue;
                SetPen(p.pen, PalettePenMake(p, settings_.*t.colours[c].setting, settings_.penStyle, widths));
            }
        }
    }
    void CreateFonts() { fonts.Create(settings_.axisFontHeight, settings_.dataBoxFontSize, watched()); }

    HPEN pen(BreadthPen p) const { return TablePalette::pen(p); }
    HBRUSH brush(BreadthBrush b) const { return TablePalette::brush(b); }
    const BreadthSettings& settings() const { return settings_; }

    ChartFonts fonts;

private:
    const BreadthSettings& settings_;
};

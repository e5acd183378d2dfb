// "SymbolSettings\<symbol>_QV.set" through ReadSymbolSettingsFile, then its
// flat trend-line table through FlatTrendlines::Load, as a symbol switch does:
// settings within the dialogs' ranges, the command line's display mode and
// trade filter kept when asked, the table taken only when the file holds it
// whole, and one pen per place, each deleted once.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "flat_trendline.h"
#include "fuzz_support.h"
#include "pen_counter.h"
#include "settings_checks.h"
#include "settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("SymbolSettings/FUZZ_QV.set", data, size);
    const bool whole = size >= kSymbolFlatTableOffset + kFlatTrendlineTableBytes;

    for (const bool keep : {false, true}) {
        TradeflowSettings s;
        s.displayMode = 4;
        s.tradeFilter = 1;
        uint8_t flat[kFlatTrendlineTableBytes] = {};
        bool flatRead = !whole;
        FUZZ_CHECK(ReadSymbolSettingsFile(path.c_str(), &s, flat, &flatRead, keep));
        FUZZ_CHECK(flatRead == whole);
        CheckSettingsHeld(s);
        if (keep) FUZZ_CHECK(s.displayMode == 4 && s.tradeFilter == 1);
        if (!flatRead) continue;
        FUZZ_CHECK(std::memcmp(flat, data + kSymbolFlatTableOffset, sizeof flat) == 0);

        PenCounter pens;
        FlatTrendlines lines(&pens);
        lines.Load(flat);
        FUZZ_CHECK(lines.table().count == kFlatPlaces && lines.livePens() == kFlatPlaces && pens.live() == 25);
        uint8_t stored[kFlatTrendlineTableBytes];
        lines.Store(stored);
        FlatTrendlineTable back = {};
        DecodeFlatTrendlineTable(stored, &back);
        FlatTrendlineTable read = {};
        DecodeFlatTrendlineTable(flat, &read);
        for (int k = 0; k < kFlatPlaces; ++k) {
            FUZZ_CHECK(SamePrice(back.places[k].price, read.places[k].price));
            FUZZ_CHECK(back.places[k].color == read.places[k].color && back.places[k].use == read.places[k].use);
        }
        lines.DeletePens();
        FUZZ_CHECK(pens.live() == 0);
    }
    return 0;
}

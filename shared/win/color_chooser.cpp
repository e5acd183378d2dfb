#include "color_chooser.h"

#include <commdlg.h>

int PickColor(HWND owner, uint32_t* colour) {
    if (colour == nullptr) return 0;
    // The custom colours are not kept between calls; they start white.
    COLORREF custom[16];
    for (COLORREF& c : custom) c = RGB(255, 255, 255);
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = static_cast<COLORREF>(*colour & 0xFFFFFF);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return 0;
    *colour = static_cast<uint32_t>(cc.rgbResult & 0xFFFFFF);
    return 1;
}

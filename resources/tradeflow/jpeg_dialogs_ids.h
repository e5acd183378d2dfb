/* Control identifiers of AUTOJPGDRIVEDIALOG. */
#ifndef PVLK_JPEG_DIALOGS_IDS_H
#define PVLK_JPEG_DIALOGS_IDS_H

#define IDC_AUTO_JPG_DRIVE 1007

#endif

/* Control identifiers of AUTOJPGDRIVEDIALOG, the JPG folder dialog of both
   programs. */
#ifndef PVLK_JPEG_FOLDER_DIALOG_IDS_H
#define PVLK_JPEG_FOLDER_DIALOG_IDS_H

#define IDC_AUTO_JPG_DRIVE 1007

#endif

/* Control identifiers of AUTOJPGDRIVEDIALOG (shared by both programs). */
#ifndef PVLK_JPEG_DIALOGS_IDS_H
#define PVLK_JPEG_DIALOGS_IDS_H

#include "shared/jpeg_folder_dialog_ids.h"

#endif

/*
 * Runs the auto-JPG folder dialog through the shared edit-fields dialog, with one field bound to
 * the caller's buffer; a result of 1 means Ok.
 */
#include "jpeg_folder_dialog.h"

#include "edit_fields_dialog.h"
#include "shared/jpeg_folder_dialog_ids.h"

namespace {

constexpr int kJpgFolderEditChars = 1062;

}  // namespace

bool EditAutoJpgFolder(HINSTANCE instance, HWND owner, char* folder, size_t size) {
    EditFieldSpec field = {IDC_AUTO_JPG_DRIVE, folder, size, kJpgFolderEditChars};
    return RunEditFieldsDialog(instance, "AUTOJPGDRIVEDIALOG", owner, &field, 1) == 1;
}

/*
 * Shows a caller-owned array of edit fields modally. On Ok, each field's text is copied back into
 * its caller buffer. Cancel touches none of them, and the dialog's result is returned as it is.
 */
#include "edit_fields_dialog.h"

#include <cstdio>
#include <vector>

#include "base_window.h"

namespace {

class EditFieldsDialog : public BaseDialog<EditFieldsDialog> {
public:
    EditFieldsDialog(EditFieldSpec* fields, int count) : fields_(fields), count_(count) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            for (int i = 0; i < count_; ++i) {
                const EditFieldSpec& f = fields_[i];
                // Limiting typing is optional. Without it the edit may hold more than maxChars
                // characters, and only the read-back cuts the text short.
                if (f.limitTyping) SendDlgItemMessageA(dialog(), f.id, EM_LIMITTEXT, WPARAM(f.maxChars), 0);
                SetDlgItemTextA(dialog(), f.id, f.text);
            }
            if (count_ > 0) SetFocus(GetDlgItem(dialog(), fields_[0].id));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                for (int i = 0; i < count_; ++i) {
                    const EditFieldSpec& f = fields_[i];
                    // The buffer is one longer than maxChars to hold the terminator, so at most
                    // maxChars characters are read. snprintf then trims the text again to f.size.
                    std::vector<char> read(size_t(f.maxChars) + 1);
                    GetDlgItemTextA(dialog(), f.id, read.data(), int(read.size()));
                    std::snprintf(f.text, f.size, "%s", read.data());
                }
                EndDialog(dialog(), 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog(), 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    }

private:
    EditFieldSpec* fields_;
    int count_;
};

}  // namespace

INT_PTR RunEditFieldsDialog(HINSTANCE instance, const char* templateName, HWND owner, EditFieldSpec* fields,
                            int count) {
    EditFieldsDialog dialog(fields, count);
    return dialog.Run(instance, templateName, owner);
}

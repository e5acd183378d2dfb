// A modeless dialog whose template names a window class of its own (CLASS in
// the template): the class's procedure sees every message of the dialog, the
// state object arrives with WM_INITDIALOG, and what the state does not handle
// goes to DefDlgProcA. One state object per window, as in base_window.h.
//
//   class DataWindow : public ClassDialog<DataWindow> {
//       friend class ClassDialog<DataWindow>;
//       LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
//   };
//   RegisterWindowClasses(instance, {{"TRADEHANDLERCLASS", DataWindow::Procedure, ...,
//                                     kDialogClassExtraBytes}});
//   dataWindow.CreateFromTemplate(instance, "TRADEDIALOG", owner);
#pragma once

#include <windows.h>

// DLGWINDOWEXTRA of the platform: mingw's header says 30 also on 64-bit
// Windows, which needs 48.
constexpr int kDialogClassExtraBytes = sizeof(void*) == 8 ? 48 : 30;

template <typename T>
class ClassDialog {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* self = nullptr;
        if (message == WM_INITDIALOG) {
            self = reinterpret_cast<T*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            if (self != nullptr) self->window_ = window;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        }
        if (self == nullptr) return DefDlgProcA(window, message, wParam, lParam);
        const LRESULT result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
        }
        return result;
    }

    // The dialog while it exists, else null.
    HWND window() const { return window_; }

protected:
    ClassDialog() = default;
    // A derived state destroys its dialog in its own destructor; one left
    // over is detached first, so no message reaches a state that has gone.
    ~ClassDialog() {
        if (window_ == nullptr) return;
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    ClassDialog(const ClassDialog&) = delete;
    ClassDialog& operator=(const ClassDialog&) = delete;

    // Creates the dialog from the template with this object as its state; its
    // class must be registered. Null when it could not be made.
    HWND CreateFromTemplate(HINSTANCE instance, const char* templateName, HWND owner) {
        return CreateDialogParamA(instance, templateName, owner, NoDialogProcedure,
                                  reinterpret_cast<LPARAM>(static_cast<T*>(this)));
    }

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefDlgProcA(window_, message, wParam, lParam);
    }

private:
    // The class procedure does the work; the dialog procedure that
    // DefDlgProcA consults handles nothing.
    static INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

    HWND window_ = nullptr;
};

// A modeless dialog whose template names a window class of its own (CLASS in
// the template): the class's procedure sees every message of the dialog, the
// state object arrives with WM_INITDIALOG, and what the state does not handle
// goes to DefDlgProcA. One state object per window, as in base_window.h.
//
//   class DataWindow : public ClassDialog<DataWindow> {
//   public:
//       LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
//   };
//   RegisterWindowClasses(instance, {{"TRADEHANDLERCLASS", DataWindow::Procedure, ...,
//                                     kDialogClassExtraBytes}});
//   dataWindow.CreateFromTemplate(instance, "TRADEDIALOG", owner);
#pragma once

#include <windows.h>

#include "base_window.h"

// DLGWINDOWEXTRA of the platform: mingw's header says 30 also on 64-bit
// Windows, which needs 48.
constexpr int kDialogClassExtraBytes = sizeof(void*) == 8 ? 48 : 30;

template <typename T>
class ClassDialog : public WindowState {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return Route<T, LRESULT>(window, message, wParam, lParam, WM_INITDIALOG, reinterpret_cast<T*>(lParam),
                                 GWLP_USERDATA, DefDlgProcA);
    }

    // The dialog while it exists, else null.
    HWND window() const { return handle_; }

protected:
    ClassDialog() = default;
    // A derived state destroys its dialog in its own destructor; one left
    // over is detached first, so no message reaches a state that has gone.
    ~ClassDialog() {
        if (handle_ == nullptr) return;
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }

    // Creates the dialog from the template with this object as its state; its
    // class must be registered. Null when it could not be made.
    HWND CreateFromTemplate(HINSTANCE instance, const char* templateName, HWND owner) {
        return CreateDialogParamA(instance, templateName, owner, NoDialogProcedure,
                                  reinterpret_cast<LPARAM>(static_cast<T*>(this)));
    }

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefDlgProcA(handle_, message, wParam, lParam);
    }

private:
    // The class procedure does the work; the dialog procedure that
    // DefDlgProcA consults handles nothing.
    static INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
};

// One state object per window: the object is handed to CreateWindowExA (or to
// a dialog as its init parameter), attached to the HWND when the window is
// made, and every later message of that window goes to its HandleMessage.
// Nothing else finds it: whoever needs the state gets it passed in.
//
//   class ChartWindow : public BaseWindow<ChartWindow> {
//   public:
//       LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
//   };
//   wc.lpfnWndProc = ChartWindow::Procedure;
//   CreateWindowExA(..., &chartWindow);   // lpParam: the state object
//
// The object must outlive its window. WM_NCDESTROY detaches it, so a late
// message of a dying window never reaches a state that has gone.
#pragma once

#include <windows.h>

template <typename T>
class BaseWindow {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* self = nullptr;
        if (message == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            self = static_cast<T*>(cs->lpCreateParams);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            if (self != nullptr) self->window_ = window;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        }
        if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
        const LRESULT result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
        }
        return result;
    }

    // The window while it exists, else null.
    HWND window() const { return window_; }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(window_, message, wParam, lParam);
    }

private:
    HWND window_ = nullptr;
};

// The same for dialogs: the state object is the init parameter of
// DialogBoxParamA / CreateDialogParamA and lives in DWLP_USER. HandleMessage
// answers as a dialog procedure does (TRUE when handled).
template <typename T>
class BaseDialog {
public:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        T* self = nullptr;
        if (message == WM_INITDIALOG) {
            self = reinterpret_cast<T*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
            if (self != nullptr) self->dialog_ = dialog;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
        }
        if (self == nullptr) return FALSE;
        const INT_PTR result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
            self->dialog_ = nullptr;
        }
        return result;
    }

    // Modal: runs the template with this object as its state.
    INT_PTR Run(HINSTANCE instance, const char* templateName, HWND owner) {
        return DialogBoxParamA(instance, templateName, owner, Procedure,
                               reinterpret_cast<LPARAM>(static_cast<T*>(this)));
    }
    // Modeless: creates the dialog with this object as its state.
    HWND Create(HINSTANCE instance, const char* templateName, HWND owner) {
        return CreateDialogParamA(instance, templateName, owner, Procedure,
                                  reinterpret_cast<LPARAM>(static_cast<T*>(this)));
    }

    HWND dialog() const { return dialog_; }

protected:
    BaseDialog() = default;
    ~BaseDialog() = default;
    BaseDialog(const BaseDialog&) = delete;
    BaseDialog& operator=(const BaseDialog&) = delete;

private:
    HWND dialog_ = nullptr;
};

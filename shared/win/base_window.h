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

// What every kind of window state below shares: the state handed in with the
// message that brings it is attached to the window in `slot`, every later
// message goes to its HandleMessage, and WM_NCDESTROY detaches it.
class WindowState {
protected:
    WindowState() = default;
    ~WindowState() = default;
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    // fallback(window, message, wParam, lParam) answers while no state is
    // attached.
    template <typename T, typename Result, typename Fallback>
    static Result Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT attachOn, T* handed, int slot,
                        Fallback fallback) {
        T* self = nullptr;
        if (message == attachOn) {
            self = handed;
            SetWindowLongPtrA(window, slot, reinterpret_cast<LONG_PTR>(self));
            if (self != nullptr) static_cast<WindowState*>(self)->handle_ = window;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrA(window, slot));
        }
        if (self == nullptr) return fallback(window, message, wParam, lParam);
        const Result result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, slot, 0);
            static_cast<WindowState*>(self)->handle_ = nullptr;
        }
        return result;
    }

    // The window while it exists, else null.
    HWND handle_ = nullptr;
};

template <typename T>
class BaseWindow : public WindowState {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* handed = nullptr;
        if (message == WM_NCCREATE) handed = static_cast<T*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        return Route<T, LRESULT>(window, message, wParam, lParam, WM_NCCREATE, handed, GWLP_USERDATA, DefWindowProcA);
    }

    // The window while it exists, else null.
    HWND window() const { return handle_; }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(handle_, message, wParam, lParam);
    }
};

// The same for dialogs: the state object is the init parameter of
// DialogBoxParamA / CreateDialogParamA and lives in DWLP_USER. HandleMessage
// answers as a dialog procedure does (TRUE when handled).
template <typename T>
class BaseDialog : public WindowState {
public:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        return Route<T, INT_PTR>(dialog, message, wParam, lParam, WM_INITDIALOG, reinterpret_cast<T*>(lParam),
                                 DWLP_USER, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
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

    HWND dialog() const { return handle_; }

protected:
    BaseDialog() = default;
    ~BaseDialog() = default;
};

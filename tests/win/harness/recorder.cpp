// RecordingWindow: a hidden window that notes the commands sent to it.
#include "winharness.h"

#include <atomic>

namespace winharness {
namespace {

// One window class shared by every RecordingWindow.
constexpr char kClassName[] = "WinHarnessRecorder";

// Process-wide counter, so the records of all recorders on all threads share one order; the first
// record gets 1.
std::atomic<std::uint64_t> g_sequence{0};

// Registration happens once; later calls find the class already there and keep the first
// procedure.
void RegisterRecorderClass(WNDPROC proc) {
    WNDCLASSEXA wc = {};
    if (GetClassInfoExA(GetModuleHandleA(nullptr), kClassName, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    RegisterClassExA(&wc);
}

}  // namespace

// Passes this as the create parameter so WndProc can bind the window to the object. The window
// belongs to the creating thread, whose pump must run for posted or cross-thread messages to reach
// it.
RecordingWindow::RecordingWindow(const char* title) {
    RegisterRecorderClass(&RecordingWindow::WndProc);
    ownerThread_ = GetCurrentThreadId();
    // Top-level and never shown: reachable by SendMessage from any thread, not
    // on the screen, not a message-only window (those miss broadcasts).
    hwnd_ = CreateWindowExA(0, kClassName, title, WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
}

// GWLP_USERDATA is cleared first so messages sent during destruction find no object and go to
// DefWindowProcA.
RecordingWindow::~RecordingWindow() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

LRESULT CALLBACK RecordingWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE arrives before CreateWindowExA returns; any message before it finds no pointer
    // and is passed to DefWindowProcA.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self) {
        // WM_COMMAND is always recorded; other messages only once Watch has named them. The lock
        // is needed because Watch may run on another thread.
        bool record = msg == WM_COMMAND;
        if (!record) {
            std::lock_guard<std::mutex> guard(self->lock_);
            record = self->watched_.count(msg) != 0;
        }
        if (record) {
            self->Record(msg, wParam, lParam);
            // Recorded messages return result_ instead of the default handling.
            return self->result_;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// code and notify split wParam as WM_COMMAND lays it out; for watched messages they are just its
// halves. fromOtherThread is true only when another thread sent the message, and false for posted
// or same-thread sends.
void RecordingWindow::Record(UINT msg, WPARAM wParam, LPARAM lParam) {
    RecordedMessage r;
    r.message = msg;
    r.code = LOWORD(wParam);
    r.notify = HIWORD(wParam);
    r.wParam = wParam;
    r.lParam = lParam;
    r.threadId = GetCurrentThreadId();
    r.fromOtherThread = (InSendMessageEx(nullptr) & ISMEX_SEND) != 0;
    r.sequence = ++g_sequence;
    // The handler is copied under the lock and called after it is released, so it may call
    // Records, Count or SetHandler without deadlocking on the non-recursive mutex.
    std::function<void(const RecordedMessage&)> handler;
    {
        std::lock_guard<std::mutex> guard(lock_);
        records_.push_back(r);
        handler = handler_;
    }
    if (handler) handler(r);
}

void RecordingWindow::Watch(UINT message) {
    std::lock_guard<std::mutex> guard(lock_);
    watched_.insert(message);
}

void RecordingWindow::SetHandler(std::function<void(const RecordedMessage&)> handler) {
    std::lock_guard<std::mutex> guard(lock_);
    handler_ = std::move(handler);
}

// Returns a copy, so the caller can read it while new messages are still being recorded.
std::vector<RecordedMessage> RecordingWindow::Records() const {
    std::lock_guard<std::mutex> guard(lock_);
    return records_;
}

// Lists the ids of WM_COMMAND records only, in arrival order.
std::vector<WORD> RecordingWindow::Codes() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<WORD> codes;
    for (const auto& r : records_) {
        if (r.message == WM_COMMAND) codes.push_back(r.code);
    }
    return codes;
}

int RecordingWindow::Count(WORD code) const {
    std::lock_guard<std::mutex> guard(lock_);
    int n = 0;
    for (const auto& r : records_) {
        if (r.message == WM_COMMAND && r.code == code) ++n;
    }
    return n;
}

int RecordingWindow::CountMessage(UINT message) const {
    std::lock_guard<std::mutex> guard(lock_);
    int n = 0;
    for (const auto& r : records_) {
        if (r.message == message) ++n;
    }
    return n;
}

std::size_t RecordingWindow::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return records_.size();
}

// Pumps this thread so queued or cross-thread commands are handled while waiting. It succeeds once
// code has been seen at least times times; capturing by reference is fine because PumpUntil
// returns before this does.
bool RecordingWindow::WaitFor(WORD code, int timeoutMs, int times) {
    return PumpUntil([&] { return Count(code) >= times; }, timeoutMs);
}

bool RecordingWindow::WaitForSize(std::size_t total, int timeoutMs) {
    return PumpUntil([&] { return Size() >= total; }, timeoutMs);
}

// True for an empty record list.
bool RecordingWindow::AllHandledOn(DWORD threadId) const {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& r : records_) {
        if (r.threadId != threadId) return false;
    }
    return true;
}

// Only the records are dropped; the watched set, the handler and the shared sequence counter stay
// as they are.
void RecordingWindow::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    records_.clear();
}

}  // namespace winharness

// Winsock 2 before anything that brings windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "smtp_sender.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "email_files.h"

namespace {

// A null log drops the text; otherwise it passes through SmtpLogText into one buffer-sized line.
void Log(SmtpLog* log, const char* text) {
    if (log == nullptr) return;
    char line[kSmtpBufferSize];
    SmtpLogText(text, line, sizeof line);
    log->Line(line);
}

// Winsock for one mail: cleaned up when the mail ends, whichever way.
class WinsockSession {
public:
    // WSACleanup in the destructor runs only after a WSAStartup that succeeded.
    WinsockSession() : started_(StartWinsock()) {}
    ~WinsockSession() {
        if (started_) StopWinsock();
    }
    bool started() const { return started_; }

private:
    bool started_;
};

// Owns at most one socket; reset closes the held one before taking the next, and INVALID_SOCKET
// means none.
class Socket {
public:
    ~Socket() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    SOCKET get() const { return s_; }
    void reset(SOCKET s) {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = s;
    }

private:
    SOCKET s_ = INVALID_SOCKET;
};

// out() is handed to getaddrinfo; the destructor frees whatever list it filled.
class AddressList {
public:
    ~AddressList() {
        if (list_ != nullptr) freeaddrinfo(list_);
    }
    addrinfo** out() { return &list_; }
    const addrinfo* get() const { return list_; }

private:
    addrinfo* list_ = nullptr;
};

// kRefused: a whole reply came with the wrong class; kTimedOut: none came in time; kFailed: socket
// error or closed connection.
enum class Reply { kOk, kRefused, kTimedOut, kFailed };

// The earlier of a step's own limit and the end of the whole conversation.
ULONGLONG StepDeadline(int stepMs, ULONGLONG conversationEnd) {
    // A negative step limit counts as zero. Example: a 30000 ms step with 10000 ms of the
    // conversation left gives the conversation's end.
    const ULONGLONG step = GetTickCount64() + ULONGLONG(stepMs > 0 ? stepMs : 0);
    return step < conversationEnd ? step : conversationEnd;
}

// Waits until s has bytes to read (forWriting: until its connection attempt
// ended, either way), at most until deadline; 0 when the time is up.
int WaitUntil(SOCKET s, ULONGLONG deadline, bool forWriting) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return 0;
    const ULONGLONG left = deadline - now;
    // The remaining milliseconds split into seconds and microseconds: 2500 ms gives {2, 500000}.
    timeval wait = {long(left / 1000), long((left % 1000) * 1000)};
    fd_set set, failed;
    FD_ZERO(&set);
    FD_SET(s, &set);
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    // Winsock ignores the first argument. A connect attempt ends in the write set on success or
    // the except set on failure; select returns the ready count, 0 on timeout, or SOCKET_ERROR.
    return forWriting ? select(0, nullptr, &set, &failed, &wait) : select(0, &set, nullptr, nullptr, &wait);
}

// Connects within the deadline; 0 on success, else the socket error code
// (WSAETIMEDOUT when the host did not answer in time). A host that drops
// connection attempts would otherwise hold a blocking connect for the
// system's whole retry time.
int ConnectBefore(SOCKET s, const sockaddr* address, int length, ULONGLONG deadline) {
    u_long nonBlocking = 1;
    // Non-blocking makes connect return WSAEWOULDBLOCK at once, so the wait is bounded by
    // deadline.
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return WSAGetLastError();
    if (connect(s, address, length) != 0) {
        const int error = WSAGetLastError();
        // Any other error fails at once; a connect that returned 0 goes straight to the switch
        // back to blocking.
        if (error != WSAEWOULDBLOCK) return error;
        const int ready = WaitUntil(s, deadline, true);
        if (ready == 0) return WSAETIMEDOUT;
        if (ready == SOCKET_ERROR) return WSAGetLastError();
        int result = 0;
        int size = sizeof result;
        // select only says the attempt ended; SO_ERROR tells whether it succeeded.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&result), &size) != 0) return WSAGetLastError();
        if (result != 0) return result;
    }
    // The conversation sends with blocking calls; its replies wait in select.
    u_long blocking = 0;
    // Error returns above leave the socket non-blocking, but the caller then closes it.
    return ioctlsocket(s, FIONBIO, &blocking) != 0 ? WSAGetLastError() : 0;
}

class Conversation {
public:
    Conversation(SOCKET s, int timeoutMs, ULONGLONG end, SmtpLog* log)
        : s_(s), timeoutMs_(timeoutMs), end_(end), log_(log) {}

    // The whole text is logged first; the loop resends the rest because send may take only part of
    // it.
    bool Send(const char* text) {
        Log(log_, text);
        size_t sent = 0;
        const size_t len = std::strlen(text);
        while (sent < len) {
            const int n = send(s_, text + sent, int(len - sent), 0);
            if (n == SOCKET_ERROR) {
                ReportSocketError(log_, WSAGetLastError());
                return false;
            }
            sent += size_t(n);
        }
        return true;
    }

    // Reads one whole reply (all its lines) within the time limit and logs it;
    // expectedClass is the first digit a success has (2, or 3 after DATA).
    Reply Read(int expectedClass) {
        size_t got = 0;
        // One deadline covers the whole reply, however many recv calls it needs.
        const ULONGLONG deadline = StepDeadline(timeoutMs_, end_);
        while (!SmtpReplyComplete(buffer_, got)) {
            // One byte is always kept for the terminator, which is why recv is offered
            // kSmtpBufferSize - 1 - got.
            if (got + 1 >= kSmtpBufferSize) break;  // a reply this long is taken as it is
            const int ready = WaitUntil(s_, deadline, false);
            if (ready == 0) return TimedOut();
            if (ready == SOCKET_ERROR) {
                ReportSocketError(log_, WSAGetLastError());
                return Reply::kFailed;
            }
            const int n = recv(s_, buffer_ + got, int(kSmtpBufferSize - 1 - got), 0);
            if (n == SOCKET_ERROR) {
                ReportSocketError(log_, WSAGetLastError());
                return Reply::kFailed;
            }
            if (n == 0) {
                Log(log_, "The server closed the connection.");
                return Reply::kFailed;
            }
            got += size_t(n);
            buffer_[got] = '\0';
        }
        buffer_[got] = '\0';
        char line[kSmtpBufferSize + 16];
        std::snprintf(line, sizeof line, "received: %s", buffer_);
        Log(log_, line);
        const int code = SmtpReplyCode(buffer_, got);
        // Example: 250 gives class 2 and kOk; 354 after DATA matches 3; 550 gives kRefused.
        if (code / 100 == expectedClass) return Reply::kOk;
        return Reply::kRefused;
    }

private:
    Reply TimedOut() {
        Log(log_, "No reply from the server in time.");
        return Reply::kTimedOut;
    }

    SOCKET s_;
    int timeoutMs_;
    ULONGLONG end_;  // of the whole conversation
    SmtpLog* log_;
    char buffer_[kSmtpBufferSize] = {};
};

bool Format(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    // vsnprintf returns the full length it wanted, so n equal to or above size means the text was
    // cut and the result is false.
    return n >= 0 && size_t(n) < size;
}

}  // namespace

bool StartWinsock() {
    WSADATA data;
    // Asks for Winsock version 2.2.
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void StopWinsock() { WSACleanup(); }

const char* SocketErrorText(int code) {
    struct Entry {
        int code;
        const char* text;
    };
    static const Entry kTable[] = {
        {10004, "The (blocking) call was canceled via WSACancelBlockingCall()."},
        {10014, "The namelen argument is incorrect."},
        {10022, "The socket is not already bound to an address."},
        {10024, "No more file descriptors are available."},
        {10036, "address blocking Windows Sockets operation is in progress."},
        {10038, "The descriptor is not a socket."},
        {10039, "address destination address is required."},
        {10041, "The specified protocol is the wrong type for this socket."},
        {10043, "The specified protocol is not supported."},
        {10044, "Socket type is not supported in this address family."},
        {10047, "The specified address family is not supported."},
        {10048, "The specified address is already in use."},
        {10049, "Specified address is not available from the local machine."},
        {10050, "Network subsystem failure."},
        {10051, "The network can't be reached from this host at this time."},
        {10055, "No buffer space available. The socket cannot be created."},
        {10056, "The socket is already connected."},
        {10060, "Attempt timed out without establishing a connection."},
        {10061, "The attempt to connect was forcefully rejected."},
        {10093, "Unable to initialise socket."},
        {11001, "Authoritative Answer Host not found."},
        {11002, "Non-Authoritative Host not found or SERVERFAIL."},
        {11003, "Non recoverable errors, FORMERR, REFUSED, NOTIMP."},
        {11004, "Valid name, no data record of requested type."},
    };
    for (const Entry& e : kTable)
        if (e.code == code) return e.text;
    // Also used for getaddrinfo results; codes not in the table give this text.
    return "Unknown error.";
}

void ReportSocketError(SmtpLog* log, int code) {
    Log(log, SocketErrorText(code));
    // Every reported socket error adds the exit line after its text.
    Log(log, "Exiting Email Service.");
}

bool SendSmtpMail(const SmtpServer& server, const char* to, const char* subject, const char* text, SmtpLog* log) {
    // No field may end a command or header early.
    for (const char* field :
         {to, subject, text, server.host.c_str(), server.returnAddress.c_str(), server.alias.c_str()}) {
        // Checked before anything is formatted or sent, so a refusal leaves the server untouched.
        if (HasLineBreak(field)) {
            Log(log, "Refused: a mail field holds a line break. Nothing was sent.");
            return false;
        }
    }
    char from[kSmtpBufferSize];
    FormatFromText(server.alias.c_str(), server.returnAddress.c_str(), from, sizeof from);

    // Every command first, so that one that does not fit is refused before
    // anything goes out.
    char helo[kSmtpBufferSize], mailFrom[kSmtpBufferSize], rcpt[kSmtpBufferSize], message[kSmtpBufferSize];
    // The first command that does not fit stops the chain, and nothing is connected yet.
    if (!Format(helo, sizeof helo, "HELO %s\r\n", server.returnAddress.c_str()) ||
        !Format(mailFrom, sizeof mailFrom, "MAIL FROM: %s\r\n", server.returnAddress.c_str()) ||
        !Format(rcpt, sizeof rcpt, "RCPT TO: %s\r\n", to) ||
        !Format(message, sizeof message, "From: %s\r\nTo: %s\r\nSubject: %s\r\n\r\nSignal: %s\r\n\r\n.\r\n", from, to,
                subject, text)) {
        Log(log, "Refused: a mail field is too long. Nothing was sent.");
        return false;
    }

    WinsockSession winsock;
    if (!winsock.started()) {
        Log(log, "Socket Error! Exiting.");
        return false;
    }
    char line[kSmtpBufferSize];
    const time_t now = std::time(nullptr);
    const char* stamp = std::ctime(&now);
    // %.24s keeps ctime's text without its trailing newline; a null stamp prints nothing.
    std::snprintf(line, sizeof line, "SMTP Session started %.24s.\n\n", stamp != nullptr ? stamp : "");
    Log(log, line);

    std::snprintf(line, sizeof line, "Connecting to %s\n", server.host.c_str());
    Log(log, line);
    const ULONGLONG end =
        GetTickCount64() + ULONGLONG(server.conversationTimeoutMs > 0 ? server.conversationTimeoutMs : 0);
    addrinfo hints = {};
    // Only IPv4 addresses are asked for.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    char port[8];
    std::snprintf(port, sizeof port, "%u", unsigned(server.port));
    AddressList addresses;
    const int resolved = getaddrinfo(server.host.c_str(), port, &hints, addresses.out());
    if (resolved != 0 || addresses.get() == nullptr) {
        // A getaddrinfo failure reports its own code; a success with an empty list reports
        // WSAHOST_NOT_FOUND.
        ReportSocketError(log, resolved != 0 ? resolved : WSAHOST_NOT_FOUND);
        return false;
    }
    Socket socket;
    int lastError = 0;
    // Addresses are tried in order, each with its own reply-time limit capped by the
    // conversation's end; the first connection kept ends the loop.
    for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
        socket.reset(::socket(a->ai_family, a->ai_socktype, a->ai_protocol));
        if (socket.get() == INVALID_SOCKET) {
            lastError = WSAGetLastError();
            continue;
        }
        lastError =
            ConnectBefore(socket.get(), a->ai_addr, int(a->ai_addrlen), StepDeadline(server.replyTimeoutMs, end));
        if (lastError == 0) break;
        // A failed socket is closed, so an empty socket after the loop means no address connected,
        // and lastError holds the last attempt's code.
        socket.reset(INVALID_SOCKET);
    }
    if (socket.get() == INVALID_SOCKET) {
        ReportSocketError(log, lastError);
        return false;
    }
    std::snprintf(line, sizeof line, "Connected to %s\n", server.host.c_str());
    Log(log, line);

    Conversation c(socket.get(), server.replyTimeoutMs, end, log);
    struct Step {
        const char* command;  // null: only the greeting is read
        int expectedClass;
    };
    // The SMTP order: read the greeting, then HELO, MAIL FROM, RCPT TO, DATA expecting a 3xx
    // go-ahead, then the message ending in its lone dot line.
    const Step steps[] = {{nullptr, 2}, {helo, 2}, {mailFrom, 2}, {rcpt, 2}, {"DATA\r\n", 3}, {message, 2}};
    for (const Step& step : steps) {
        // A failed send has already been logged by Send.
        if (step.command != nullptr && !c.Send(step.command)) return false;
        const Reply r = c.Read(step.expectedClass);
        if (r == Reply::kOk) continue;
        if (r == Reply::kRefused) {
            Log(log, "The server refused the mail.");
            // Leave politely; the refusal is the result whatever QUIT answers.
            if (c.Send("QUIT\r\n")) c.Read(2);
        } else if (r == Reply::kTimedOut) {
            c.Send("QUIT\r\n");  // not waited for: the server is not answering
        }
        return false;
    }
    // Every step was accepted; only a failed QUIT send now makes the result false.
    if (!c.Send("QUIT\r\n")) return false;
    c.Read(2);  // the mail is taken whatever QUIT answers
    return true;
}

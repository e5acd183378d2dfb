// The trade-flow client's plain SMTP sender: one mail per call over Winsock 2,
// every line of the conversation logged.
//
// Sound forms kept here: a recipient, subject, text or setting holding CR or
// LF is refused before anything is sent; every command is formatted into a
// bounded buffer (one that does not fit is refused); the connection attempt
// and each reply are waited for with a time limit, and the whole conversation
// with another; a refusal (a 4xx or 5xx reply, or none that can be read)
// is logged and ends the conversation with QUIT, and the call returns false;
// the socket is closed and Winsock cleaned up on every way out.
#pragma once

#include <string>

// Where the conversation is logged (the open e-mail dialog's response list).
class SmtpLog {
public:
    virtual ~SmtpLog() = default;
    virtual void Line(const char* text) = 0;
};

struct SmtpServer {
    std::string host;
    std::string returnAddress;
    std::string alias;  // display name of the From header; may be empty
    unsigned short port = 25;
    int replyTimeoutMs = 30000;         // the connection attempt, and per reply
    int conversationTimeoutMs = 60000;  // from the connection attempt to QUIT
};

// True when the server took the mail (every reply a success); false when
// Winsock, the name, the connection, a field or a reply failed. log may be null.
bool SendSmtpMail(const SmtpServer& server, const char* to, const char* subject, const char* text, SmtpLog* log);

// WSAStartup for version 2.2 (true on success) / WSACleanup.
bool StartWinsock();
void StopWinsock();

// The text of a socket or name-resolution error code ("Unknown error." for
// codes not in the table).
const char* SocketErrorText(int code);
// Logs the code's text, then "Exiting Email Service.".
void ReportSocketError(SmtpLog* log, int code);

/*
 * Log-on and log-off commands, each checking first whether a request sequence is already running.
 */
#include "session_commands.h"

void RunLogOnCommand(FeedLink& link, SessionHost& host) {
    if (link.state().loggedIn == 1) return;
    // The running mark is held until return, so a second F1 arriving during the log-on's waits is
    // refused.
    const RunningRequest running(link.state(), host);
    if (!running.Taken()) return;
    host.SetStatus("Logging to Skelvane");
    host.LogOnStarting();
    link.LogIn(link.mainWindow());
}

void RunLogOffCommand(FeedLink& link, uint8_t* online, SessionHost& host, WPARAM logOffCommand) {
    if (link.state().requestRunning != 0) {
        link.EndWaitsThen(SessionEnd::kLogOff, logOffCommand);
        return;
    }
    RunLogOff(link.state(), online, host);
}

/*
 * Maps a feed status code to what the main window does and shows, and works out the readiness
 * status from the session flags. FeedStatusOf is a plain table with no state. The two readiness
 * functions only read loggedIn, barDataReady and streamingReady, which the library callbacks write
 * on their own threads.
 */
#include "feed_status.h"

#include "command_codes.h"

FeedStatusStep FeedStatusOf(int code) {
    switch (code) {
    // Both codes lead to the same step and the same texts.
    case CMD_UNAVAILABLE:
    case CMD_NO_LOGIN:
        return {FeedStatusKind::kSessionEnded, false, "UNAVAIL...Cleaning Up", "Service Unavailable"};
    case CMD_LOGGED_OFF:
        return {FeedStatusKind::kSessionEnded, true, "LOGOFF...Cleaning Up", "Offline"};
    case CMD_DROPPED:
        return {FeedStatusKind::kSessionEnded, false, "DROPPED...Cleaning Up", "Service Dropped"};
    case CMD_ONLINE:
        return {FeedStatusKind::kOnline, false, nullptr, "Online"};
    case CMD_FEED_READINESS:
        return {FeedStatusKind::kReadiness, false, nullptr, nullptr};
    case CMD_NO_DATA:
        return {FeedStatusKind::kNoData, false, "FAILED...Cleaning Up", "No Data For Symbol"};
    // Every other code, CMD_CONNECTED included, gives kNone with both texts null.
    default:
        return {};
    }
}

const char* FeedReadinessStatus(const FeedSessionState& session, bool online) {
    // Example: logged on and online, with bar data ready but streaming not, gives "Reconnecting".
    if (session.loggedIn != 1 || !online) return nullptr;
    return session.barDataReady == 1 && session.streamingReady == 1 ? "Online" : "Reconnecting";
}

bool FeedRetrying(const FeedSessionState& session) {
    // Ignores whether the session is online, unlike FeedReadinessStatus.
    return session.loggedIn == 1 && (session.barDataReady != 1 || session.streamingReady != 1);
}

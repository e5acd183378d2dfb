// What became of one history request, as both programs' request paths see it.
// A silent service and a refused symbol are different faults for a user: the
// first says nothing about the symbol, so it is never shown as unrecognized.
#pragma once

enum class HistoryOutcome {
    kLoaded,        // answered with bars; the record holds them
    kNoData,        // the service answered that it has nothing for the symbol
    kRefused,       // the request could not be sent or was refused (a symbol that does not fit)
    kTimedOut,      // no answer within the wait, the connection still up
    kDisconnected,  // the connection went, or a library stopped being ready, while the request waited
};

// The status text of a request the service left unanswered.
// It fits the status field of both strips whole.
constexpr const char* kNoAnswerStatus = "Server Not Answering";

// The status a failed request leaves, or nullptr where the status already
// says why (a lost connection shows the lifecycle's own text).
constexpr const char* FailedRequestStatus(HistoryOutcome outcome) {
    switch (outcome) {
    case HistoryOutcome::kTimedOut:
        return kNoAnswerStatus;
    case HistoryOutcome::kDisconnected:
        return nullptr;
    default:
        return "Unrecognized Symbol!";
    }
}

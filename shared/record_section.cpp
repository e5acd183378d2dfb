/*
 * Lets feed code call a notifier even when none was set.
 */
#include "record_section.h"

FeedNotifier& NotifierOr(FeedNotifier* notifier) {
    static NullFeedNotifier silent;
    return notifier != nullptr ? *notifier : silent;
}

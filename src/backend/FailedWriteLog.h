#pragma once
// FailedWriteLog: the error-level log of a store write that failed. The
// error capture leaves these out: a failed write is the store's trouble (the
// player is told by a panel), and an error record sent then would most
// likely fail the same way.
//
// The mark lasts for the one log call, on the thread that makes it; the log
// calls its hooks on that thread, so the capture sees it.

#include <source_location>
#include <string_view>

namespace Ostrel::Backend {

class FailedWriteLog {
public:
    static void Error(std::string_view text, std::source_location where = std::source_location::current());
    // Whether the message this thread is logging now is one of these.
    static bool Logging();
};

} // namespace Ostrel::Backend

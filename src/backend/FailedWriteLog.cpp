/*
 * A thread-local flag is raised around one log write, so hooks running inside that write can query
 * it.
 */
#include "backend/FailedWriteLog.h"

#include "platform/core/Log.h"

namespace Ostrel::Backend {

namespace {
thread_local bool logging = false;
}

void FailedWriteLog::Error(std::string_view text, std::source_location where) {
    logging = true;
    Platform::Log::Write(Platform::LogType::Error, text, where);
    logging = false;
}

bool FailedWriteLog::Logging() { return logging; }

} // namespace Ostrel::Backend

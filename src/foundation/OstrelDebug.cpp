/*
 * Builds one tagged line in Log and sends it to the platform log; the colour methods supply the
 * colour name and go through Log.
 */
#include "foundation/OstrelDebug.h"

#include "platform/core/Log.h"

#include <string>

// The caller's place is passed on, so a hook sees where the line came from.
void OstrelDebug::Log(std::string_view message, std::string_view color, std::source_location where) {
    // Log("Hi", "red") writes "<color=red>Hi</color>". Neither the message nor the colour is
    // escaped, so tags inside a message go out as they are.
    std::string line = "<color=";
    line += color;
    line += ">";
    line += message;
    line += "</color>";
    Ostrel::Platform::Log::Info(line, where);
}

// The place has to be handed over: left out, Log's default argument would record this line instead
// of the caller's.
void OstrelDebug::LogBlue(std::string_view message, std::source_location where) { Log(message, "blue", where); }
void OstrelDebug::LogGreen(std::string_view message, std::source_location where) { Log(message, "green", where); }
void OstrelDebug::LogOrange(std::string_view message, std::source_location where) { Log(message, "orange", where); }
void OstrelDebug::LogPurple(std::string_view message, std::source_location where) { Log(message, "purple", where); }
void OstrelDebug::LogRed(std::string_view message, std::source_location where) { Log(message, "red", where); }
void OstrelDebug::LogYellow(std::string_view message, std::source_location where) { Log(message, "yellow", where); }
void OstrelDebug::LogBlack(std::string_view message, std::source_location where) { Log(message, "black", where); }
void OstrelDebug::LogWhite(std::string_view message, std::source_location where) { Log(message, "white", where); }

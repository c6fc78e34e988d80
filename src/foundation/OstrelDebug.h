#pragma once
// OstrelDebug: developer log lines in a colour, written as the rich-text
// tag "<color=C>message</color>" at info level. The terminal echo shows the
// tag as that colour; files and log hooks get the text unchanged.

#include <source_location>
#include <string_view>

class OstrelDebug {
public:
    OstrelDebug() = delete;

    // ---- Operations ---------------------------------------------------------
    static void Log(std::string_view message, std::string_view color,
                    std::source_location where = std::source_location::current());
    static void LogBlue(std::string_view message, std::source_location where = std::source_location::current());
    static void LogGreen(std::string_view message, std::source_location where = std::source_location::current());
    static void LogOrange(std::string_view message, std::source_location where = std::source_location::current());
    static void LogPurple(std::string_view message, std::source_location where = std::source_location::current());
    static void LogRed(std::string_view message, std::source_location where = std::source_location::current());
    static void LogYellow(std::string_view message, std::source_location where = std::source_location::current());
    static void LogBlack(std::string_view message, std::source_location where = std::source_location::current());
    static void LogWhite(std::string_view message, std::source_location where = std::source_location::current());
};

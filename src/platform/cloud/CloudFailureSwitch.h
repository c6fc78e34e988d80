#pragma once
// CloudFailureSwitch: makes every cloud operation fail with a chosen error
// text, for tests and for trying the error panels by hand.
//
// While set, store reads and writes and cloud-function calls fail (at a later
// frame, as any failure does) with exactly the given text, and reach no
// backend. Independent of Reachability's offline switch, which makes them
// fail with "unavailable: offline". Any thread may set or read it.

#include <optional>
#include <string>

namespace Ostrel::Platform {

class CloudFailureSwitch {
public:
    static void Set(std::string errorText);
    static void Clear();
    static std::optional<std::string> Current();
};

} // namespace Ostrel::Platform

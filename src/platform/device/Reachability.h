#pragma once
// Reachability: whether the game's backend can be reached right now.
//
// The embedded store (no "cloud.functionsUrl" configured) is always
// reachable. A configured remote backend is reachable when a connection test
// to its address succeeds: a TCP (and, for https, TLS) connect bounded by
// "net.reachabilityTimeoutMs", run on a worker thread. The answer is cached
// and refreshed in the background once it is older than
// "net.reachabilityRefreshSeconds", so Get never waits on the network, except
// that the first question about an address waits up to
// "net.reachabilityFirstWaitMs" for its first answer (a start-up gate should
// not see "offline" merely because nobody asked before).
//
// The offline switch overrides everything: it makes Get answer NotReachable
// and makes HttpClient fail without touching the network, for tests and for
// trying the error panels.

#include <string>

namespace Ostrel::Platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,   // never answered on a desktop
    ReachableViaLocalAreaNetwork,
};

class Reachability {
public:
    static NetworkReachability Get();
    static bool IsReachable() { return Get() != NetworkReachability::NotReachable; }

    static void SetOffline(bool offline);
    static bool IsOffline();

    // Drops the cached answer: the next Get tests the connection again.
    static void Refresh();
    // The address the connection test goes to; empty for the embedded store.
    static std::string BackendUrl();
};

const char* ToString(NetworkReachability reachability);

} // namespace Ostrel::Platform

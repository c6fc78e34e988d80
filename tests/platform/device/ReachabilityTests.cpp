#include "platform/device/AppConfig.h"
#include "platform/device/Reachability.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Ostrel::Platform;

namespace {

// A loopback socket that accepts connections (the kernel completes them in
// its backlog), standing in for a reachable backend.
class ListeningSocket {
public:
    ListeningSocket() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 16);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ListeningSocket() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first answer about an address is awaited; a generous bound keeps
        // slow machines from seeing a false "offline".
        AppConfig::SetForTests("net.reachabilityFirstWaitMs", 10000);
        AppConfig::SetForTests("net.reachabilityTimeoutMs", 2000);
        AppConfig::SetForTests("net.reachabilityRefreshSeconds", 3600);
    }
    void TearDown() override {
        Reachability::SetOffline(false);
        AppConfig::ResetForTests();
    }

    static std::string urlFor(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/getServerTime"; }
};

} // namespace

TEST_F(ReachabilityTest, TheEmbeddedStoreIsReachableUnlessTheOfflineSwitchIsOn) {
    AppConfig::SetForTests("cloud.functionsUrl", "");
    EXPECT_EQ(Reachability::Get(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::SetOffline(true);
    EXPECT_TRUE(Reachability::IsOffline());
    EXPECT_EQ(Reachability::Get(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::SetOffline(false);
    EXPECT_TRUE(Reachability::IsReachable());
}

TEST_F(ReachabilityTest, ARemoteBackendIsReachableWhenItAcceptsAConnection) {
    ListeningSocket backend;
    AppConfig::SetForTests("cloud.functionsUrl", urlFor(backend.port()));
    EXPECT_EQ(Reachability::Get(), NetworkReachability::ReachableViaLocalAreaNetwork);

    Reachability::SetOffline(true);
    EXPECT_EQ(Reachability::Get(), NetworkReachability::NotReachable);
    Reachability::SetOffline(false);

    // The answer is cached: a backend that goes away is noticed at the next
    // test of the connection, not by every question.
    backend.close();
    EXPECT_EQ(Reachability::Get(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::Refresh();
    EXPECT_EQ(Reachability::Get(), NetworkReachability::NotReachable);
}

TEST_F(ReachabilityTest, ABackendThatRefusesConnectionsIsNotReachable) {
    int port;
    {
        ListeningSocket released;   // a port that was free a moment ago
        port = released.port();
    }
    AppConfig::SetForTests("cloud.functionsUrl", urlFor(port));
    EXPECT_EQ(Reachability::Get(), NetworkReachability::NotReachable);
}

#pragma once
// LoopbackServer: a real HTTP server on 127.0.0.1 at a free port, for the
// length of one test. Routes are added before the first request; handlers
// run on the server's own threads.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Ostrel::Testing {

class LoopbackServer {
public:
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}
    // A server made otherwise (an httplib::SSLServer), spoken to with `scheme`.
    LoopbackServer(std::unique_ptr<httplib::Server> made, std::string scheme)
        : owned_(std::move(made)), server(*owned_), scheme_(std::move(scheme)) {
        // One request per connection, so stopping never waits on an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    ~LoopbackServer() {
        release();
        server.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A handler that must not answer yet calls hold(); the test (or the
    // destructor) lets it go with release(). Bounded so a broken test cannot hang.
    void hold() {
        std::unique_lock lock(holdMutex_);
        holdReleased_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
    }
    void release() {
        {
            std::lock_guard lock(holdMutex_);
            released_ = true;
        }
        holdReleased_.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> owned_;   // declared first: `server` refers to it

public:
    httplib::Server& server;   // add routes here
    std::atomic<int> requestsSeen{0};

private:
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
    std::mutex holdMutex_;
    std::condition_variable holdReleased_;
    bool released_ = false;
};

} // namespace Ostrel::Testing

/*
 * Answers whether the configured backend accepts connections, from a cached result that a
 * background thread renews. Reachability::Get first checks the offline switch and the address,
 * then asks the Prober, which waits briefly if it knows nothing yet and otherwise returns its last
 * answer at once. The worker and the callers share the Prober's fields under one mutex, with one
 * condition variable to wake the worker and another to report a finished test. Changing the
 * address or calling Refresh discards the cached answer.
 */
#include "platform/device/Reachability.h"

#include "platform/device/AppConfig.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace Ostrel::Platform {
namespace {

using Clock = std::chrono::steady_clock;

// Atomic because it is read and written without a lock.
std::atomic<bool> offlineSwitch{false};

// One worker thread runs the connection tests, one at a time. It is joined
// when the process exits; a test in flight is cut short by the stop flag.
class Prober {
public:
    Prober() {
        // libcurl (and the TLS library under it) is set up here, on the
        // calling thread, so that its own exit-time cleanup is registered
        // before this object's and runs only after the thread has stopped.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Started in the constructor body, when the members that run uses are already initialised.
        thread_ = std::thread([this] { run(); });
    }

    ~Prober() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // The lock is released before joining, as the worker needs it to see the stop flag.
        thread_.join();
    }

    NetworkReachability Get(const std::string& url, std::chrono::milliseconds firstWait,
                            std::chrono::seconds maxAge, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // The first call also lands here, since target_ starts empty and Reachability::Get never
        // passes an empty address.
        if (url != target_) {
            // A new address: nothing known about it yet.
            target_ = url;
            answer_.reset();
            ++generation_;
            requested_ = true;
        }
        timeout_ = timeout;
        if (!answer_) {
            requested_ = true;
            wake_.notify_all();
            auto generation = generation_;
            // Releases the mutex while waiting. With the default 250 ms, a test that takes 400 ms
            // makes this call return NotReachable at 250 ms; the test goes on, and a call at 500
            // ms gets its answer.
            done_.wait_for(lock, firstWait, [&] { return answer_.has_value() || generation != generation_; });
            if (!answer_ || generation != generation_) return NetworkReachability::NotReachable;
            return *answer_;
        }
        // An old answer is still returned at once while a new test runs. With a maximum age of 5
        // s, a call 4 s after the answer starts nothing and one at 6 s requests a test. The
        // probing_ check keeps calls during a test from queueing another.
        if (!probing_ && Clock::now() - answeredAt_ >= maxAge) {
            requested_ = true;
            wake_.notify_all();
        }
        return *answer_;
    }

    void Forget() {
        std::lock_guard lock(mutex_);
        // Starts no test itself; the next Get finds no answer, requests one and waits for it.
        answer_.reset();
        ++generation_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || requested_; });
            // Checked before the request, so a pending one is not started during shutdown.
            if (stopping_) return;
            requested_ = false;
            probing_ = true;
            std::string url = target_;
            auto generation = generation_;
            auto timeout = timeout_;
            // The test can block for the whole timeout, and its progress callback locks this
            // mutex, so it must run unlocked.
            lock.unlock();
            bool reachable = probe(url, timeout);
            lock.lock();
            probing_ = false;
            // An answer for an address that was replaced meanwhile is dropped.
            if (generation == generation_ && url == target_) {
                answer_ = reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                    : NetworkReachability::NotReachable;
                answeredAt_ = Clock::now();
            }
            // Signalled for a dropped answer too, so that waiting callers recheck their condition.
            done_.notify_all();
        }
    }

    static int abortWhenStopping(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* prober = static_cast<Prober*>(self);
        std::lock_guard lock(prober->mutex_);
        // A nonzero return makes libcurl abort the transfer, which lets the destructor's join
        // finish before the timeout runs out.
        return prober->stopping_ ? 1 : 0;
    }

    bool probe(const std::string& url, std::chrono::milliseconds timeout) {
        CURL* curl = curl_easy_init();
        if (!curl) return false;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Connects without sending a request, so success means the host took the connection, not
        // that the service behind it works.
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        // libcurl calls the progress callback only when this is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Prober::abortWhenStopping);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return result == CURLE_OK;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stopping_ = false;
    bool requested_ = false;
    bool probing_ = false;
    std::string target_;
    // Marks which question an answer belongs to. A test of address A starts at generation 1;
    // switching to B gives 2 and back to A gives 3, so the old answer is dropped although the
    // address matches again.
    std::uint64_t generation_ = 0;
    std::chrono::milliseconds timeout_{3000};
    std::optional<NetworkReachability> answer_;
    Clock::time_point answeredAt_{};
    std::thread thread_;
};

Prober& prober() {
    // Built on first use: with no backend address, neither libcurl nor the thread is started from
    // here.
    static Prober instance;
    return instance;
}

} // namespace

NetworkReachability Reachability::Get() {
    if (offlineSwitch) return NetworkReachability::NotReachable;
    std::string url = BackendUrl();
    // With no backend configured there is nothing to test, so the network counts as reachable.
    if (url.empty()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    auto firstWait = std::chrono::milliseconds(AppConfig::Int("net.reachabilityFirstWaitMs", 250));
    auto maxAge = std::chrono::seconds(AppConfig::Int("net.reachabilityRefreshSeconds", 5));
    auto timeout = std::chrono::milliseconds(AppConfig::Int("net.reachabilityTimeoutMs", 3000));
    return prober().Get(url, firstWait, maxAge, timeout);
}

void Reachability::SetOffline(bool offline) { offlineSwitch = offline; }

bool Reachability::IsOffline() { return offlineSwitch; }

void Reachability::Refresh() {
    // Returns early so that the Prober and its thread are not created just to forget nothing.
    if (BackendUrl().empty()) return;
    prober().Forget();
}

std::string Reachability::BackendUrl() { return AppConfig::String("cloud.functionsUrl"); }

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

} // namespace Ostrel::Platform

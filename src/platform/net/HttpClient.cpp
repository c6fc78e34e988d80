/*
 * Carries HTTP requests from the calling thread to a single libcurl worker thread and their
 * answers back through tasks. Send and GetImage wrap a task source in a callback; dispatch either
 * refuses the request on the spot or queues it with its timeouts settled. The worker takes the
 * queue over, runs the transfers on one multi handle and calls each callback with a RawReply,
 * which the callback shapes into a response, an image or a cancellation. The mutex guards the
 * queue, the count of unanswered requests and the stop flag, while the list of active transfers
 * belongs to the worker thread alone.
 */
#include "platform/net/HttpClient.h"

#include "platform/device/AppConfig.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Ostrel::Platform {
namespace {

// What the worker learns of one request, before it is shaped for the caller.
struct RawReply {
    int status = 0;
    std::string body;
    std::string contentType;
    std::string error;
    // Set when the worker stops before the request is done; the callbacks then cancel the task
    // instead of giving it a response with an error.
    bool canceled = false;
};

// The two timeouts are the settled values, configuration included; the optional ones inside
// `request` are not read again.
struct PendingRequest {
    HttpRequest request;
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds totalTimeout;
    std::function<void(RawReply)> finish;   // posts the answer to the main thread
};

// Lives on the heap because curl keeps raw pointers to it and to its error buffer; the address
// must not change while the list of active transfers grows.
struct Transfer {
    PendingRequest pending;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Runs on the worker thread for each piece of a body. Returning any other count than the one
// offered would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->received.append(data, size * count);
    return size * count;
}

// One thread driving a curl multi handle: every request in flight at once,
// each with its own timeouts.
class Worker {
public:
    Worker() {
        multi_ = curl_multi_init();
        // Started in the constructor's body, when the members, the multi handle and the user agent
        // among them, are ready for run() to use.
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Cuts short a poll that could otherwise hold up join() for as long as a second.
        curl_multi_wakeup(multi_);
        thread_.join();
        // The thread is gone: what is left is only ours.
        for (auto& pending : queue_) {
            RawReply reply;
            reply.canceled = true;
            reply.error = "the HTTP client was shut down";
            pending.finish(std::move(reply));
        }
        // Comes last: run() has by now removed its easy handles from the multi handle, and no
        // thread polls it any more.
        curl_multi_cleanup(multi_);
    }

    void Enqueue(PendingRequest pending) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(pending));
            // Counted under the same lock as the push, so WaitUntilIdle cannot see a queued
            // request that is not yet counted.
            ++unanswered_;
        }
        // curl_multi_wakeup may be called from any thread. A wakeup that arrives before the worker
        // polls is not lost: the next poll returns at once.
        curl_multi_wakeup(multi_);
    }

    bool WaitUntilIdle(std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, bound, [&] { return unanswered_ == 0; });
    }

private:
    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<PendingRequest> incoming;
            {
                std::lock_guard lock(mutex_);
                // Leaves before taking the queue, so requests still in it stay there for the
                // destructor to cancel.
                if (stopping_) break;
                // Swapping empties the queue in one short step, so callers of Enqueue are not held
                // up while the transfers are set up.
                incoming.swap(queue_);
            }
            for (auto& pending : incoming) start(std::move(pending), active);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // The handle and result are passed by value since finishTransfer removes the
                // handle, after which `message` is no longer valid.
                finishTransfer(message->easy_handle, message->data.result, active);
            }
            // Sleeps until a socket is ready, a wakeup comes or a second has passed; curl shortens
            // the wait when one of its own timeouts is due sooner.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& transfer : active) {
            RawReply reply;
            reply.canceled = true;
            reply.error = "the HTTP client was shut down";
            curl_multi_remove_handle(multi_, transfer->easy);
            release(*transfer);
            answer(transfer->pending, std::move(reply));
        }
    }

    void start(PendingRequest pending, std::vector<std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->pending = std::move(pending);
        const HttpRequest& request = transfer->pending.request;
        CURL* easy = curl_easy_init();
        if (!easy) {
            RawReply reply;
            reply.error = "could not start an HTTP request";
            // Already counted by Enqueue, so it must be answered here too, or WaitUntilIdle would
            // wait for it until its bound.
            answer(transfer->pending, std::move(reply));
            return;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A sixth redirect fails the transfer, which also ends a redirect loop.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its timeouts, which is not sound in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer->pending.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->pending.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Lets finishTransfer get back from the bare curl handle to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Must precede COPYPOSTFIELDS, which copies as many bytes as this size says; without
            // it the body would end at its first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        for (const auto& [name, value] : request.headers) {
            // curl reads "Name;" as a header sent with no value, whereas "Name:" would remove that
            // header from the request.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            transfer->headers = curl_slist_append(transfer->headers, line.c_str());
        }
        if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_multi_add_handle(multi_, easy);
        active.push_back(std::move(transfer));
    }

    void finishTransfer(CURL* easy, CURLcode result, std::vector<std::unique_ptr<Transfer>>& active) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        RawReply reply;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        char* contentType = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType) {
            reply.contentType = contentType;
        }
        // An HTTP error status is still CURLE_OK here: a 404 keeps its status and body and gets
        // the error "HTTP 404". A transfer that broke off, even after the status line had arrived,
        // reports status 0 and no body.
        if (result != CURLE_OK) {
            // curl's texts name at most the host, never the path or query.
            reply.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
            reply.status = 0;
        } else {
            reply.body = std::move(transfer->received);
            if (reply.status < 200 || reply.status >= 300) reply.error = "HTTP " + std::to_string(reply.status);
        }
        curl_multi_remove_handle(multi_, easy);
        release(*transfer);
        // Moved out first because the erase below destroys the Transfer, and the callback is still
        // needed after it.
        PendingRequest pending = std::move(transfer->pending);
        std::erase_if(active, [&](const auto& t) { return t.get() == transfer; });
        answer(pending, std::move(reply));
    }

    // Call it after the handle has left the multi handle. The header list is freed second, as curl
    // uses it without copying for as long as the easy handle exists.
    static void release(Transfer& transfer) {
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }

    void answer(PendingRequest& pending, RawReply reply) {
        // The callback runs before the count drops, so when WaitUntilIdle sees zero each answer
        // has been handed over. It also runs outside the lock, so it may itself enqueue a request.
        pending.finish(std::move(reply));
        {
            std::lock_guard lock(mutex_);
            --unanswered_;
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<PendingRequest> queue_;
    std::size_t unanswered_ = 0;
    bool stopping_ = false;
    CURLM* multi_ = nullptr;
    std::string userAgent_ = "Ostrel/" + Application::Version();
    std::thread thread_;
};

// Holds the worker; its destruction at process exit stops the thread before
// anything the thread uses goes away.
class WorkerHolder {
public:
    // libcurl and the TLS library under it register their own cleanup at
    // exit; setting them up before this holder exists makes that cleanup run
    // after the holder has stopped the worker, never under a running transfer.
    WorkerHolder() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    Worker& get() {
        std::lock_guard lock(mutex_);
        if (!worker_) worker_ = std::make_unique<Worker>();
        return *worker_;
    }
    // Does not start a worker, so waiting for idle without one costs no thread.
    Worker* find() {
        std::lock_guard lock(mutex_);
        return worker_.get();
    }
    void stop() {
        std::unique_ptr<Worker> stopping;
        {
            std::lock_guard lock(mutex_);
            // Only the move happens under the lock. The worker is destroyed at the end of stop(),
            // so its join and its callbacks do not block get(), which may meanwhile start a new
            // one.
            stopping = std::move(worker_);
        }
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Worker> worker_;
};

WorkerHolder& holder() {
    static WorkerHolder instance;
    return instance;
}

// Zero or less falls back too, as curl takes a total timeout of 0 to mean no limit: a configured
// -5 with fallback 10000 gives 10000 ms.
std::chrono::milliseconds configured(std::string_view key, std::int64_t fallback) {
    auto value = AppConfig::Int(key, fallback);
    return std::chrono::milliseconds(value > 0 ? value : fallback);
}

// Sends the request, or answers at once (still at a later frame) when it
// cannot go out.
void dispatch(HttpRequest request, std::function<void(RawReply)> finish) {
    auto refuse = [&](std::string error) {
        RawReply reply;
        reply.error = std::move(error);
        finish(std::move(reply));
    };
    if (Reachability::IsOffline()) return refuse("offline");
    if (request.url.empty()) return refuse("no address given");
    // The comparison is case-sensitive, so "get" is refused.
    if (request.method != "GET" && request.method != "POST") return refuse("unsupported HTTP method");
    PendingRequest pending;
    // Both timeouts are read before the request is moved away below. The request's own value wins
    // over the configured one.
    pending.connectTimeout = request.connectTimeout.value_or(configured("net.connectTimeoutMs", 10000));
    pending.totalTimeout = request.totalTimeout.value_or(configured("net.totalTimeoutMs", 30000));
    pending.request = std::move(request);
    pending.finish = std::move(finish);
    holder().get().Enqueue(std::move(pending));
}

} // namespace

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    TaskSource<HttpResponse> source;
    // The callback holds its own copy of the source, since it may run on the worker thread long
    // after Send has returned.
    dispatch(std::move(request), [source](RawReply reply) {
        if (reply.canceled) return source.SetCanceled(reply.error);
        HttpResponse response;
        response.status = reply.status;
        response.body = std::move(reply.body);
        response.contentType = std::move(reply.contentType);
        response.error = std::move(reply.error);
        source.SetResult(std::move(response));
    });
    return source.GetTask();
}

Task<HttpResponse> HttpClient::Get(std::string url, Headers headers) {
    HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return Send(std::move(request));
}

Task<HttpResponse> HttpClient::Post(std::string url, std::string body, Headers headers) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return Send(std::move(request));
}

Task<HttpImage> HttpClient::GetImage(std::string url) {
    TaskSource<HttpImage> source;
    HttpRequest request;
    request.url = std::move(url);
    dispatch(std::move(request), [source](RawReply reply) {
        if (reply.canceled) return source.SetCanceled(reply.error);
        HttpImage image;
        image.status = reply.status;
        image.contentType = std::move(reply.contentType);
        image.error = std::move(reply.error);
        // An earlier error is kept, so a 404 page in HTML stays "HTTP 404". A reply that names no
        // type passes; "text/html" with status 200 becomes an error, though its bytes are still
        // handed over.
        if (image.error.empty() && !image.contentType.empty() && image.contentType.rfind("image/", 0) != 0) {
            image.error = "the reply is not an image (" + image.contentType + ")";
        }
        image.bytes.assign(reply.body.begin(), reply.body.end());
        source.SetResult(std::move(image));
    });
    return source.GetTask();
}

bool HttpClient::WaitUntilIdle(std::chrono::milliseconds bound) {
    Worker* worker = holder().find();
    // Without a worker nothing is outstanding, so the answer is true at once.
    return worker ? worker->WaitUntilIdle(bound) : true;
}

void HttpClient::Shutdown() { holder().stop(); }

} // namespace Ostrel::Platform

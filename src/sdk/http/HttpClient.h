#pragma once
// HTTP GET on libcurl, driven from the main thread: the engine polls the client once per frame,
// so a request never blocks a frame and its result arrives in a later frame, on the main thread,
// never inside the call that started it. Each engine has its own client (its requests end with
// it, unanswered).
//
// Only https addresses are fetched. Plain http is allowed for loopback hosts alone, and only after
// AllowLoopbackHttp(true), which tests call for their local servers. Every request has a time-out
// (measured on the engine's real-time clock, so tests step it) and a cap on the reply's size.
// At most six transfers run at once; the others wait in order, and a request's time-out counts
// from the start of its own transfer.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace sdk::http {

struct Options {
    double timeoutSeconds = 15;
    std::size_t maxBytes = 1 << 20;
};

struct Response {
    bool ok = false;       // the transfer ended with a 2xx status
    long status = 0;       // HTTP status, 0 when none arrived
    bool timedOut = false;
    std::string body;
    std::string error;     // why it failed, for the log
    // The reply's headers (names in lower case), when a reply came.
    std::map<std::string, std::string> headers;
};

using Callback = std::function<void(const Response&)>;

class HttpClient {
public:
    // The current engine's client.
    static HttpClient& Instance();
    // Polled by `engine` each frame (none: polled by hand).
    explicit HttpClient(engine::Engine* engine);

    // Starts a GET; the callback runs once, in a later poll. Returns the request's id (never 0).
    int Get(const std::string& url, const Options& options, Callback done);
    // Drops a request; its callback never runs.
    void Cancel(int id);
    // Moves the transfers on and delivers the ones that ended (the engine calls it each frame).
    void Poll();
    // Waits up to `ms` milliseconds for network activity of the running transfers (tests call it
    // between frames so that a local server gets the time to answer).
    void WaitForActivity(int ms);
    // Requests started and not yet delivered.
    int pending() const;

    // Whether the address may be fetched; `why` says why not.
    static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
    static void AllowLoopbackHttp(bool allow);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sdk::http

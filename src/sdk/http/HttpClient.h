#pragma once
// A small blocking HTTP client on libcurl, for the services that read settings or lists from a
// server. Only https is spoken, except plain http to this machine (tests run their servers on
// loopback). Every request has a connect and a total timeout, a size limit on the reply, and
// follows no redirect. Safe to call from any thread; call it off the main thread.
#include <cstddef>
#include <map>
#include <string>

namespace sdk::http {

struct Options {
    long connectTimeoutSeconds = 5;
    long timeoutSeconds = 15;
    size_t maxBytes = 1 << 20;  // a longer reply is cut off and reported as an error
};

struct Response {
    // The request reached the server and a complete reply came back (any status).
    bool transportOk = false;
    long status = 0;
    std::string body;
    // Reply headers, names in lower case.
    std::map<std::string, std::string> headers;
    // What went wrong when transportOk is false.
    std::string error;

    bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpClient {
public:
    // Refuses (without a request) a URL that is not https, or http to loopback.
    static Response Get(const std::string& url, const Options& options = {});
    // Whether Get would send a request to `url`; `why` says what is wrong.
    static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
};

} // namespace sdk::http

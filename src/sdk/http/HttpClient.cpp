#include "sdk/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace sdk::http {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsLoopback(const std::string& host) {
    std::string h = Lower(host);
    return h == "localhost" || h == "127.0.0.1" || h == "[::1]" || h == "::1";
}

struct Sink {
    std::string* body;
    size_t max;
    bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    size_t bytes = size * n;
    if (s->body->size() + bytes > s->max) {
        s->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    s->body->append(data, bytes);
    return bytes;
}

size_t WriteHeader(char* data, size_t size, size_t n, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    size_t bytes = size * n;
    std::string line(data, bytes);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        (*headers)[name] = value;
    }
    return bytes;
}

} // namespace

bool HttpClient::IsAllowedUrl(const std::string& url, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    GlobalInit();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return fail("not a URL");
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    std::string s = ok ? Lower(scheme) : "", h = ok ? host : "";
    curl_free(scheme);
    curl_free(host);
    if (!ok) return fail("the URL has no scheme or host");
    if (s == "https") return true;
    if (s == "http" && IsLoopback(h)) return true;
    return fail("only https is allowed (plain http only to this machine)");
}

Response HttpClient::Get(const std::string& url, const Options& options) {
    Response r;
    std::string why;
    if (!IsAllowedUrl(url, &why)) {
        r.error = "refused " + url + ": " + why;
        return r;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        r.error = "libcurl could not start a request";
        return r;
    }
    Sink sink{&r.body, options.maxBytes};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = "the reply is larger than " + std::to_string(options.maxBytes) + " bytes";
        else
            r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        r.body.clear();
        return r;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.transportOk = true;
    return r;
}

} // namespace sdk::http

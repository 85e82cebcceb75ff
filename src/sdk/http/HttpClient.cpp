#include "sdk/http/HttpClient.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <vector>

namespace sdk::http {
namespace {

bool allowLoopbackHttp = false;

constexpr std::size_t kMaxUrlLength = 2048;
// Transfers that run at once; the others wait their turn. A request's time-out counts from the
// start of its own transfer, never from its wait behind the others.
constexpr std::size_t kMaxRunning = 6;

bool LoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// The host part of "scheme://host[:port][/...]".
std::string HostOf(const std::string& url, std::size_t from) {
    std::size_t end = url.size();
    if (from < url.size() && url[from] == '[') {
        std::size_t close = url.find(']', from);
        return close == std::string::npos ? std::string() : url.substr(from, close - from + 1);
    }
    for (std::size_t i = from; i < url.size(); ++i) {
        char c = url[i];
        if (c == '/' || c == ':' || c == '?' || c == '#') {
            end = i;
            break;
        }
    }
    return url.substr(from, end - from);
}

} // namespace

struct HttpClient::Impl {
    struct Transfer {
        int id = 0;
        CURL* easy = nullptr;
        Options options;
        Callback done;
        std::string body;
        std::map<std::string, std::string> headers;
        bool tooLarge = false;
        float started = 0;
        char errorText[CURL_ERROR_SIZE] = {0};
    };
    struct Finished {
        Callback done;
        Response response;
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;  // running, in the multi handle
    std::deque<std::unique_ptr<Transfer>> waiting;     // made, not yet started
    std::vector<std::pair<int, Finished>> queued;  // results known at once (a refused address)
    int nextId = 1;
    engine::Engine* engine = nullptr;
    int hook = 0;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->body.size() + n > t->options.maxBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string line(data, n);
        auto colon = line.find(':');
        if (colon == std::string::npos) return n;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto first = line.find_first_not_of(" \t", colon + 1);
        auto last = line.find_last_not_of(" \t\r\n");
        t->headers[name] = first == std::string::npos || last < first ? "" : line.substr(first, last - first + 1);
        return n;
    }

    void Remove(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
    }

    void DropAll() {
        for (auto& t : transfers) Remove(*t);
        for (auto& t : waiting) curl_easy_cleanup(t->easy);
        transfers.clear();
        waiting.clear();
        queued.clear();
    }

    // Starts waiting transfers while there is room; their clocks start now.
    void StartWaiting() {
        while (transfers.size() < kMaxRunning && !waiting.empty()) {
            std::unique_ptr<Transfer> t = std::move(waiting.front());
            waiting.pop_front();
            if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                curl_easy_cleanup(t->easy);
                Response r;
                r.error = "cannot start the request";
                queued.push_back({t->id, Finished{std::move(t->done), std::move(r)}});
                continue;
            }
            t->started = engine::Time::realtimeSinceStartup();
            transfers.push_back(std::move(t));
        }
    }
};

HttpClient& HttpClient::Instance() { return engine::CurrentState<HttpClient>(); }

HttpClient::HttpClient(engine::Engine* e) : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
    impl_->engine = e;
    if (e) impl_->hook = e->AddFrameHook(engine::Engine::Phase::Input, [this] { Poll(); });
}

HttpClient::~HttpClient() {
    if (impl_->engine) impl_->engine->RemoveFrameHook(impl_->hook);
    impl_->DropAll();
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::AllowLoopbackHttp(bool allow) { allowLoopbackHttp = allow; }

bool HttpClient::IsAllowedUrl(const std::string& url, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("the address is empty");
    if (url.size() > kMaxUrlLength) return refuse("the address is too long");
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return refuse("the address holds blanks or characters outside printable ASCII");
    static const std::string https = "https://", http = "http://";
    if (url.rfind(https, 0) == 0) {
        if (HostOf(url, https.size()).empty()) return refuse("the address names no host");
        return true;
    }
    if (url.rfind(http, 0) == 0) {
        if (allowLoopbackHttp && LoopbackHost(HostOf(url, http.size()))) return true;
        return refuse("plain http is not fetched; only https");
    }
    return refuse("only https addresses are fetched");
}

int HttpClient::Get(const std::string& url, const Options& options, Callback done) {
    Impl& d = *impl_;
    int id = d.nextId++;
    if (d.nextId <= 0) d.nextId = 1;
    std::string why;
    if (!IsAllowedUrl(url, &why)) {
        Response r;
        r.error = "refused \"" + url + "\": " + why;
        d.queued.push_back({id, Impl::Finished{std::move(done), std::move(r)}});
        return id;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->options = options;
    t->done = std::move(done);
    CURL* e = curl_easy_init();
    t->easy = e;
    bool plainHttp = url.rfind("http://", 0) == 0;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, plainHttp ? "http" : "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, plainHttp ? 0L : 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CookieCascade/1");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // A backstop on the wall clock (from the start of the transfer, as the handle joins the multi
    // handle); the request's own time-out is checked in Poll.
    long backstopMs = static_cast<long>(options.timeoutSeconds * 2000.0) + 5000;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, backstopMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, backstopMs);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::Header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Many picture downloads at once share a few transfers instead of starting one each.
    d.waiting.push_back(std::move(t));
    d.StartWaiting();
    return id;
}

void HttpClient::Cancel(int id) {
    Impl& d = *impl_;
    auto it = std::find_if(d.transfers.begin(), d.transfers.end(), [id](auto& t) { return t->id == id; });
    if (it != d.transfers.end()) {
        d.Remove(**it);
        d.transfers.erase(it);
    }
    auto wait = std::find_if(d.waiting.begin(), d.waiting.end(), [id](auto& t) { return t->id == id; });
    if (wait != d.waiting.end()) {
        curl_easy_cleanup((*wait)->easy);
        d.waiting.erase(wait);
    }
    std::erase_if(d.queued, [id](auto& q) { return q.first == id; });
    d.StartWaiting();
}

int HttpClient::pending() const {
    return static_cast<int>(impl_->transfers.size() + impl_->waiting.size() + impl_->queued.size());
}

void HttpClient::WaitForActivity(int ms) {
    if (impl_->transfers.empty()) return;
    int n = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, ms, &n);
}

void HttpClient::Poll() {
    Impl& d = *impl_;
    std::vector<Impl::Finished> ready;
    for (auto& q : d.queued) ready.push_back(std::move(q.second));
    d.queued.clear();

    if (!d.transfers.empty()) {
        int running = 0;
        curl_multi_perform(d.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(d.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            Response r;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.headers = std::move(t->headers);
            CURLcode code = msg->data.result;
            if (code == CURLE_OK && r.status >= 200 && r.status < 300) {
                r.ok = true;
                r.body = std::move(t->body);
            } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "the reply is larger than " + std::to_string(t->options.maxBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                r.timedOut = true;
                r.error = "timed out";
            } else if (code != CURLE_OK) {
                r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
            } else {
                r.error = "HTTP status " + std::to_string(r.status);
            }
            ready.push_back(Impl::Finished{std::move(t->done), std::move(r)});
            d.Remove(*t);
            t->id = 0;
        }
        float now = engine::Time::realtimeSinceStartup();
        for (auto& t : d.transfers) {
            if (t->id == 0 || now - t->started < t->options.timeoutSeconds) continue;
            Response r;
            r.timedOut = true;
            r.error = "no reply within " + std::to_string(t->options.timeoutSeconds) + " s";
            ready.push_back(Impl::Finished{std::move(t->done), std::move(r)});
            d.Remove(*t);
            t->id = 0;
        }
        std::erase_if(d.transfers, [](auto& t) { return t->id == 0; });
        d.StartWaiting();
    }

    // Callbacks last: they may start or cancel requests.
    for (auto& f : ready) {
        if (!f.done) continue;
        try {
            f.done(f.response);
        } catch (const std::exception& e) {
            engine::Log::Error("An HTTP result handler failed: ", e.what());
        }
    }
}

} // namespace sdk::http

// The libcurl calls the game makes, answered by libcurl loaded when the first of them is made
// rather than when the program starts. libcurl brings its TLS, Kerberos, LDAP, SSH and HTTP/2
// libraries along: about 3.6 MB resident and 24 libraries to load before the window opens, for a
// player who may never go online in that run. Where libcurl cannot be loaded the calls fail as
// libcurl's own do for a handle it could not make (the error is logged once) and the game goes on
// without its downloads.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/Log.h"

#include <dlfcn.h>

#include <cstdarg>

namespace {

struct Curl {
    bool ok = false;
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiCleanup)(CURLM*);
};

template <class F>
bool Find(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f) engine::Log::Error("libcurl has no ", name, "; nothing is downloaded");
    return f != nullptr;
}

// Loaded once, on the first call, whichever thread makes it.
const Curl& Lib() {
    static const Curl curl = [] {
        Curl c{};
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            engine::Log::Error("Cannot load libcurl: ", why ? why : "not found", "; nothing is downloaded");
            return c;
        }
        c.ok = Find(lib, "curl_global_init", c.globalInit) && Find(lib, "curl_easy_init", c.easyInit) &&
               Find(lib, "curl_easy_setopt", c.easySetopt) && Find(lib, "curl_easy_getinfo", c.easyGetinfo) &&
               Find(lib, "curl_easy_cleanup", c.easyCleanup) && Find(lib, "curl_easy_strerror", c.easyStrerror) &&
               Find(lib, "curl_multi_init", c.multiInit) && Find(lib, "curl_multi_add_handle", c.multiAddHandle) &&
               Find(lib, "curl_multi_remove_handle", c.multiRemoveHandle) && Find(lib, "curl_multi_perform", c.multiPerform) &&
               Find(lib, "curl_multi_poll", c.multiPoll) && Find(lib, "curl_multi_info_read", c.multiInfoRead) &&
               Find(lib, "curl_multi_cleanup", c.multiCleanup);
        // kept loaded to the end, as a linked libcurl would be
        return c;
    }();
    return curl;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Curl& c = Lib();
    return c.ok ? c.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    const Curl& c = Lib();
    return c.ok ? c.easyInit() : nullptr;
}

// The prototypes are libcurl's own, so the last named parameter is an enum: clang warns that an
// enum may be promoted, but CURLoption and CURLINFO are int-sized, and va_start only needs where
// the named parameters end.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option's number says the type of its value (curl's own scheme: a long below 10000, then
// pointers, function pointers, curl_off_t, blobs), and the value goes on as that type.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    const Curl& c = Lib();
    if (!c.ok) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    if (option < CURLOPTTYPE_OBJECTPOINT) r = c.easySetopt(easy, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT) r = c.easySetopt(easy, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T) r = c.easySetopt(easy, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB) r = c.easySetopt(easy, option, va_arg(ap, curl_off_t));
    else r = c.easySetopt(easy, option, va_arg(ap, void*));
    va_end(ap);
    return r;
}

// Every kind of information is given back through a pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    const Curl& c = Lib();
    if (!c.ok) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    CURLcode r = c.easyGetinfo(easy, info, va_arg(ap, void*));
    va_end(ap);
    return r;
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void curl_easy_cleanup(CURL* easy) {
    const Curl& c = Lib();
    if (c.ok) c.easyCleanup(easy);
}

const char* curl_easy_strerror(CURLcode code) {
    const Curl& c = Lib();
    return c.ok ? c.easyStrerror(code) : "libcurl could not be loaded";
}

CURLM* curl_multi_init() {
    const Curl& c = Lib();
    return c.ok ? c.multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    const Curl& c = Lib();
    return c.ok ? c.multiAddHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    const Curl& c = Lib();
    return c.ok ? c.multiRemoveHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    const Curl& c = Lib();
    if (!c.ok) {
        if (running) *running = 0;
        return CURLM_BAD_HANDLE;
    }
    return c.multiPerform(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ret) {
    const Curl& c = Lib();
    if (!c.ok) {
        if (ret) *ret = 0;
        return CURLM_BAD_HANDLE;
    }
    return c.multiPoll(multi, extra, extraCount, timeoutMs, ret);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    const Curl& c = Lib();
    if (!c.ok) {
        if (left) *left = 0;
        return nullptr;
    }
    return c.multiInfoRead(multi, left);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    const Curl& c = Lib();
    return c.ok ? c.multiCleanup(multi) : CURLM_BAD_HANDLE;
}

} // extern "C"

#pragma once
// An HTTP server on loopback for tests: bound to a free port (port 0), serving on a thread of its
// own until it goes. Handlers run on the server's threads.
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class TestHttpServer {
public:
    TestHttpServer() = default;
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return server_; }
    // Binds and serves; call after adding the handlers. False when no port could be bound.
    bool Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        // The socket listens from here on; connections wait until the thread accepts them.
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            ended_ = true;
        });
        return true;
    }
    void Stop() {
        if (!thread_.joinable()) return;
        // A stop before the accept loop has begun would be lost.
        while (!server_.is_running() && !ended_) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> ended_{false};
};

} // namespace testsupport

/*
 * Serves GET requests from a route table on a background thread, while the test changes routes and
 * reads hit counts from its own. One mutex guards the table, the counts and the release state, and
 * one condition variable wakes stalled handlers. The constructor returns once the server runs or
 * the bind has failed.
 */
#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <chrono>

namespace testsupport {

LocalHttpServer::LocalHttpServer(std::vector<Route> routes) : server_(std::make_unique<httplib::Server>()) {
    for (auto& r : routes) routes_[r.path] = std::move(r);
    // One pattern takes every path and looks the route up per request, so SetRoute works while the
    // server runs.
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            std::unique_lock lock(mutex_);
            // Counting comes before the lookup, so requests answered with 404 and those still
            // stalled count too.
            ++hits_[req.path];
            auto it = routes_.find(req.path);
            if (it == routes_.end()) {
                res.status = 404;
                return;
            }
            // The route is copied under the lock, as SetRoute may replace the entry while the
            // reply is being built.
            route = it->second;
            // The wait gives up the mutex, so other requests and the test's calls go on. After 30
            // seconds the reply is sent even without a release.
            if (route.stall)
                released_.wait_for(lock, std::chrono::seconds(30),
                                   [this, &req] { return releasing_ || released_paths_.count(req.path) > 0; });
        }
        res.status = route.status;
        for (auto& [name, value] : route.headers) res.set_header(name.c_str(), value);
        res.set_content(route.body, route.contentType.c_str());
    });
    // One request per connection, so that stopping never waits for an idle kept-alive one.
    server_->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so port_ is set by the time base() can be called.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;  // tests then see every request fail
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // Stalled handlers are let go first, or the join could wait out their 30 seconds.
    ReleaseStalls();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LocalHttpServer::SetRoute(Route route) {
    std::lock_guard lock(mutex_);
    routes_[route.path] = std::move(route);
}

int LocalHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LocalHttpServer::Release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        // The path stays in the set, so a release made before the request arrives still counts.
        released_paths_.insert(path);
    }
    released_.notify_all();
}

void LocalHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        releasing_ = true;
    }
    released_.notify_all();
}

} // namespace testsupport

#pragma once
// An HTTP server on the loopback interface for tests of the network code: it listens on a port
// the system picks and answers from a table of routes. A stalled route holds its reply back until
// the server is released or goes.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

struct Route {
    std::string path;  // "/GetVersion.php"
    std::string body;
    int status = 200;
    std::string contentType = "application/json";
    bool stall = false;  // never answers until ReleaseStalls or the server's end
    std::map<std::string, std::string> headers = {};  // extra reply headers ("Retry-After")
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::vector<Route> routes = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT/".
    std::string base() const;
    // Adds or replaces a route.
    void SetRoute(Route route);
    // How many requests reached the path.
    int hits(const std::string& path) const;
    void ReleaseStalls();
    // Lets the stalled requests of one path answer (and later ones pass).
    void Release(const std::string& path);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::set<std::string> released_paths_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

} // namespace testsupport

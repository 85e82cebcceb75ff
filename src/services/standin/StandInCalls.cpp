/*
 * Keeps one process-wide list of calls, which Record adds to and the other methods read or empty.
 * The list outlives a single test, so a test that counts calls needs Clear first.
 */
#include "services/standin/StandInCalls.h"

#include "engine/Log.h"

namespace {
// Built on first use, so a call made during static initialisation finds it ready.
std::vector<StandInCall>& Calls() {
    static std::vector<StandInCall> calls;
    return calls;
}
} // namespace

void StandInCalls::Record(const std::string& service, const std::string& operation, const std::string& detail) {
    engine::Log::Info("[stand-in] ", service, ".", operation, "(", detail, ")");
    // A long run calls some of these every scene; the record keeps the newest calls only.
    if (Calls().size() >= 10000) Calls().erase(Calls().begin(), Calls().begin() + 5000);
    // When the list holds 10000 entries the oldest 5000 go first, leaving 5001 after this line.
    Calls().push_back({service, operation, detail});
}

const std::vector<StandInCall>& StandInCalls::All() { return Calls(); }

int StandInCalls::Count(const std::string& service, const std::string& operation) {
    int n = 0;
    for (auto& c : Calls()) n += c.service == service && c.operation == operation;
    return n;
}

std::vector<std::string> StandInCalls::Details(const std::string& service, const std::string& operation) {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (c.service == service && c.operation == operation) out.push_back(c.detail);
    return out;
}

void StandInCalls::Clear() { Calls().clear(); }

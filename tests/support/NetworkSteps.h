#pragma once
// Steps a headless engine while real network replies come in: between frames it gives the HTTP
// client a few milliseconds for its sockets, so that game time and the local server both move.
#include "sdk/http/HttpClient.h"
#include "support/EngineFixture.h"

#include <functional>

namespace testsupport {

// Steps frames until `done` holds, at most `maxFrames`; returns whether it held.
inline bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        sdk::http::HttpClient::Instance().WaitForActivity(5);
        engine.Frame(1.0f / 60.0f);
    }
    return done();
}

} // namespace testsupport

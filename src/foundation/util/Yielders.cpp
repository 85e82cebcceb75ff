/*
 * Hands out shared wait objects: one per duration from a table that fills on demand, and one each
 * for the frame end and the fixed step.
 */
#include "foundation/util/Yielders.h"

#include "engine/Time.h"

#include <cmath>

std::unordered_map<float, engine::WaitForSeconds, FloatComparer, FloatComparer>& Yielders::_timeInterval() {
    static std::unordered_map<float, engine::WaitForSeconds, FloatComparer, FloatComparer> table = [] {
        std::unordered_map<float, engine::WaitForSeconds, FloatComparer, FloatComparer> t;
        t.reserve(100);
        return t;
    }();
    return table;
}

const engine::WaitForSeconds& Yielders::GetWaitForSeconds(float seconds) {
    auto& table = _timeInterval();
    auto it = table.find(seconds);
    // Later insertions may rehash the table but do not move its entries, so references already
    // returned stay valid.
    if (it == table.end()) it = table.emplace(seconds, engine::WaitForSeconds(seconds)).first;
    return it->second;
}

const engine::EndOfFrame& Yielders::EndOfFrame() {
    static const engine::EndOfFrame wait;
    return wait;
}

size_t Yielders::CachedCount() { return _timeInterval().size(); }

const WaitForFixedUpdate& Yielders::FixedUpdate() {
    static const WaitForFixedUpdate wait;
    return wait;
}

void WaitForFixedUpdate::await_suspend(engine::Routine::Handle h) const {
    const double step = Yielders::kFixedTimeStep;
    // With a step of 0.02, a wait made at 0.05 gives floor(2.5) + 1 = 3 and resumes at 0.06.
    const double now = engine::Time::time();
    // The small margin keeps a wait made exactly on a step from landing on that same step.
    const double next = (std::floor(now / step + 1e-6) + 1) * step;
    h.promise().wait = engine::WaitState{engine::WaitKind::Seconds, next, engine::Time::frameCount(), {}};
}

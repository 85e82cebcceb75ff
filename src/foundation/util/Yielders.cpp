#include "foundation/util/Yielders.h"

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
    if (it == table.end()) it = table.emplace(seconds, engine::WaitForSeconds(seconds)).first;
    return it->second;
}

const engine::EndOfFrame& Yielders::EndOfFrame() {
    static const engine::EndOfFrame wait;
    return wait;
}

size_t Yielders::CachedCount() { return _timeInterval().size(); }

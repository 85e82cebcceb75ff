#pragma once
// One shared wait object per duration, so the many timed sequences do not make a new one for
// every pause. Durations are compared as exact floats; entries live for the whole run.
#include "engine/Routine.h"

#include <cstring>
#include <functional>
#include <unordered_map>

struct FloatComparer {
    bool operator()(float a, float b) const { return a == b; }
    size_t operator()(float v) const { return std::hash<float>{}(v); }
};

class Yielders {
public:
    static const engine::WaitForSeconds& GetWaitForSeconds(float seconds);
    static const engine::EndOfFrame& EndOfFrame();
    static size_t CachedCount();

private:
    static std::unordered_map<float, engine::WaitForSeconds, FloatComparer, FloatComparer>& _timeInterval();
};

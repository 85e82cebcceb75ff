#pragma once
// Small stateless helpers shared across the game.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"

#include <map>
#include <span>
#include <string>
#include <vector>

class Util {
public:
    template <class T> static bool IsNullOrEmpty(const std::vector<T>* list) { return !list || list->empty(); }
    template <class T> static bool IsNullOrEmpty(const std::vector<T>& list) { return list.empty(); }

    // Whether the whole text is an optional sign, digits, at most one point and digits.
    static bool IsNumeric(const std::string& text);

    static void SetLayerRecursively(engine::GameObject* obj, int layer);

    // Midpoint of the first and third corner (bottom-left and top-right of a rectangle).
    static engine::Vector3 GetCenterByWorldCorners(std::span<const engine::Vector3> corners);
    static engine::Vector3 GetUIItemPosition(const engine::GameObject* obj);

    // True as soon as any value list holds the cell.
    template <class K, class V> static bool ContainInAllValues(const std::map<K, std::vector<V>>& table, const V& cell) {
        for (auto& [key, list] : table)
            for (auto& v : list)
                if (v == cell) return true;
        return false;
    }

    static int GetRandomInt(int min, int max) { return engine::Random::Range(min, max); }

    // `count` distinct entries in drawing order; the list itself when it is shorter.
    template <class T> static std::vector<T> CreateRandomList(const std::vector<T>& list, int count) {
        if (static_cast<int>(list.size()) < count) return list;
        std::vector<T> out;
        std::vector<bool> taken(list.size(), false);
        while (static_cast<int>(out.size()) < count) {
            int k = engine::Random::Range(0, static_cast<int>(list.size()));
            if (taken[static_cast<size_t>(k)]) continue;
            taken[static_cast<size_t>(k)] = true;
            out.push_back(list[static_cast<size_t>(k)]);
        }
        return out;
    }
};

// Points on a quadratic Bezier curve, for flight paths.
class BezierUtil {
public:
    // n points at t = 1/n .. 1; the start point itself is not in the path.
    static std::vector<engine::Vector3> GetPath(int segments, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
};

// Punch and shake settings for tweens.
struct TweenPunchStruct {
    float duration = 0.35f;
    int vibrato = 10;
    bool snapping = false;
    float randomness = 0;
    float strength = 0;

    TweenPunchStruct() = default;
    TweenPunchStruct(float duration_, int vibrato_) : duration(duration_), vibrato(vibrato_) {}
    TweenPunchStruct(float duration_, int vibrato_, bool snapping_, float randomness_, float strength_)
        : duration(duration_), vibrato(vibrato_), snapping(snapping_), randomness(randomness_), strength(strength_) {}
};

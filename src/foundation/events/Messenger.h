#pragma once
// The game's string-keyed event bus of parameterless callbacks. The one event is "UI_Refresh":
// player data or level counters changed and views should redraw. The table is emptied at every
// scene load, after the new scene's objects are created and before their first frame, so a
// subscription never outlives its scene. A callback on an engine object whose object is gone is
// skipped and dropped at the next broadcast. The table belongs to the running engine.
#include "engine/Behaviour.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace MessageEvents {
inline constexpr const char* UI_Refresh = "UI_Refresh";
}

// A callback with an identity, so that the same method on the same object can be removed again.
class Callback {
public:
    Callback() = default;
    // A free function.
    Callback(void (*fn)()) : fn_(fn), target_(nullptr) { std::memcpy(method_, &fn, sizeof fn); }
    // A method of an object.
    template <class T> static Callback Of(T* obj, void (T::*method)()) {
        Callback c;
        c.fn_ = [obj, method] { (obj->*method)(); };
        c.target_ = obj;
        c.Track(obj);
        static_assert(sizeof method <= sizeof c.method_);
        std::memcpy(c.method_, &method, sizeof method);
        return c;
    }
    // Any callable, identified by `key` on `target`; it lives as long as `target` when that is an
    // engine object.
    template <class T> static Callback Keyed(const T* target, std::string key, std::function<void()> fn) {
        Callback c;
        c.fn_ = std::move(fn);
        c.target_ = target;
        c.Track(target);
        c.key_ = std::move(key);
        return c;
    }

    void operator()() const {
        if (fn_ && alive()) fn_();
    }
    // False once the engine object it belongs to is gone.
    bool alive() const { return !tracked_ || !token_.expired(); }
    bool operator==(const Callback& o) const {
        return target_ == o.target_ && std::memcmp(method_, o.method_, sizeof method_) == 0 && key_ == o.key_;
    }
    const char* TypeName() const { return "Callback"; }

private:
    template <class T> void Track(const T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (!target) return;
            token_ = target->LifetimeToken();
            tracked_ = true;
        }
    }
    std::function<void()> fn_;
    const void* target_ = nullptr;
    unsigned char method_[2 * sizeof(void*)] = {};
    std::string key_;
    std::weak_ptr<int> token_;
    bool tracked_ = false;
};

// Scene-object companion of the bus: survives scene loads and empties the table after each.
class MessengerHelper : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

class Messenger {
public:
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& msg) : std::runtime_error(msg) {}
    };
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& msg) : std::runtime_error(msg) {}
    };

    static bool REQUIRE_LISTENER;

    static void AddListener(const std::string& eventType, const Callback& handler);
    // Removing from a name the bus does not know (never subscribed, or emptied by a scene load) is
    // logged and changes nothing; it is never an error the caller must catch.
    static void RemoveListener(const std::string& eventType, const Callback& handler);
    static void Broadcast(const std::string& eventType);
    static void Cleanup();
    static void MarkAsPermanent(const std::string& eventType);
    static void PrintEventTable();

    // For views: whether anything listens to the name.
    static size_t ListenerCount(const std::string& eventType);

private:
    static void OnListenerAdding(const std::string& eventType, const Callback& handler);
    // False (logged) when there is nothing to remove from.
    static bool OnListenerRemoving(const std::string& eventType, const Callback& handler);
    static void DropGone(const std::string& eventType);
    static void OnListenerRemoved(const std::string& eventType);
    static void OnBroadcasting(const std::string& eventType);
    static BroadcastException CreateBroadcastSignatureException(const std::string& eventType);
    static void EnsureHelper();

    static std::map<std::string, std::vector<Callback>>& eventTable();
    static std::vector<std::string>& permanentMessages();
};

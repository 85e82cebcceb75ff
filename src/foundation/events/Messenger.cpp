/*
 * Keeps a table from event names to listener lists and calls a name's listeners in the order they
 * were added. The table, the permanent names and the helper belong to the current engine's state.
 * AddListener, RemoveListener, MarkAsPermanent and Broadcast first make sure of the
 * MessengerHelper, whose scene-loaded hook runs Cleanup, so listeners outlast a scene load only
 * under names marked permanent. A list that runs empty through removal is erased with its name.
 */
#include "foundation/events/Messenger.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

using engine::Log;

bool Messenger::REQUIRE_LISTENER = false;

namespace {
// The bus of one engine: a new engine (a restart, the next test) starts with an empty one.
struct BusState {
    std::map<std::string, std::vector<Callback>> eventTable;
    std::vector<std::string> permanentMessages;
    engine::Ref<MessengerHelper> helper;
};
BusState& Bus() { return engine::CurrentState<BusState>(); }
engine::Ref<MessengerHelper>& Helper() { return Bus().helper; }
const std::string kQuote = "\"";
} // namespace

std::map<std::string, std::vector<Callback>>& Messenger::eventTable() { return Bus().eventTable; }

std::vector<std::string>& Messenger::permanentMessages() { return Bus().permanentMessages; }

void Messenger::EnsureHelper() {
    // The companion lives in the running engine; a new engine (a test) gets a new one.
    if (Helper() || !engine::Engine::Current()) return;
    engine::GameObject* go = engine::GameObject::Create("MessengerHelper");
    if (go) Helper() = go->AddComponent<MessengerHelper>();
}

void MessengerHelper::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    listener_ = engine::SceneManager::AddSceneLoaded([](const std::string&) { Messenger::Cleanup(); });
}

void MessengerHelper::OnDestroy() { engine::SceneManager::RemoveSceneLoaded(listener_); }

// The mark has to be made before the next scene load; marking a name twice does no harm, as
// Cleanup only searches for it.
void Messenger::MarkAsPermanent(const std::string& eventType) {
    EnsureHelper();
    permanentMessages().push_back(eventType);
}

void Messenger::Cleanup() {
    std::vector<std::string> toRemove;
    for (auto& [name, list] : eventTable()) {
        auto& perm = permanentMessages();
        // Names are gathered first and erased afterwards, because erasing the current entry would
        // invalidate the iterator of this loop.
        if (std::find(perm.begin(), perm.end(), name) == perm.end()) toRemove.push_back(name);
    }
    for (auto& name : toRemove) eventTable().erase(name);
}

void Messenger::PrintEventTable() {
    Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
    for (auto& [name, list] : eventTable()) {
        Log::Info("\t\t\t", name, "\t\t", "System.Action (", list.size(), " listeners)");
    }
    Log::Info("\n");
}

void Messenger::OnListenerAdding(const std::string& eventType, const Callback&) {
    eventTable().try_emplace(eventType);
    // Every callback here has one type; a listener of another signature cannot be written.
}

bool Messenger::OnListenerRemoving(const std::string& eventType, const Callback&) {
    auto it = eventTable().find(eventType);
    if (it == eventTable().end()) {
        Log::Info("Attempting to remove listener for type " + kQuote + eventType + kQuote +
                     " but Messenger doesn't know about this event type.");
        return false;
    }
    if (it->second.empty()) {
        Log::Info("Attempting to remove listener with for event type " + kQuote + eventType + kQuote +
                     " but current listener is null.");
        return false;
    }
    return true;
}

void Messenger::DropGone(const std::string& eventType) {
    auto it = eventTable().find(eventType);
    if (it == eventTable().end()) return;
    std::erase_if(it->second, [](const Callback& cb) { return !cb.alive(); });
    if (it->second.empty()) eventTable().erase(it);
}

void Messenger::OnListenerRemoved(const std::string& eventType) {
    auto it = eventTable().find(eventType);
    if (it != eventTable().end() && it->second.empty()) eventTable().erase(it);
}

// With REQUIRE_LISTENER at its default of false, an event nobody listens to passes silently.
void Messenger::OnBroadcasting(const std::string& eventType) {
    if (REQUIRE_LISTENER && !eventTable().count(eventType)) {
        throw BroadcastException("Broadcasting message " + kQuote + eventType + kQuote +
                                 " but no listener found. Try marking the message with Messenger.MarkAsPermanent.");
    }
}

Messenger::BroadcastException Messenger::CreateBroadcastSignatureException(const std::string& eventType) {
    return BroadcastException("Broadcasting message " + kQuote + eventType + kQuote +
                              " but listeners have a different signature than the broadcaster.");
}

void Messenger::AddListener(const std::string& eventType, const Callback& handler) {
    EnsureHelper();
    OnListenerAdding(eventType, handler);
    eventTable()[eventType].push_back(handler);
}

void Messenger::RemoveListener(const std::string& eventType, const Callback& handler) {
    EnsureHelper();
    if (!OnListenerRemoving(eventType, handler)) return;
    auto& list = eventTable()[eventType];
    // Searched from the back, so of equal handlers the one added last goes. The base() of a
    // reverse iterator lies one element further on, and stepping once more before taking it gives
    // the match itself: in a list of three with the match last, it.base() is end() and
    // next(it).base() is element 2.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
            list.erase(std::next(it).base());
            break;
        }
    }
    OnListenerRemoved(eventType);
}

void Messenger::Broadcast(const std::string& eventType) {
    EnsureHelper();
    OnBroadcasting(eventType);
    auto it = eventTable().find(eventType);
    if (it == eventTable().end()) return;
    // Checked before DropGone, so a list whose listeners are merely gone does not count as empty
    // and does not throw.
    if (it->second.empty()) throw CreateBroadcastSignatureException(eventType);
    // Listeners whose objects are gone are dropped, never called.
    DropGone(eventType);
    // DropGone erases an entry that has run empty, which leaves the old iterator dangling; the
    // name is looked up anew.
    it = eventTable().find(eventType);
    if (it == eventTable().end()) return;
    // The list as it stood when the broadcast began; a callback's object may go during it.
    std::vector<Callback> snapshot = it->second;
    // A listener that a callback adds to this event waits for a later broadcast, and the copy
    // stays valid when a callback changes the table.
    for (auto& cb : snapshot) cb();
    DropGone(eventType);
}

// Listeners whose objects are gone still count until DropGone has run for this event.
size_t Messenger::ListenerCount(const std::string& eventType) {
    auto it = eventTable().find(eventType);
    return it == eventTable().end() ? 0 : it->second.size();
}

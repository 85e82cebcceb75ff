#include "engine/FrameService.h"

namespace engine {
namespace {
// Lives inside the engine's hook; its end tells the service that the engine has gone.
struct Link {
    Link(std::shared_ptr<bool> a, std::function<void()> g) : attached(std::move(a)), onGone(std::move(g)) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() {
        if (!*attached) return;  // replaced by an attachment to another engine
        *attached = false;
        if (onGone) onGone();
    }
    std::shared_ptr<bool> attached;
    std::function<void()> onGone;
};
} // namespace

FrameService::FrameService(Engine::Phase phase, std::function<void()> step, std::function<void()> onGone)
    : phase_(phase), step_(std::move(step)), onGone_(std::move(onGone)) {}

bool FrameService::Ensure() {
    Engine* e = Engine::Current();
    if (!e) return false;
    if (*attached_ && owner_ == e) return true;
    if (*attached_) {  // a nested engine: start over on the current one
        *attached_ = false;
        if (onGone_) onGone_();
    }
    attached_ = std::make_shared<bool>(true);
    owner_ = e;
    auto link = std::make_shared<Link>(attached_, onGone_);
    auto* step = &step_;
    e->AddFrameHook(phase_, [link, step] { (*step)(); });
    return true;
}

} // namespace engine

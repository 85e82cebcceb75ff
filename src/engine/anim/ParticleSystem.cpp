/*
 * Simulates particles on the CPU and submits them as textured quads. Play, Stop and Pause only set
 * flags, and Simulate acts on them each frame: it moves the living particles, then emits new ones
 * from the burst and the rate. Particles live in world space, so those already emitted do not
 * follow the object. SubmitTo only reads the state that Simulate leaves.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/Time.h"
#include "engine/render/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void ParticleSystem::Configure(const nlohmann::json& s) {
    // The lower limits keep later steps valid: looping wraps time by the duration, and drawing
    // divides age by lifetime.
    main.duration = std::max(0.01f, s.value("duration", main.duration));
    main.loop = s.value("looping", main.loop);
    main.playOnAwake = s.value("playOnAwake", main.playOnAwake);
    main.startLifetime = std::max(0.01f, s.value("startLifetime", main.startLifetime));
    main.startSpeed = s.value("startSpeed", main.startSpeed);
    main.startSize = s.value("startSize", main.startSize);
    // Without an "endSize" particles keep the start size just read; likewise, the default end
    // colour is the start colour faded to transparent.
    main.endSize = s.value("endSize", main.startSize);
    main.startColor = json::ReadColor(s, "startColor", main.startColor);
    Color end = main.startColor;
    end.a = 0;
    main.endColor = json::ReadColor(s, "endColor", end);
    main.gravity = s.value("gravity", main.gravity);
    main.maxParticles = std::max(1, s.value("maxParticles", main.maxParticles));
    rate = std::max(0.0f, s.value("rate", rate));
    burst = std::max(0, s.value("burst", burst));
    spread = s.value("spread", spread);
    if (s.contains("sprite") && s["sprite"].is_string()) sprite = Sprite::LoadForWorld(s["sprite"].get<std::string>());
    sortingLayerName = s.value("sortingLayer", sortingLayerName);
    sortingOrder = s.value("sortingOrder", sortingOrder);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake && !playing_) Play(false);
}

template <class F> void ParticleSystem::ForChildren(F&& f) {
    for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps != this) f(ps);
}

// Resumes a paused system where it stood and starts a stopped one from the beginning; one already
// playing goes on undisturbed. Children are called with false so that they do not walk their own
// children again.
void ParticleSystem::Play(bool withChildren) {
    if (paused_) {
        paused_ = false;
    } else if (!playing_) {
        playing_ = true;
        time_ = 0;
        carry_ = 0;
        burstDone_ = false;
    }
    if (withChildren) ForChildren([](ParticleSystem* p) { p->Play(false); });
}

// Unless clear is set, living particles stay and fly on until their lifetime ends.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
    if (withChildren) ForChildren([clear](ParticleSystem* p) { p->Stop(false, clear); });
}

void ParticleSystem::Pause(bool withChildren) {
    // A stopped system cannot be paused, so its remaining particles still move.
    if (playing_) paused_ = true;
    if (withChildren) ForChildren([](ParticleSystem* p) { p->Pause(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) ForChildren([](ParticleSystem* p) { p->Clear(false); });
}

// Adds up to n particles and drops the rest once maxParticles is reached.
void ParticleSystem::Emit(int n) {
    std::uniform_real_distribution<float> angle(-spread / 2, spread / 2), jitter(0.6f, 1.0f);
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
        // Angles are centred on straight up: a spread of 60 gives directions from 60 to 120
        // degrees.
        float a = (90 + angle(rng_)) * Mathf::Deg2Rad;
        float sp = main.startSpeed * jitter(rng_);
        particles_.push_back({transform()->position(), {std::cos(a) * sp, std::sin(a) * sp, 0}, 0, main.startLifetime * jitter(rng_)});
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (paused_) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= main.gravity * dt;
        p.pos += p.vel * dt;
    }
    // Dead particles go before emission, which makes room under maxParticles for new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    // Checked only after the movement, so a stopped system lets its particles finish.
    if (!playing_) return;
    if (!burstDone_) {
        Emit(burst);
        burstDone_ = true;
    }
    float before = time_;
    time_ += dt;
    // A cycle that does not loop emits only up to its duration: with a duration of 1, a step from
    // 0.95 to 1.05 counts 0.05 seconds.
    float emitUntil = main.loop ? time_ : std::min(time_, main.duration);
    // Fractions carry over between frames. At a rate of 10 and steps of 0.016, each adds 0.16, so
    // the seventh reaches 1.12, emits one and keeps 0.12.
    carry_ += std::max(0.0f, emitUntil - before) * rate;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(n);
    if (main.loop && time_ >= main.duration) {
        time_ = std::fmod(time_, main.duration);
        burstDone_ = false;
    }
    // a finished cycle plays on until its last particle has gone
    if (!main.loop && time_ >= main.duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::SubmitTo(DrawContext& ctx) {
    if (particles_.empty() || !sprite || !sprite->texture) return;
    auto& cmd = ctx.NewCommand(gameObject(), SortingLayer::ValueOf(sortingLayerName), sortingOrder, transform()->position().z);
    cmd.texture = sprite->texture;
    float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    // The rect counts rows from the top while v is flipped: in a texture 100 high, rows 20 to 60
    // become v 0.8 to 0.4.
    Vector2 uv0{sprite->rect.x / tw, 1 - sprite->rect.yMax() / th}, uv1{sprite->rect.xMax() / tw, 1 - sprite->rect.y / th};
    Vector3 scale = transform()->lossyScale();
    for (auto& p : particles_) {
        float f = p.life > 0 ? p.age / p.life : 1;
        // Half the edge length, scaled by x alone: shrinking from 1 to 0, at half its life and a
        // scale of 2, gives 0.5.
        float size = (main.startSize + (main.endSize - main.startSize) * f) * std::fabs(scale.x) / 2;
        Vector3 c = p.pos;
        Vector2 q[4];
        Vector3 w[4] = {{c.x - size, c.y - size, c.z}, {c.x - size, c.y + size, c.z}, {c.x + size, c.y + size, c.z}, {c.x + size, c.y - size, c.z}};
        for (int i = 0; i < 4; ++i) q[i] = ctx.camera.WorldToScreen(w[i]).xy();
        cmd.AddQuad(q, LerpColor(main.startColor, main.endColor, f), uv0, uv1);
    }
}

} // namespace engine

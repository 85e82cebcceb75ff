#include "foundation/camera/WaterWaveEffect.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
// The ripple's program: every grid vertex near the ring is moved a little along the line from
// the centre, by a sine of its distance; the ring is `_waveWidth` wide and lies
// `_curWaveDis` from the centre (distances in screen heights).
void RippleVertex(const engine::Material& m, engine::GridVertex& v) {
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    float aspect = h > 0 ? w / h : 1;
    engine::Vector4 c = m.GetVector("_startPos");
    float dx = (c.x - v.screen.x) * aspect, dy = c.y - v.screen.y;
    float dis = std::sqrt(dx * dx + dy * dy);
    float width = m.GetFloat("_waveWidth");
    if (width <= 0 || dis < 1e-6f) return;
    float fade = std::clamp(width - std::fabs(m.GetFloat("_curWaveDis") - dis), 0.0f, 1.0f) / width;
    if (fade <= 0) return;
    float wave = std::sin(dis * m.GetFloat("_distanceFactor") + engine::Time::time() * m.GetFloat("_timeFactor")) *
                 m.GetFloat("_totalFactor") * 0.01f;
    float k = wave * fade / dis;
    // The vertex is drawn off its place, along the line to the centre, rather than sampling off
    // it: the same bend, and the window's renderer honours moved vertices everywhere.
    v.screen.x -= dx * k / aspect;
    v.screen.y -= dy * k;
}

const bool kShaderRegistered = [] {
    engine::Shader s;
    s.name = WaterWaveEffect::kShaderName;
    s.gridColumns = 54;
    s.gridRows = 96;
    s.vertex = RippleVertex;
    engine::Shader::Register(std::move(s));
    return true;
}();
} // namespace

void WaterWaveEffect::Configure(const nlohmann::json& s) {
    shader = s.value("shader", shader);
    distanceFactor = s.value("distanceFactor", distanceFactor);
    timeFactor = s.value("timeFactor", timeFactor);
    totalFactor = s.value("totalFactor", totalFactor);
    waveWidth = s.value("waveWidth", waveWidth);
    waveSpeed = s.value("waveSpeed", waveSpeed);
    enableEffect = s.value("enableEffect", enableEffect);
}

void WaterWaveEffect::Start() {
    (void)kShaderRegistered;
    material = engine::Material::Create(shader);
}

void WaterWaveEffect::StartWave(engine::Vector3 worldPos) {
    engine::Camera* cam = engine::Camera::main();
    engine::Vector3 screen = cam ? cam->WorldToScreenPoint(worldPos) : engine::Camera::MainView().WorldToScreen(worldPos);
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    startPos = {w > 0 ? screen.x / w : 0.5f, h > 0 ? screen.y / h : 0.5f, 0, 0};
    waveStartTime = engine::Time::time();
}

bool WaterWaveEffect::RingOnScreen() const {
    // distances in screen heights, as the ripple's program measures them
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    float aspect = h > 0 ? w / h : 1;
    float farthest = 0;
    for (float cx : {0.0f, 1.0f})
        for (float cy : {0.0f, 1.0f}) farthest = std::max(farthest, std::hypot((cx - startPos.x) * aspect, cy - startPos.y));
    return (engine::Time::time() - waveStartTime) * waveSpeed - waveWidth < farthest;
}

std::shared_ptr<const engine::Material> WaterWaveEffect::ImageEffectMaterial() {
    // A ring that has spread past every corner moves nothing: the frame is drawn as it is.
    if (!material || !RingOnScreen()) return nullptr;
    material->SetFloat("_distanceFactor", distanceFactor);
    material->SetFloat("_timeFactor", timeFactor);
    material->SetFloat("_totalFactor", totalFactor);
    material->SetFloat("_waveWidth", waveWidth);
    material->SetFloat("_curWaveDis", (engine::Time::time() - waveStartTime) * waveSpeed);
    material->SetVector("_startPos", startPos);
    return material;
}

ENGINE_REGISTER_COMPONENT(WaterWaveEffect)

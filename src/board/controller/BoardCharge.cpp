// Two rewards that turn a plain piece into a rainbow by flying a rainbow icon to it: the charge
// meter, each time its points reach the need, and the gift box that special groups bring onto the
// board, once the player opens it with more than 5 moves left (with fewer it pays coins). Also the
// gift box's arrival on the bottom bar and the choice of the piece to change.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "foundation/util/Util.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using engine::Vector3;

namespace {
constexpr const char* kIconPath = "Prefabs/Target/target_same";
constexpr const char* kGiftboxPath = "Prefabs/SpineAnim/Lihe";
constexpr float kFlightDepth = -19;
constexpr float kGiftboxSpeed = 90;

// Clears the board's charge flag when the flight ends, also when it is stopped part-way, so that
// no cascade waits for a flight that is gone.
class ChargingHold {
public:
    explicit ChargingHold(Board* board) : board_(board) { board->SetInMagicCharging(true); }
    ~ChargingHold() {
        if (board_) board_->SetInMagicCharging(false);
    }
    ChargingHold(const ChargingHold&) = delete;
    ChargingHold& operator=(const ChargingHold&) = delete;

private:
    engine::Ref<Board> board_;
};

float PathLength(Vector3 from, const std::vector<Vector3>& path) {
    float length = 0;
    for (const Vector3& p : path) {
        length += Vector3::Distance(from, p);
        from = p;
    }
    return length;
}
} // namespace

void Board::OnMagicChargeComplete() { StartCoroutine(MagicChargeCompleteCoroutine()); }

engine::Routine Board::MagicChargeCompleteCoroutine() { return RainbowFlight(false); }

engine::Routine Board::GiftboxOpenCoroutine() { return RainbowFlight(true); }

void Board::GiftboxOpen() {
    if (moveLeft > 5) {
        StartCoroutine(GiftboxOpenCoroutine());
        return;
    }
    // The box stays counted as out: no further gift box comes in this level.
    if (bottomUI) bottomUI->ShowCoinTip();
    else engine::Log::Warning("Board: no bottom bar to pay the gift box's coins");
}

Item* Board::GetCanChangeTypeCookieItem() {
    canChangeTypeCookieItem.clear();
    for (const auto& ref : nodes) {
        Node* cell = ref.get();
        if (!cell || !cell->CanStoreItem()) continue;
        Item* p = cell->item();
        if (!p || !p->IsCookie() || p->destroying || p->toBeDestroy || p->swapping || p->dropping) continue;
        if (p->Next() != ItemType::None || cell->oil || cell->lockScript || p->movableOil) continue;
        canChangeTypeCookieItem.emplace_back(p);
    }
    if (canChangeTypeCookieItem.empty()) return nullptr;
    const int k = engine::Random::Range(0, static_cast<int>(canChangeTypeCookieItem.size()));
    return canChangeTypeCookieItem[static_cast<size_t>(k)].get();
}

Vector3 Board::GiftboxRestPosition(Vector3 fallback) {
    if (!giftboxSpawnPoint && !giftboxSpawnPath.empty())
        if (engine::GameObject* point = engine::GameObject::Find(giftboxSpawnPath)) giftboxSpawnPoint = point->transform();
    if (giftboxSpawnPoint) return giftboxSpawnPoint->position();
    engine::Log::Error("Board: no gift box rest point at \"", giftboxSpawnPath, "\"");
    return fallback;
}

engine::Routine Board::RainbowFlight(bool fromGiftbox) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (fromGiftbox) generatedGiftbox = false;
    const ChargingHold charging(this);
    engine::Ref<engine::GameObject> icon(SpriteView::Create("rainbow icon", kIconPath, nullptr, 111, "UI"));
    const char* layerName = fromGiftbox ? "UI2" : "UI";
    if (int layer = engine::LayerMask::NameToLayer(layerName); icon && layer >= 0) icon->SetLayer(layer);
    Vector3 s = fromGiftbox ? GiftboxRestPosition(bottomUI ? bottomUI->EffectCenter() : Vector3::zero())
                            : (bottomUI ? bottomUI->MagicToolProgressPosition() : Vector3::zero());
    s.z = kFlightDepth;
    if (icon) icon->transform()->SetPosition(s);

    // With nothing that may become a rainbow, the charge (or the box) is spent without effect.
    engine::Ref<Item> target(GetCanChangeTypeCookieItem());
    flightTarget_ = target;
    if (target) {
        const Vector3 t = target->node->transform()->position();
        const float d = engine::Vector2::Distance({s.x, s.y}, {t.x, t.y}) / 15;
        const float bend = 1.5f * Vector3::Distance(s, t) / 5;
        constexpr float pi = std::numbers::pi_v<float>;
        // The icon speeds up toward the piece along an arc that bulges up and to the right.
        for (float e = 0; e <= d && d > 0;) {
            e += engine::Time::deltaTime();
            const float a = std::sin(e / d * pi / 2 + 3 * pi / 2) + 1;
            Vector3 at = s + (t - s) * std::clamp(a, 0.0f, 1.0f);
            const float off = (std::sin(a * pi / 2 + pi / 2) - (1 - a)) * bend;
            at.x += off;
            at.y += off;
            if (icon) icon->transform()->SetPosition(at);
            co_await engine::NextFrame();
        }
    }
    if (icon) engine::Destroy(icon.get());
    if (target && target->node) {
        target->SetNext(ItemType::CookieRainbow);
        target->Destroy(false, true);
    }
    if (!fromGiftbox) Invoke("FindMatches", 0.03f);
}

engine::Routine Board::GenerateGiftBoxCoroutine(Vector3 startPos) {
    engine::GameObject* box = boardfx::Copy(kGiftboxPath);
    if (!box) {
        // The box counts as out: no further box comes in this level. Said once a run: every level
        // would say it again.
        struct Told {
            Told() = default;
            bool told = false;
        };
        if (!std::exchange(engine::CurrentState<Told>().told, true)) engine::Log::Error("Board: no gift box at ", kGiftboxPath);
        co_return;
    }
    GiftBoxView* view = box->GetComponent<GiftBoxView>();
    if (view) {
        engine::Ref<Board> self(this);
        view->onOpen = [self] {
            if (self) self->GiftboxOpen();
        };
    } else {
        engine::Log::Error("Board: the gift box at ", kGiftboxPath, " cannot be opened");
    }
    if (bottomUI) bottomUI->SetGiftbox(view);
    box->transform()->SetPosition(startPos);
    const float r = engine::Random::Range(-5.0f, -2.0f);
    const Vector3 rest = GiftboxRestPosition(startPos);
    std::vector<Vector3> path = BezierUtil::GetPath(20, startPos, {startPos.x + r, startPos.y, startPos.z}, rest);
    const float length = PathLength(startPos, path);
    if (length > 0) engine::DOPath(box->transform(), std::move(path), length / kGiftboxSpeed, engine::PathType::Linear);
    co_await engine::NextFrame();
}

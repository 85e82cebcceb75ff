/*
 * Builds ready-made tweens for transforms, interface elements, sprites and text. Plain value
 * shortcuts go through Make, which hands a getter and a setter to DOTween::To. Punches and shakes
 * use an OffsetTween that swings around the starting value and comes back to it, and paths use a
 * PathTween that walks a measured polyline. The object passed in becomes the tween's target, and
 * DOKill uses that same pointer to find it.
 */
#include "engine/tween/Shortcuts.h"

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
// A null target still yields a tween of the full duration that reads a default value and writes
// nowhere, so callers can go on chaining calls on the result. It has no target set, and the getter
// and setter passed in are never called.
template <class T, class G, class S> TweenPtr Make(const Object* target, G get, S set, T to, float duration) {
    if (!target) return DOTween::To<T>([] { return T{}; }, [](T) {}, to, duration);
    auto t = DOTween::To<T>(std::move(get), std::move(set), to, duration);
    t->SetTarget(target);
    return t;
}

// A tween whose value is an offset from the start, given by a function of progress.
class OffsetTween : public Tween {
public:
    using Get = std::function<Vector3()>;
    using Set = std::function<void(Vector3)>;
    using Offset = std::function<Vector3(float t)>;
    OffsetTween(Get g, Set s, Offset o, float d) : Tween(d), get_(std::move(g)), set_(std::move(s)), offset_(std::move(o)) {}

protected:
    // The start is read here and not in the constructor, so it is the value the object has when
    // the tween begins.
    void Begin() override { start_ = get_(); }
    // Writes start plus offset afresh each time, so nothing adds up from call to call, and changes
    // made to the same property meanwhile are overwritten. At the end the exact start is written,
    // free of rounding left over from the curve.
    void Render(float, float t, float) override { set_(t >= 1 ? start_ : start_ + offset_(t)); }

private:
    Get get_;
    Set set_;
    Offset offset_;
    Vector3 start_;
};

TweenPtr AddOffset(const Object* target, OffsetTween::Get g, OffsetTween::Set s, OffsetTween::Offset o, float d) {
    auto t = std::make_shared<OffsetTween>(std::move(g), std::move(s), std::move(o), d);
    t->SetEase(Ease::Linear);
    t->SetTarget(target);
    DOTween::Add(t);
    return t;
}

// The curve makes vibrato half swings, to the punch side and back by turns, under a linear decay.
// With vibrato 2 and elasticity 0.5, t = 0.25 gives 0.75 of the punch and t = 0.75 gives -0.125 of
// it. Elasticity 0 removes the swings to the far side.
OffsetTween::Offset PunchCurve(Vector3 punch, int vibrato, float elasticity) {
    // At zero the sine would stay 0 and nothing would move.
    vibrato = std::max(1, vibrato);
    elasticity = Mathf::Clamp01(elasticity);
    return [=](float t) {
        float decay = 1 - t;
        float s = std::sin(t * Mathf::PI * static_cast<float>(vibrato));
        if (s < 0) s *= elasticity;
        return punch * (s * decay);
    };
}

// Picks its random points once, when the tween is made, and then runs straight lines between them.
// The path begins and ends at zero offset, with vibrato points between, so vibrato 10 gives 12
// points and 11 stretches. Randomness is in degrees and must not be negative, as it forms the
// range of the distribution.
OffsetTween::Offset ShakeCurve(Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // the shake's own random source: shaking never moves the game's random sequence
    static std::mt19937 rng(7);
    vibrato = std::max(1, vibrato);
    int steps = vibrato + 1;
    std::vector<Vector3> points{Vector3{}};
    std::uniform_real_distribution<float> spread(-randomness, randomness);
    float angle = std::uniform_real_distribution<float>(0, 360)(rng);
    for (int i = 1; i < steps; ++i) {
        // Fading shrinks the points evenly: with vibrato 3 they reach 0.75, 0.5 and 0.25 of the
        // strength.
        float k = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(steps) : 1;
        // About half a turn from the last point, so the object is thrown from side to side; the
        // spread keeps it off a single line.
        angle += 180 + spread(rng);
        float r = angle * Mathf::Deg2Rad;
        // y and z share the sine, so a shake along both moves them together.
        points.push_back({std::cos(r) * strength.x * k, std::sin(r) * strength.y * k, std::sin(r) * strength.z * k});
    }
    points.push_back({});
    return [points](float t) {
        float f = t * static_cast<float>(points.size() - 1);
        // Progress just under 1 can round up to the last point, which has no successor; the limit
        // keeps it in the final stretch.
        size_t i = std::min(points.size() - 2, static_cast<size_t>(f));
        return Vector3::Lerp(points[i], points[i + 1], f - static_cast<float>(i));
    };
}

Vector3 LocalScaleOf(Transform* t) { return t->localScale(); }

// Even-speed position along a polyline (or a Catmull-Rom curve sampled into one).
class PathTween : public Tween {
public:
    PathTween(Transform* t, std::vector<Vector3> pts, float d, PathType type, bool local)
        : Tween(d), ref_(t), pts_(std::move(pts)), type_(type), local_(local) {}

protected:
    // Builds the polyline from where the transform is now, followed by the given points, and
    // measures it. If the transform is gone, poly_ stays as it was and Render finds nothing to do.
    void Begin() override {
        Transform* t = ref_.get();
        if (!t) return;
        std::vector<Vector3> way{local_ ? t->localPosition() : t->position()};
        way.insert(way.end(), pts_.begin(), pts_.end());
        poly_.clear();
        // A curve needs at least three points, the start included; with a single target the path
        // is a straight line.
        if (type_ == PathType::CatmullRom && way.size() > 2) {
            for (size_t i = 0; i + 1 < way.size(); ++i) {
                // The first and last points stand in for their own missing neighbours.
                Vector3 p0 = way[i == 0 ? 0 : i - 1], p1 = way[i], p2 = way[i + 1], p3 = way[std::min(way.size() - 1, i + 2)];
                // Ten samples a stretch, from u = 0 to 0.9; u = 1 is the next stretch's first
                // sample. The very last point is therefore added after the loop: 3 points give 21
                // samples. At u = 0 the formula yields p1, so the curve passes through the given
                // points.
                for (int k = 0; k < 10; ++k) {
                    float u = static_cast<float>(k) / 10, u2 = u * u, u3 = u2 * u;
                    poly_.push_back((p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f);
                }
            }
            poly_.push_back(way.back());
        } else {
            poly_ = way;
        }
        // lengths_[i] is the distance from the start to poly_[i], so both lists have the same size
        // and the last entry is the whole length.
        lengths_.assign(1, 0);
        for (size_t i = 1; i < poly_.size(); ++i) lengths_.push_back(lengths_.back() + Vector3::Distance(poly_[i - 1], poly_[i]));
    }
    // Finds the stretch that holds the wanted distance and the place in it. With lengths 0, 3, 7
    // and e = 0.5 the distance is 3.5, which is 0.125 of the way along the second stretch.
    void Render(float e, float, float) override {
        Transform* t = ref_.get();
        if (!t || poly_.empty()) return;
        // Stays the answer when an overshooting ease asks for more than the whole length. A
        // negative e instead runs backwards beyond the start, along the first stretch.
        Vector3 p = poly_.back();
        float want = e * lengths_.back();
        for (size_t i = 1; i < poly_.size(); ++i) {
            if (lengths_[i] >= want) {
                float seg = lengths_[i] - lengths_[i - 1];
                // Two equal points in a row make a stretch of no length, which must not be divided
                // by.
                float f = seg > 0 ? (want - lengths_[i - 1]) / seg : 1;
                p = poly_[i - 1] + (poly_[i] - poly_[i - 1]) * f;
                break;
            }
        }
        if (local_) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    }

private:
    Ref<Transform> ref_;
    std::vector<Vector3> pts_;
    PathType type_;
    bool local_;
    std::vector<Vector3> poly_;
    std::vector<float> lengths_;
};
} // namespace

TweenPtr DOMove(Transform* t, Vector3 to, float d, bool snapping) {
    return Make<Vector3>(t, [t] { return t->position(); },
                         [t, snapping](Vector3 v) {
                             // Rounds what is written, the end value included, so a target of 2.4
                             // comes to rest at 2.
                             if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                             t->SetPosition(v);
                         },
                         to, d);
}
// The setter reads the position again and replaces x alone, so a DOMoveY on the same transform can
// run at the same time. The other single-axis shortcuts work likewise.
TweenPtr DOMoveX(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->position().x; }, [t](float v) { auto p = t->position(); p.x = v; t->SetPosition(p); }, to, d);
}
TweenPtr DOMoveY(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->position().y; }, [t](float v) { auto p = t->position(); p.y = v; t->SetPosition(p); }, to, d);
}
TweenPtr DOLocalMove(Transform* t, Vector3 to, float d, bool snapping) {
    return Make<Vector3>(t, [t] { return t->localPosition(); },
                         [t, snapping](Vector3 v) {
                             if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                             t->SetLocalPosition(v);
                         },
                         to, d);
}
TweenPtr DOLocalMoveX(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->localPosition().x; },
                       [t](float v) { auto p = t->localPosition(); p.x = v; t->SetLocalPosition(p); }, to, d);
}
TweenPtr DOLocalMoveY(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->localPosition().y; },
                       [t](float v) { auto p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }, to, d);
}
TweenPtr DOScale(Transform* t, Vector3 to, float d) {
    return Make<Vector3>(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, d);
}
// One number scales the three axes alike, z included.
TweenPtr DOScale(Transform* t, float to, float d) { return DOScale(t, Vector3{to, to, to}, d); }
TweenPtr DOScaleX(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->localScale().x; }, [t](float v) { auto s = t->localScale(); s.x = v; t->SetLocalScale(s); }, to, d);
}
TweenPtr DOScaleY(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->localScale().y; }, [t](float v) { auto s = t->localScale(); s.y = v; t->SetLocalScale(s); }, to, d);
}
// The angle is handled as a plain number, and nothing here picks the shorter way round: from 350
// to 10 it turns back through 180.
TweenPtr DORotate(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->eulerZ(); }, [t](float v) { t->SetEulerZ(v); }, to, d);
}
TweenPtr DOLocalRotate(Transform* t, float to, float d) {
    return Make<float>(t, [t] { return t->localEulerZ(); }, [t](float v) { t->SetLocalEulerZ(v); }, to, d);
}

TweenPtr DOAnchorPos(RectTransform* t, Vector2 to, float d) {
    return Make<Vector2>(t, [t] { return t->anchoredPosition(); }, [t](Vector2 v) { t->SetAnchoredPosition(v); }, to, d);
}
TweenPtr DOAnchorPosX(RectTransform* t, float to, float d) {
    return Make<float>(t, [t] { return t->anchoredPosition().x; },
                       [t](float v) { auto p = t->anchoredPosition(); p.x = v; t->SetAnchoredPosition(p); }, to, d);
}
TweenPtr DOAnchorPosY(RectTransform* t, float to, float d) {
    return Make<float>(t, [t] { return t->anchoredPosition().y; },
                       [t](float v) { auto p = t->anchoredPosition(); p.y = v; t->SetAnchoredPosition(p); }, to, d);
}
TweenPtr DOSizeDelta(RectTransform* t, Vector2 to, float d) {
    return Make<Vector2>(t, [t] { return t->sizeDelta(); }, [t](Vector2 v) { t->SetSizeDelta(v); }, to, d);
}

// Touches alpha alone. At 0 or below the SpriteRenderer submits no command, so a sprite that has
// faded out costs no drawing.
TweenPtr DOFade(SpriteRenderer* r, float to, float d) {
    return Make<float>(r, [r] { return r->color.a; }, [r](float v) { r->color.a = v; }, to, d);
}
TweenPtr DOFade(Graphic* g, float to, float d) {
    return Make<float>(g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, d);
}
TweenPtr DOFade(CanvasGroup* g, float to, float d) {
    return Make<float>(g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, d);
}
// Writes the whole colour, alpha included, so a DOFade running on the same renderer is overwritten
// or overwrites it.
TweenPtr DOColor(SpriteRenderer* r, Color to, float d) {
    return Make<Color>(r, [r] { return r->color; }, [r](Color v) { r->color = v; }, to, d);
}
TweenPtr DOColor(Graphic* g, Color to, float d) {
    return Make<Color>(g, [g] { return g->color; }, [g](Color v) { g->color = v; }, to, d);
}
TweenPtr DOFillAmount(Image* i, float to, float d) {
    // Eases such as OutBack go past their end, so the amount is held within 0..1.
    return Make<float>(i, [i] { return i->fillAmount; }, [i](float v) { i->fillAmount = Mathf::Clamp01(v); }, to, d);
}
// Starts from the given number and never reads the text. Values are rounded to the nearest whole
// number, halves away from zero, so 2.5 shows as 3.
TweenPtr DOCounter(Text* t, int from, int to, float d) {
    return Make<float>(t, [from] { return static_cast<float>(from); },
                       [t](float v) { t->text = std::to_string(static_cast<long long>(std::lround(v))); }, static_cast<float>(to), d);
}

// The punch is an offset in the parent's space, added to the local position found at the start.
TweenPtr DOPunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return AddOffset(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                     PunchCurve(punch, vibrato, elasticity), d);
}
TweenPtr DOPunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return AddOffset(t, [t] { return LocalScaleOf(t); }, [t](Vector3 v) { t->SetLocalScale(v); },
                     PunchCurve(punch, vibrato, elasticity), d);
}
// The angle travels in z of a vector whose other parts stay 0, so that rotation can share the
// offset tween with position and scale.
TweenPtr DOPunchRotation(Transform* t, float punch, float d, int vibrato, float elasticity) {
    return AddOffset(t, [t] { return Vector3{0, 0, t->localEulerZ()}; }, [t](Vector3 v) { t->SetLocalEulerZ(v.z); },
                     PunchCurve({0, 0, punch}, vibrato, elasticity), d);
}
TweenPtr DOShakePosition(Transform* t, float d, Vector3 s, int vibrato, float randomness, bool fadeOut) {
    return AddOffset(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                     ShakeCurve(s, vibrato, randomness, fadeOut), d);
}
TweenPtr DOShakeScale(Transform* t, float d, Vector3 s, int vibrato, float randomness, bool fadeOut) {
    return AddOffset(t, [t] { return LocalScaleOf(t); }, [t](Vector3 v) { t->SetLocalScale(v); },
                     ShakeCurve(s, vibrato, randomness, fadeOut), d);
}
// The strength is in degrees and sits in z, so the shake's sine alone drives it.
TweenPtr DOShakeRotation(Transform* t, float d, float s, int vibrato, float randomness, bool fadeOut) {
    return AddOffset(t, [t] { return Vector3{0, 0, t->localEulerZ()}; }, [t](Vector3 v) { t->SetLocalEulerZ(v.z); },
                     ShakeCurve({0, 0, s}, vibrato, randomness, fadeOut), d);
}

// The points are world positions, not steps from the start; DOLocalPath takes them in the parent's
// space. As with AddOffset, the target has to be set and the tween added by hand.
TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float d, PathType type) {
    auto tw = std::make_shared<PathTween>(t, std::move(path), d, type, false);
    tw->SetTarget(t);
    DOTween::Add(tw);
    return tw;
}
TweenPtr DOLocalPath(Transform* t, std::vector<Vector3> path, float d, PathType type) {
    auto tw = std::make_shared<PathTween>(t, std::move(path), d, type, true);
    tw->SetTarget(t);
    DOTween::Add(tw);
    return tw;
}

// The target must be the pointer the tween was made with: a sprite's DOFade belongs to the
// SpriteRenderer, so passing its Transform does not name that tween.
int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }

} // namespace engine

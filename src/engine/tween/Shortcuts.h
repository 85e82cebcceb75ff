#pragma once
// Tweens of the engine's objects. Each one targets the component it moves, so it dies with it and
// DOKill(component) stops it.
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class Transform;
class RectTransform;
class SpriteRenderer;
class Graphic;
class Image;
class Text;
class CanvasGroup;

TweenPtr DOMove(Transform* t, Vector3 to, float duration, bool snapping = false);
TweenPtr DOMoveX(Transform* t, float to, float duration);
TweenPtr DOMoveY(Transform* t, float to, float duration);
TweenPtr DOLocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
TweenPtr DOLocalMoveX(Transform* t, float to, float duration);
TweenPtr DOLocalMoveY(Transform* t, float to, float duration);
TweenPtr DOScale(Transform* t, Vector3 to, float duration);
TweenPtr DOScale(Transform* t, float to, float duration);
TweenPtr DOScaleX(Transform* t, float to, float duration);
TweenPtr DOScaleY(Transform* t, float to, float duration);
// Rotation about z in degrees.
TweenPtr DORotate(Transform* t, float toDegrees, float duration);
TweenPtr DOLocalRotate(Transform* t, float toDegrees, float duration);

TweenPtr DOAnchorPos(RectTransform* t, Vector2 to, float duration);
TweenPtr DOAnchorPosX(RectTransform* t, float to, float duration);
TweenPtr DOAnchorPosY(RectTransform* t, float to, float duration);
TweenPtr DOSizeDelta(RectTransform* t, Vector2 to, float duration);

TweenPtr DOFade(SpriteRenderer* r, float to, float duration);
TweenPtr DOFade(Graphic* g, float to, float duration);
TweenPtr DOFade(CanvasGroup* g, float to, float duration);
TweenPtr DOColor(SpriteRenderer* r, Color to, float duration);
TweenPtr DOColor(Graphic* g, Color to, float duration);
TweenPtr DOFillAmount(Image* i, float to, float duration);
// Counts a number shown by a text from `from` to `to`.
TweenPtr DOCounter(Text* t, int from, int to, float duration);

// A punch: out by `punch` and back, swinging `vibrato` times; `elasticity` 0..1 sets how far
// it swings past the start on the way back.
TweenPtr DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr DOPunchRotation(Transform* t, float punchDegrees, float duration, int vibrato = 10, float elasticity = 1);
// A shake in random directions by up to `strength`, fading out, back to the start at the end.
TweenPtr DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenPtr DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenPtr DOShakeRotation(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

enum class PathType { Linear, CatmullRom };
// Through the waypoints from the current position, at even speed.
TweenPtr DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type = PathType::Linear);
TweenPtr DOLocalPath(Transform* t, std::vector<Vector3> path, float duration, PathType type = PathType::Linear);

// Kills the tweens of a target; returns how many.
int DOKill(const Object* target, bool complete = false);

} // namespace engine

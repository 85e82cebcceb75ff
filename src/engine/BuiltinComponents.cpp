// The engine's own components by the names that scene and template files use.
#include "engine/ComponentRegistry.h"
#include "engine/SceneBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// T needs a default constructor and must derive from Component. The factory makes a new object at
// each call and hands its ownership to the caller.
template <class T> void Add(const char* name) {
    ComponentRegistry::Register(name, [] { return std::unique_ptr<Component>(new T()); });
}
} // namespace

// Runs inside the initialiser of a static in the registry's Table(), so it may call Register,
// which uses the raw table, but not Create, Has or Names, which would enter that initialiser
// again. Register overwrites: a game component named "Button" registered before the first lookup
// is replaced here, one registered later replaces the built-in.
void RegisterBuiltinComponents() {
    Add<Camera>("Camera");
    Add<SpriteRenderer>("SpriteRenderer");
    Add<MeshRenderer>("MeshRenderer");
    Add<Canvas>("Canvas");
    Add<CanvasScaler>("CanvasScaler");
    Add<CanvasGroup>("CanvasGroup");
    Add<RectMask2D>("RectMask2D");
    Add<Mask>("Mask");
    Add<Image>("Image");
    Add<Text>("Text");
    Add<Button>("Button");
    Add<Toggle>("Toggle");
    Add<ToggleGroup>("ToggleGroup");
    Add<Slider>("Slider");
    Add<InputField>("InputField");
    Add<ScrollRect>("ScrollRect");
    Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    Add<GridLayoutGroup>("GridLayoutGroup");
    Add<LayoutElement>("LayoutElement");
    Add<ContentSizeFitter>("ContentSizeFitter");
    Add<AudioSource>("AudioSource");
    Add<Animator>("Animator");
    Add<Animation>("Animation");
    Add<SkeletonAnimation>("SkeletonAnimation");
    Add<SkeletonGraphic>("SkeletonGraphic");
    Add<ParticleSystem>("ParticleSystem");
    // Not a component but a reader for SceneBuilder, put in place by the same call and so at the
    // latest by the first lookup in the component table.
    SceneBuilder::AddObjectReader(ReadRectField);
}

} // namespace engine

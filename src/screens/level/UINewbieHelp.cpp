/*
 * Shows a level's tutorial: it darkens the screen, lifts the cells or the booster button in
 * question above the darkening, and adds a picture and a pointing hand. Show reads the level model
 * and picks board help or booster help; booster help goes on in NextHelpStep, which trades the
 * button for a cell, and Close takes everything down. Lifting changes layers and sorting orders on
 * objects of the board and the bar, so each change is recorded and LowerCells and LowerButtons
 * undo it. setNextStep2 puts the second step's data into the level model and calls Show again.
 */
#include "screens/level/UINewbieHelp.h"

#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/controller/Tile.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "foundation/camera/SortingOrders.h"
#include "foundation/events/Messenger.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Util.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(UINewbieHelp)

using engine::GameObject;
using engine::Vector3;

namespace {
// An unknown name gives a negative index, which is no usable layer, so layer 0 stands in.
int LayerOf(const char* name) {
    const int l = engine::LayerMask::NameToLayer(name);
    return l < 0 ? 0 : l;
}

// Whether a renderer belongs to a cell's tile (tiles stay behind the darkening).
bool OnTile(const engine::Component* r) {
    // Looks at the object and its direct parent; a renderer deeper under a tile does not count as
    // the tile's.
    const GameObject* g = r->gameObject();
    if (g->GetComponent<Tile>()) return true;
    const GameObject* parent = g->parentObject();
    return parent && parent->GetComponent<Tile>();
}

// An object and everything below it, active or not.
template <class F> void ForTree(GameObject* g, F&& f) {
    // The object comes before its children, and the child count is read again on every pass.
    f(g);
    for (size_t k = 0; k < g->children().size(); ++k) ForTree(g->children()[k].get(), f);
}

// A child by name: a direct child first, else anywhere below.
GameObject* ChildNamed(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (engine::Transform* t = root->transform()->Find(name)) return t->gameObject();
    GameObject* found = nullptr;
    ForTree(root, [&](GameObject* g) {
        // Keeps the first match in depth-first order. The walk still visits the rest, and the root
        // itself does not count.
        if (!found && g != root && g->name() == name) found = g;
    });
    return found;
}

// The world point under the middle of the top edge of an interface object's rectangle.
Vector3 WorldTopCentreOf(GameObject* ui) {
    Vector3 corners[4];
    ui->transform()->GetWorldCorners(corners);
    const engine::Canvas* canvas = ui->GetComponentInParent<engine::Canvas>();
    // y starts at the lowest float so that the first corner replaces it. x becomes the mean of the
    // four corners: 0, 0, 4 and 4 add up in quarters to 2.
    float x = 0, y = -std::numeric_limits<float>::max();
    for (Vector3& c : corners) {
        Vector3 w = c;
        if (canvas) w = engine::Camera::MainView().ScreenToWorld(canvas->rootCanvas()->WorldToScreen(c));
        x += w.x / 4;
        y = std::max(y, w.y);
    }
    return {x, y, 0};
}

// The hand points up from below (on cells) or down from above (on an interface button).
void PointDown(GameObject* hand, bool down) {
    if (!hand) return;
    for (engine::SpriteRenderer* r : hand->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->flipY = down;
}
} // namespace

void UINewbieHelp::Awake() {
    helpHand = ChildNamed(gameObject(), "help_hand");
    helpHandSpineClick = ChildNamed(gameObject(), "Help_hand_spine_click");
    if (!mask) {
        engine::Image* img = GetComponent<engine::Image>();
        // An image on the overlay itself comes first, then one under a child named "Mask".
        if (!img)
            if (GameObject* m = ChildNamed(gameObject(), "Mask")) img = m->GetComponentInChildren<engine::Image>(true);
        mask = img;
    }
    if (!mask) engine::Log::Warning("UINewbieHelp: no darkening image (\"Mask\")");
    // Clear until Show fades it in.
    if (mask) mask->color = engine::Color{0, 0, 0, 0};
}

// Fills only the references still empty, so it can be called again at each step. The board comes
// first because the booster bar is looked up through it.
void UINewbieHelp::Take() {
    if (!board) board = Board::Instance ? Board::Instance.get() : engine::FindObjectOfType<Board>();
    if (!booster) {
        Board* b = board.get();
        booster = b && b->boosterUI ? b->boosterUI.get() : engine::FindObjectOfType<Booster>();
    }
    if (!levelLoader) levelLoader = LevelLoader::Instance.get();
}

void UINewbieHelp::Start() {
    Take();
    // Hidden once the references are taken; Show activates it again.
    gameObject()->SetActive(false);
}

// A second step exists when the level names a second picture.
bool UINewbieHelp::CheckMultiStep() {
    LevelLoader* level = levelLoader ? levelLoader.get() : LevelLoader::Instance.get();
    return level && level->helpImage2 && !level->helpImage2->empty();
}

void UINewbieHelp::Show() {
    Take();
    gameObject()->SetActive(true);
    LevelLoader* level = levelLoader.get();
    if (mask) {
        // Also stops a closing fade from HideAnim, whose end would deactivate the overlay that is
        // being shown.
        engine::DOKill(mask.get());
        mask->color = engine::Color{0, 0, 0, 0};
        engine::DOFade(mask.get(), kMaskAlpha, kFadeIn);
    }
    if (!level) {
        engine::Log::Warning("UINewbieHelp: no level model; the tutorial shows only its darkening");
        return;
    }
    // Made before the branch because both kinds of help place and fade it. MakePicture and both
    // branches use the level without a test and rely on the return above.
    MakePicture();
    if (!level->helpMagic || level->helpMagic->empty()) ShowBoardHelp();
    else ShowBoosterHelp();
}

void UINewbieHelp::MakePicture() {
    // a picture still shown (the overlay opened again) gives way to the new one
    if (GameObject* old = helpImage.get()) engine::Destroy(old);
    // Cleared here so that the early returns below leave no picture behind.
    helpImage.reset();
    LevelLoader* level = levelLoader.get();
    if (!level->helpImage || level->helpImage->empty()) return;
    const std::string& name = *level->helpImage;
    // Cuts the name at its first dot: "help_1.png" gives "help_1". A name without a dot is kept
    // whole.
    const std::string path = kHelpFolder + name.substr(0, name.find('.'));
    ResMgr::AssetRef asset;
    if (ResMgr* rm = ResMgr::GetInstance()) asset = rm->LoadAssetSync(path, engine::AssetType::Template);
    else asset = engine::Assets::Load(path, engine::AssetType::Template);
    GameObject* picture = asset ? engine::Instantiate(asset, transform()) : nullptr;
    if (!picture) {
        engine::Log::Warning("UINewbieHelp: no help picture \"", path, "\"");
        return;
    }
    // Scales the prefab's own size rather than replacing it, and leaves z alone.
    const Vector3 s = picture->transform()->localScale();
    picture->transform()->SetLocalScale({s.x * kPictureScale, s.y * kPictureScale, s.z});
    Util::SetLayerRecursively(picture, LayerOf("UI2"));
    helpImage = picture;
}

// Starts from whatever alpha each part has now. A running fade on the same part is stopped first,
// or the two would fight over it.
void UINewbieHelp::FadePicture(float to, float duration) {
    GameObject* picture = helpImage.get();
    if (!picture) return;
    for (engine::SpriteRenderer* r : picture->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        engine::DOKill(r);
        engine::DOFade(r, to, duration);
    }
    for (engine::Text* t : picture->GetComponentsInChildren<engine::Text>(true)) {
        engine::DOKill(t);
        engine::DOFade(t, to, duration);
    }
}

// Takes the highest cell of row 0. The start value doubles as a marker: if it is still there, no
// cell was found and the height is worked out from the board's layout.
float UINewbieHelp::TopRowHeight() const {
    Board* b = board.get();
    if (!b) return 0;
    float top = -std::numeric_limits<float>::max();
    for (auto& ref : b->nodes)
        if (ref && ref->i == 0) top = std::max(top, ref->transform()->position().y);
    if (top == -std::numeric_limits<float>::max()) top = b->transform()->TransformPoint(b->NodeLocalPosition(0, 0)).y;
    return top;
}

float UINewbieHelp::PictureRest(float top, bool anyCell) const {
    Board* b = board.get();
    GameObject* picture = helpImage.get();
    auto* card = picture ? picture->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!b || !card || !card->sprite) return top + 5;
    // A picture over the board's top row would hide it (a lifted cell below it stays in view, the
    // rows above it do not): it rests with its lower edge above the board's frame.
    const float halfHeight = card->sprite->bounds().y * std::abs(picture->transform()->lossyScale().y) / 2;
    // From the centre of the top row up to its edge: a row at 3 with cells of size 1 at scale 1
    // gives 3.5.
    const float boardTop = TopRowHeight() + b->nodeSize * std::abs(b->transform()->lossyScale().y) / 2;
    const float lowest = boardTop + kPictureAboveBoard + halfHeight;
    // Normally 5 above the highest lit cell, but no lower than what clears the board. With no lit
    // cell, top holds just its starting value and is left out.
    return anyCell ? std::max(top + 5, lowest) : lowest;
}

// helpScreen runs parallel to the board's nodes, and an entry above 0 marks a cell to light. The
// loop stops at the shorter of the two lists.
void UINewbieHelp::ShowBoardHelp() {
    LevelLoader* level = levelLoader.get();
    Board* b = board.get();
    bool any = false;
    float top = -std::numeric_limits<float>::max();
    if (b)
        for (size_t i = 0; i < level->helpScreen.size() && i < b->nodes.size(); ++i) {
            Node* cell = b->nodes[i].get();
            if (level->helpScreen[i] <= 0 || !cell) continue;
            GameObject* g = cell->gameObject();
            // The list may still hold entries, so a cell already in it is not added twice.
            if (std::none_of(hightlightGoList.begin(), hightlightGoList.end(), [g](auto& r) { return r.get() == g; }))
                hightlightGoList.emplace_back(g);
            top = std::max(top, cell->transform()->position().y);
            any = true;
        }
    if (GameObject* picture = helpImage.get()) {
        const float rest = PictureRest(top, any);
        // Starts 2 above its resting place and comes down while it fades in.
        picture->transform()->SetPosition({0, rest + 2, 0});
        // FadePicture starts from the present alpha, so the parts are made transparent first.
        // Sprites are set to white, while texts keep their colour and lose only alpha.
        for (engine::SpriteRenderer* r : picture->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->color = engine::Color{1, 1, 1, 0};
        for (engine::Text* t : picture->GetComponentsInChildren<engine::Text>(true)) t->color.a = 0;
        FadePicture(1, kFadeIn);
        engine::DOMove(picture->transform(), {0, rest, 0}, kFadeIn);
    }
    for (auto& ref : hightlightGoList)
        if (GameObject* g = ref.get()) LiftCell(g, true);

    // Two or more points show a swap between the first two, and a single point shows a tap. With
    // no points the hands are left as they are.
    const auto& points = level->helpPointsList;
    // Gives null without a board, so the gesture is skipped.
    auto cellAt = [&](const CellPos& p) -> Node* { return b ? b->GetNode(p.x, p.y) : nullptr; };
    // Has to come before the hand is placed, as an endless move from an earlier step would drag it
    // away again.
    KillHandTweens();
    if (points.size() >= 2) {
        if (helpHand) helpHand->SetActive(true);
        if (helpHandSpineClick) helpHandSpineClick->SetActive(false);
        Node* a = cellAt(points[0]);
        Node* from = cellAt(points[1]);
        PointDown(helpHand.get(), false);
        if (helpHand && a && from) {
            // the swap gesture from the second point onto the first, over and over
            const Vector3 start = from->transform()->position(), end = a->transform()->position();
            // x and y come from the cell, while z stays the hand's own, so its depth does not
            // change.
            helpHand->transform()->SetPosition({start.x, start.y, helpHand->transform()->position().z});
            engine::DOMove(helpHand->transform(), {end.x, end.y, helpHand->transform()->position().z}, 1.0f)
                ->SetLoops(-1, engine::LoopType::Restart);
        }
    } else if (points.size() == 1) {
        if (helpHand) helpHand->SetActive(false);
        if (helpHandSpineClick) {
            helpHandSpineClick->SetActive(true);
            if (Node* c = cellAt(points[0])) PlaceHandOn(c->gameObject(), helpHandSpineClick.get());
        }
    }
}

// Turns the hand upright first, because booster help may have left it flipped to point down.
void UINewbieHelp::PlaceHandOn(GameObject* cell, GameObject* hand) {
    if (!cell || !hand) return;
    PointDown(hand, false);
    const Vector3 p = cell->transform()->position();
    hand->transform()->SetPosition({p.x, p.y, hand->transform()->position().z});
}

void UINewbieHelp::KillHandTweens() {
    if (helpHand) {
        engine::DOKill(helpHand->transform());
        if (auto* r = helpHand->GetComponentInChildren<engine::SpriteRenderer>(true)) {
            engine::DOKill(r);
            // The pulse of booster help can be stopped at any alpha, so the hand is made opaque
            // again.
            r->color.a = 1;
        }
    }
    if (helpHandSpineClick) engine::DOKill(helpHandSpineClick->transform());
}

// An unknown kind gives null. Without a booster reference the bar is searched for by name.
GameObject* UINewbieHelp::BoosterButton(const std::string& magic) const {
    const char* name = magic == "hammer" ? "BoosterSingle" : magic == "bomb" ? "BoosterBomb" : magic == "same" ? "BoosterSame" : nullptr;
    if (!name) return nullptr;
    GameObject* bar = booster ? booster->gameObject() : GameObject::Find("Booster");
    return ChildNamed(bar, name);
}

void UINewbieHelp::ShowBoosterHelp() {
    LevelLoader* level = levelLoader.get();
    // Show comes here only when helpMagic is set and not empty, so it is read without a test.
    const std::string& magic = *level->helpMagic;
    KillHandTweens();
    // Makes the hand pulse: 0.75 seconds out and 0.75 back, endlessly. It follows KillHandTweens,
    // which would otherwise stop it.
    if (helpHand)
        if (auto* r = helpHand->GetComponentInChildren<engine::SpriteRenderer>(true))
            engine::DOFade(r, 0, 0.75f)->SetEase(engine::Ease::InOutBack)->SetLoops(-1, engine::LoopType::Yoyo);
    if (booster) booster->inHelp = true;

    GameObject* button = BoosterButton(magic);
    if (!button) engine::Log::Warning("UINewbieHelp: no booster button for \"", magic, "\"");
    else if (std::none_of(hightlightGoList.begin(), hightlightGoList.end(), [button](auto& r) { return r.get() == button; }))
        hightlightGoList.emplace_back(button);
    // One booster of the tutorial's kind to use, when the player has none.
    if (GameDataManager* data = GameDataManager::Instance.get()) {
        if (magic == "hammer" && data->SingleBoosterCount() < 1) data->SetSingleBoosterCount(data->SingleBoosterCount() + 1);
        else if (magic == "bomb" && data->BombBoosterCount() < 1) data->SetBombBoosterCount(data->BombBoosterCount() + 1);
        else if (magic == "same" && data->SameBoosterCount() < 1) data->SetSameBoosterCount(data->SameBoosterCount() + 1);
    }
    // Sent after the gift so that listeners read the new count.
    Messenger::Broadcast(MessageEvents::UI_Refresh);

    // The bars are overlay canvases drawn over every world sprite: a hand on the button's centre
    // would be hidden under the bar, so it points down at the button's top edge from above.
    if (!hightlightGoList.empty() && helpHand)
        if (GameObject* first = hightlightGoList.front().get()) {
            const Vector3 c = WorldTopCentreOf(first);
            helpHand->transform()->SetPosition({c.x, c.y, helpHand->transform()->position().z});
            PointDown(helpHand.get(), true);
        }
    for (auto& ref : hightlightGoList)
        if (GameObject* g = ref.get()) LiftButton(g);

    if (GameObject* picture = helpImage.get()) {
        // The place given by the prefab is the resting place here; the picture drops 2 onto it,
        // without the board clearance of PictureRest.
        const Vector3 p = picture->transform()->position();
        picture->transform()->SetPosition({p.x, p.y + 2, p.z});
        for (engine::SpriteRenderer* r : picture->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->color = engine::Color{1, 1, 1, 0};
        for (engine::Text* t : picture->GetComponentsInChildren<engine::Text>(true)) t->color.a = 0;
        FadePicture(1, kFadeIn);
        engine::DOMove(picture->transform(), p, kFadeIn);
    }
}

void UINewbieHelp::LiftCell(GameObject* cell, bool withParticles) {
    if (!cell) return;
    // Lifting a cell twice would record its raised state as the original one, so a cell already
    // lifted is skipped.
    if (std::any_of(liftedCells_.begin(), liftedCells_.end(), [cell](auto& r) { return r.get() == cell; })) return;
    liftedCells_.emplace_back(cell);
    const int ui = LayerOf("UI");
    ForTree(cell, [&](GameObject* g) {
        // The old layer is recorded before the change, for inactive objects as well, so that
        // LowerCells can put it back.
        moved_.push_back({engine::Ref<GameObject>(g), g->layer()});
        g->SetLayer(ui);
    });
    auto raise = [this](engine::Renderer* r) {
        if (std::any_of(raised_.begin(), raised_.end(), [r](auto& x) { return x.renderer.get() == r; })) return;
        raised_.push_back({engine::Ref<engine::Renderer>(r), r->sortingLayerName, r->sortingOrder});
        r->sortingLayerName = "UI";
        // Adds to the order instead of fixing it, so the parts of a cell keep their order among
        // themselves.
        r->sortingOrder += kLift;
    };
    for (engine::SpriteRenderer* r : cell->GetComponentsInChildren<engine::SpriteRenderer>())
        if (!OnTile(r)) raise(r);
    for (engine::MeshRenderer* r : cell->GetComponentsInChildren<engine::MeshRenderer>()) raise(r);
    // Comes after the move to "UI", so these objects end on "FX" although their earlier layer
    // stays in moved_.
    if (withParticles) {
        const int fx = LayerOf("FX");
        for (engine::ParticleSystem* ps : cell->GetComponentsInChildren<engine::ParticleSystem>()) ps->gameObject()->SetLayer(fx);
    }
}

void UINewbieHelp::LowerCells() {
    // Back exactly what was raised, where nothing else changed it since.
    for (auto it = raised_.rbegin(); it != raised_.rend(); ++it) {
        engine::Renderer* r = it->renderer.get();
        if (!r) continue;
        // A part raised from 5 to 5 + kLift goes back to 5. If its order was set to something else
        // meanwhile, that value stays. The layer name is tested separately.
        if (r->sortingOrder == it->order + kLift) r->sortingOrder = it->order;
        if (r->sortingLayerName == "UI") r->sortingLayerName = it->layer;
    }
    const int ui = LayerOf("UI");
    // Runs backwards so that an object recorded twice ends on its first, original layer. Objects
    // that have gone, or that have since left "UI", are skipped.
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it)
        if (GameObject* g = it->object.get(); g && g->layer() == ui) g->SetLayer(it->layer);
    const int fx = LayerOf("FX");
    // Particles under a lifted cell end on "FX" whatever layer was recorded for them, including
    // those lifted without withParticles.
    for (auto& ref : liftedCells_)
        if (GameObject* g = ref.get())
            for (engine::ParticleSystem* ps : g->GetComponentsInChildren<engine::ParticleSystem>()) ps->gameObject()->SetLayer(fx);
    // Without emptying the lists, LiftCell would take the same cells for lifted and skip them next
    // time.
    raised_.clear();
    moved_.clear();
    liftedCells_.clear();
}

void UINewbieHelp::LiftButton(GameObject* button) {
    const engine::Canvas* own = button->GetComponent<engine::Canvas>();
    const int m = own ? own->sortingOrder : 0;
    // One shift serves the whole button: its own canvas lands on kButtonOrder and the others keep
    // their distance. Orders 3 and 5 become kButtonOrder and kButtonOrder + 2. A button without a
    // canvas counts as 0.
    magicSortOrderAdd = kButtonOrder - m;
    for (engine::Canvas* c : button->GetComponentsInChildren<engine::Canvas>(true)) {
        c->sortingOrder += magicSortOrderAdd;
        // The shift is stored with each canvas because magicSortOrderAdd is overwritten by the
        // next button.
        raisedCanvases_.push_back({engine::Ref<engine::Canvas>(c), magicSortOrderAdd});
    }
    auto* item = button->GetComponent<UIBoosterItemView>();
    GameObject* effect = item ? item->effect.get() : nullptr;
    if (!effect) return;
    // shown for a moment so that its particles are found
    const bool was = effect->activeSelf();
    effect->SetActive(true);
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->sortingOrder += magicSortOrderAdd;
        raisedParticles_.push_back({engine::Ref<engine::ParticleSystem>(ps), magicSortOrderAdd});
    }
    effect->SetActive(was);
}

// Subtracts the stored shift instead of restoring an old order, so changes made meanwhile survive.
// The lists are emptied, which makes a second call harmless: NextHelpStep and HideAnim both call
// this.
void UINewbieHelp::LowerButtons() {
    for (auto& rc : raisedCanvases_)
        if (engine::Canvas* c = rc.canvas.get()) c->sortingOrder -= rc.add;
    for (auto& rp : raisedParticles_)
        if (engine::ParticleSystem* ps = rp.particles.get()) ps->sortingOrder -= rp.add;
    raisedCanvases_.clear();
    raisedParticles_.clear();
}

// The second half of a booster tutorial: the button goes back under the darkening and the target
// cell is lifted in its place.
void UINewbieHelp::NextHelpStep() {
    clickedMagic = true;
    if (GameObject* picture = helpImage.get()) {
        FadePicture(0, 0.3f);
        // Destroyed after 0.5 seconds, which leaves the 0.3 second fade time to finish.
        engine::Destroy(picture, 0.5f);
    }
    LowerButtons();
    Take();
    LevelLoader* level = levelLoader.get();
    Board* b = board.get();
    hightlightGoList.clear();
    Node* c = level && b ? b->GetNode(level->helpMagicPoint.x, level->helpMagicPoint.y) : nullptr;
    if (!c) {
        engine::Log::Warning("UINewbieHelp: the booster tutorial's cell is not on the board");
        return;
    }
    hightlightGoList.emplace_back(c->gameObject());
    LiftCell(c->gameObject(), false);
    // Also turns the hand upright again. Its pulse goes on, since the tweens are not stopped here.
    PlaceHandOn(c->gameObject(), helpHand.get());
}

void UINewbieHelp::Close(bool isDiactiveObject) { HideAnim(isDiactiveObject); }

void UINewbieHelp::HideAnim(bool isDiactiveObject) {
    // A copy, so that the end of the fade destroys this picture and not one a later Show may have
    // put into helpImage.
    engine::Ref<GameObject> picture = helpImage;
    if (GameObject* p = picture.get()) {
        const Vector3 at = p->transform()->position();
        engine::DOKill(p->transform());
        engine::DOMove(p->transform(), {at.x, at.y + 2, at.z}, 0.5f);
        FadePicture(0, 0.5f);
    }
    LowerCells();
    // a booster tutorial closed before its booster was chosen
    LowerButtons();
    // Empties the list in the level model itself, so these points are gone for a later Show unless
    // setNextStep2 fills in new ones.
    if (LevelLoader* level = levelLoader.get(); level && !level->helpPointsList.empty()) level->helpPointsList.clear();
    KillHandTweens();
    if (helpHand) helpHand->SetActive(false);
    if (helpHandSpineClick) helpHandSpineClick->SetActive(false);
    engine::Ref<UINewbieHelp> self(this);
    // The picture is destroyed even if the overlay has gone by then; the rest needs the overlay.
    // The board's Hint comes last, once the tutorial is out of the way.
    auto done = [self, picture, isDiactiveObject] {
        if (GameObject* p = picture.get()) engine::Destroy(p);
        if (!self) return;
        if (isDiactiveObject) self->gameObject()->SetActive(false);
        if (Board* b = self->board.get()) b->Hint();
    };
    // With no darkening to fade, the ending runs at once, which cuts the picture's fade short.
    if (!mask) {
        done();
        return;
    }
    engine::DOKill(mask.get());
    // If Show comes before this fade ends, it stops the fade and done does not run; MakePicture
    // then removes the old picture.
    engine::DOFade(mask.get(), 0, kFadeOut)->OnComplete(done);
}

void UINewbieHelp::setNextStep2() { StartCoroutine(IEShowDelay()); }

// Shows the second step about a second after the call, in two waits of half a second. The data
// changes between them, so what still runs during the first wait sees the first step's values.
engine::Routine UINewbieHelp::IEShowDelay() {
    hightlightGoList.clear();
    co_await engine::WaitForSeconds(0.5f);
    ++iStepIndex;
    if (LevelLoader* level = levelLoader.get()) {
        // Overwrites the first step in the level model, so it cannot be shown again from there.
        // helpMagic is not touched, so Show picks the same kind of help as before.
        level->helpImage = level->helpImage2;
        level->helpScreen = level->helpScreen2;
        level->helpPointsList = std::vector<CellPos>(level->helpPointsList2);
    }
    co_await engine::WaitForSeconds(0.5f);
    Show();
}

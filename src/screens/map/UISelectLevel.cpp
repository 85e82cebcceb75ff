/*
 * Runs the level map, which has two views: a strip of world cards and, inside a world, a strip of
 * pages with level buttons. Awake builds the cards and shows the world view; Start switches to the
 * page view if the player record holds a remembered place. Clicking a card builds or relabels the
 * level buttons, and swipes move either strip by one step. The current world and page indexes are
 * shared by nearly everything here, so they must be set before buttons, dots or markers are worked
 * out. inDrag blocks clicks on a world and further swipes while a strip is moving.
 */
#include "screens/map/UISelectLevel.h"

#include "screens/panels/UIGiftboxTip.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/scenes/Transition.h"
#include "foundation/ui/BaseUIPanel.h"
#include "foundation/ui/EXButton.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UITemplates.h"
#include "foundation/ui/UUIEventListener.h"
#include "foundation/util/Yielders.h"
#include "services/ads/AdmobManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {
GameDataManager* Data() { return GameDataManager::Instance.get(); }

// Null if the transform is not a RectTransform.
engine::RectTransform* RectOf(Transform* t) { return dynamic_cast<engine::RectTransform*>(t); }

// Accepts a text only if all of it is a number: "12" gives 12, while "12a" and an empty text give
// nothing. The limit of one million either way keeps the cast to int within range.
std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

// Null if the template cannot be loaded; the loops that build cards and buttons stop at that
// point.
GameObject* FromTemplate(const std::string& path, Transform* parent) {
    auto tpl = uitemplates::Load(path, "UISelectLevel");
    return tpl ? tpl->Instantiate(parent) : nullptr;
}
} // namespace

// --- settings ---

void UISelectLevel::Configure(const nlohmann::json& s) {
    // A key that is absent or not a string gives null silently, as the part is optional. Only a
    // path that leads nowhere is logged.
    auto object = [&](const char* key) -> GameObject* {
        if (!s.contains(key) || !s[key].is_string()) return nullptr;
        GameObject* g = engine::ResolveObjectPath(gameObject(), s[key].get<std::string>());
        if (!g) engine::Log::Error("UISelectLevel: no object at \"", s[key].get<std::string>(), "\" (", key, ")");
        return g;
    };
    // Keeps the order of the settings, because the lists are later read by world index.
    auto sprites = [&](const char* key) {
        std::vector<std::shared_ptr<engine::Sprite>> out;
        if (s.contains(key) && s[key].is_array())
            for (auto& p : s[key]) out.push_back(engine::Sprite::Load(p.get<std::string>()));
        return out;
    };
    levelGroupGo = Ref<GameObject>(object("levelGroupGo"));
    smallLevelGroupGo = Ref<GameObject>(object("smallLevelGroupGo"));
    if (GameObject* g = object("levelGroupContent")) levelGroupContent = Ref<engine::RectTransform>(g->UseTransform<engine::RectTransform>());
    if (GameObject* g = object("smallLevelGroupContent"))
        smallLevelGroupContent = Ref<engine::RectTransform>(g->UseTransform<engine::RectTransform>());
    if (GameObject* g = object("bigLevelDotContainer")) bigLevelDotContainer = Ref<Transform>(g->transform());
    objImgActiveDotlevelGroup = Ref<GameObject>(object("objImgActiveDotlevelGroup"));
    objImgActiveDotSmallLevel = Ref<GameObject>(object("objImgActiveDotSmallLevel"));
    objMaskLimit = Ref<GameObject>(object("objMaskLimit"));
    if (GameObject* g = object("txtCointCount")) txtCointCount = Ref<engine::Text>(g->GetComponent<engine::Text>());
    // Cleared first, so that configuring twice does not double the dots.
    smallLevelGroupDots.clear();
    if (s.contains("smallLevelGroupDots") && s["smallLevelGroupDots"].is_array())
        for (auto& p : s["smallLevelGroupDots"]) {
            GameObject* g = engine::ResolveObjectPath(gameObject(), p.get<std::string>());
            // A path that does not resolve still takes a place as an empty reference. Dropping it
            // would shift later dots, and dot k has to stand for page k.
            smallLevelGroupDots.emplace_back(g ? g->GetComponent<engine::Image>() : nullptr);
        }
    bigLevelPrefab = s.value("bigLevelPrefab", bigLevelPrefab);
    levelDotGoTemplate = s.value("levelDotGoTemplate", levelDotGoTemplate);
    uiLevelItemPrefabNew = s.value("uiLevelItemPrefabNew", uiLevelItemPrefabNew);
    groupNames = sprites("groupNames");
    groupImages = sprites("groupImages");
    bigLevelInfos.clear();
    if (s.contains("bigLevelInfos") && s["bigLevelInfos"].is_array())
        for (auto& i : s["bigLevelInfos"]) bigLevelInfos.push_back({i.value("Name", std::string()), i.value("SpineSkinName", std::string())});
    bigLevelContentPositionInterval = s.value("bigLevelContentPositionInterval", bigLevelContentPositionInterval);
    smallLevelContentPositionInterval = s.value("smallLevelContentPositionInterval", smallLevelContentPositionInterval);
}

// --- indexes and positions ---

void UISelectLevel::SetCurLevelGroupIndex(int value) {
    // The index, the saved preference and the visible card change together, so code here should go
    // through this setter rather than write the field.
    curLevelGroupIndex_ = value;
    engine::Prefs::SetInt("CurLevelGroupIndex", value);
    ShowOnly(levelGroupContent.get(), value);
}

// Does the same for pages. It leaves just the new page active, so a swipe has to call ShowOnly
// again to bring back the page it is leaving.
void UISelectLevel::SetCurSmallGroupIndex(int value) {
    curSmallGroupIndex_ = value;
    engine::Prefs::SetInt("CurSmallGroupIndex", value);
    ShowOnly(smallLevelGroupContent.get(), value);
}

void UISelectLevel::ShowOnly(engine::RectTransform* strip, int current, int leaving) {
    // Ten worlds of twelve pages: only the card or page in view is kept active (and, while a
    // swipe moves the strip, the one it leaves), so a frame draws one, not all of them.
    if (!strip) return;
    // With current 2 and leaving 1, children 1 and 2 are active. An index that matches no child
    // hides nothing by itself but shows nothing either.
    for (int k = 0; k < strip->childCount(); ++k) strip->GetChild(k)->gameObject()->SetActive(k == current || k == leaving);
}

engine::Vector3 UISelectLevel::SmallLevelGroupContentLocalPosition() const {
    return smallLevelGroupContent ? smallLevelGroupContent->localPosition() : engine::Vector3{};
}

engine::Vector3 UISelectLevel::BigLevelGroupContentLocalPosition() const {
    return levelGroupContent ? levelGroupContent->localPosition() : engine::Vector3{};
}

// Counts all page objects in the strip, hidden ones and those without levels included.
int UISelectLevel::PageCount() const { return smallLevelGroupContent ? smallLevelGroupContent->childCount() : 0; }

bool UISelectLevel::pageViewShown() const { return smallLevelGroupGo && smallLevelGroupGo->activeSelf(); }

int UISelectLevel::TotalLevels() const { return Data() ? Data()->totalLevelNum : 0; }

// With 700 levels in all, world 0 has 300, world 2 has 100, and world 3 has 0 rather than -200.
int UISelectLevel::LevelsInWorld(int world) const {
    int left = TotalLevels() - LEVEL_ON_WORLD * world;
    return std::max(0, std::min(LEVEL_ON_WORLD, left));
}

// Not a plain getter: it also makes the level's world the current one. Level 300 gives world 0 and
// level 301 world 1, whose position is one interval to the left of the start.
engine::Vector3 UISelectLevel::GetBigLevelContentPos(int levelNum) {
    int w = (levelNum - 1) / LEVEL_ON_WORLD;
    SetCurLevelGroupIndex(w);
    engine::Vector3 base = Data() ? Data()->bigLevelGroupContentInitialPosition : engine::Vector3{};
    return {base.x - bigLevelContentPositionInterval * static_cast<float>(w), base.y, base.z};
}

// Also makes the level's page the current one. For level 326, 325 % 300 is 25, and 25 / 25 gives
// page 1 of its world.
engine::Vector3 UISelectLevel::GetSmallLevelContentPos(int levelNum) {
    int p = ((levelNum - 1) % LEVEL_ON_WORLD) / LEVEL_ON_PAGE;
    SetCurSmallGroupIndex(p);
    engine::Vector3 base = Data() ? Data()->smallLevelGroupContentInitialPosition : engine::Vector3{};
    return {base.x - smallLevelContentPositionInterval * static_cast<float>(p), base.y, base.z};
}

// Goes back to the first page. The position is also kept as the origin, since OnLevelGroupClick
// places the strip from there when the world is opened.
void UISelectLevel::SetInitialPositionSmallLevelGroup() {
    SetCurSmallGroupIndex(0);
    engine::Vector3 base = Data() ? Data()->smallLevelGroupContentInitialPosition : engine::Vector3{};
    if (smallLevelGroupContent) smallLevelGroupContent->SetAnchoredPosition({base.x, base.y});
    smallLevelContentOriginPosition = base;
}

// --- set-up ---

void UISelectLevel::Awake() {
    if (GameObject* crack = engine::ResolveObjectPath(gameObject(), "CrackLevelUI")) {
        // A developer tool: only where the app settings allow it.
        crack->SetActive(ConfigureGame::DeveloperPanelEnabled());
        inputField = Ref<engine::InputField>(crack->GetComponent<engine::InputField>());
        // The listeners are attached even if the tool is hidden, so OnBtnGoClick tests the setting
        // again.
        if (inputField) inputField->onValueChanged.AddListener([this](std::string t) { OnChange(t); });
        if (GameObject* go = engine::ResolveObjectPath(crack, "Button")) btnGo = Ref<engine::Button>(go->GetComponent<engine::Button>());
        if (btnGo) btnGo->onClick.AddListener([this] { OnBtnGoClick(); });
    }
    if (GameObject* ret = GameObject::Find("CanvasUI2/PanelTop/ButtonReturn")) {
        btnReturn = Ref<engine::Button>(ret->GetComponent<engine::Button>());
        if (btnReturn) btnReturn->onClick.AddListener([this] { OnBtnReturn(); });
    }
    SetupLevelGroup();
    if (AdmobManager::Instance) AdmobManager::Instance->firebase_AnalyticHitScreen();
}

// Builds the world view in a fixed order: cards first, then the dots and the card hooks that
// depend on them, and last the locks, the visible card and the marker.
void UISelectLevel::SetupLevelGroup() {
    GameDataManager* data = Data();
    // The saved number decides which world the map opens on; a player with no saved number starts
    // from level 1.
    if (data) data->SetLastPlayedLevelNumber(engine::Prefs::GetInt("lastPlayedLevelNumber", 1));
    int last = data ? data->lastPlayedLevelNumber() : 1;
    if (levelGroupGo) levelGroupGo->SetActive(true);
    if (smallLevelGroupGo) smallLevelGroupGo->SetActive(false);
    engine::Vector3 worldPos = GetBigLevelContentPos(last);
    if (levelGroupContent) levelGroupContent->SetAnchoredPosition({worldPos.x, worldPos.y});

    // Rounded up so that a part-filled world gets a card: 700 / 300 gives 3. The division is done
    // in double, as an integer one would drop the remainder first.
    bigLevelNum = static_cast<int>(std::ceil(static_cast<double>(TotalLevels()) / LEVEL_ON_WORLD));
    for (int i = 0; i < bigLevelNum && levelGroupContent; ++i) {
        GameObject* card = FromTemplate(bigLevelPrefab, levelGroupContent.get());
        // After a failure there are fewer cards than bigLevelNum. SetWorldLock checks the list's
        // size for that reason.
        if (!card) break;
        // The strip holds the cards side by side, one interval apart.
        if (auto* rt = RectOf(card->transform())) rt->SetAnchoredPosition({bigLevelContentPositionInterval * static_cast<float>(i), 0});
        if (Transform* title = card->transform()->Find("Level_Title_Text"))
            if (auto* text = title->GetComponent<engine::Text>(); text && !bigLevelInfos.empty())
                text->text = bigLevelInfos[static_cast<size_t>(i) < bigLevelInfos.size() ? static_cast<size_t>(i) : 0].Name;
        if (Transform* name = card->transform()->Find("Level_Title_Text (1)"))
            if (auto* image = name->GetComponent<engine::Image>(); image && static_cast<size_t>(i) < groupNames.size())
                image->sprite = groupNames[static_cast<size_t>(i)];
        listBigLevelGameObjects.emplace_back(card);
        if (bigLevelDotContainer) FromTemplate(levelDotGoTemplate, bigLevelDotContainer.get());
    }

    levelGroupDots.clear();
    // Read only after the loop above, so that dots it has just added under this object are
    // counted. The k-th image found stands for world k.
    if (GameObject* dots = engine::ResolveObjectPath(gameObject(), "LevelGroup/Dots"))
        for (auto& child : dots->children())
            if (auto* image = child->GetComponent<engine::Image>()) levelGroupDots.emplace_back(image);

    if (levelGroupContent) {
        // Takes the child index as the world index, so the strip's children must stay in world
        // order.
        for (int k = 0; k < levelGroupContent->childCount(); ++k) {
            GameObject* card = levelGroupContent->GetChild(k)->gameObject();
            UUIEventListener::Get(card)->OnDragEvent.AddListener(
                [this](GameObject* g, engine::PointerEventData& d) { OnLevelGroupDrag(g, d); });
            Transform* group = card->transform()->Find("ImageGroup");
            if (!group) continue;
            // The picture button gets the drag as well as the card, so that a swipe beginning on
            // the button also moves the strip.
            if (auto* ex = group->GetComponent<EXButton>())
                ex->DragCallback = [this](GameObject* g, engine::PointerEventData& d) { OnLevelGroupDrag(g, d); };
            // No world is passed along: the click acts on the current index, which is that of the
            // card in view.
            if (auto* b = group->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnLevelGroupClick(); });
            if (auto* image = group->GetComponent<engine::Image>(); image && static_cast<size_t>(k) < groupImages.size())
                image->sprite = groupImages[static_cast<size_t>(k)];
        }
    }
    // Every card shows at once whether its world is open: a world above the progress is locked
    // from the start, not only once a swipe has reached it.
    for (int i = 0; i < bigLevelNum; ++i) SetWorldLock(i);
    // Repeated here because the call made through GetBigLevelContentPos came before the cards were
    // built.
    ShowOnly(levelGroupContent.get(), CurLevelGroupIndex());
    ShowOnly(smallLevelGroupContent.get(), CurSmallGroupIndex());
    PlaceWorldMarker();
}

void UISelectLevel::Start() {
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMMenu();
    // Needs the cards and dots made in Awake.
    UpdateMapUI();
    if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner(false);
}

void UISelectLevel::OnDestroy() {
    // Removes the listener only if UpdateMapUI added it.
    if (!refreshSubscribed_) return;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<UISelectLevel>(this, &UISelectLevel::RefreshView));
    refreshSubscribed_ = false;
}

// Escape closes the level panel if it exists; it does not leave the map.
void UISelectLevel::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !UIManager::Instance) return;
    if (GameObject* panel = UIManager::Instance->GetPanel(UIType::LevelInfo))
        if (auto* base = panel->GetComponent<BaseUIPanel>()) base->OnClose();
}

// --- the views ---

void UISelectLevel::RefreshView() {
    if (txtCointCount && Data()) txtCointCount->text = std::to_string(Data()->CoinCount());
    // The buttons of the pages out of view are inactive, and those never shown have not started
    // listening: the map brings them up to date itself.
    for (auto& item : levelItems)
        if (item && !item->gameObject()->activeInHierarchy()) item->RefreshView();
}

void UISelectLevel::UpdateMapUI() {
    // One subscription per map, however often the map is redrawn.
    if (!refreshSubscribed_) {
        Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<UISelectLevel>(this, &UISelectLevel::RefreshView));
        refreshSubscribed_ = true;
    }
    // Done before the early return below, so the coin count is right even when the map stays in
    // the world view.
    RefreshView();
    GameDataManager* data = Data();
    // -1 in either index means there is no remembered place, and the world view set up in Awake
    // stays.
    if (!data || data->bigLevelGroupIndex() == -1 || data->smallLevelGroupIndex() == -1) return;
    SetCurLevelGroupIndex(data->bigLevelGroupIndex());
    SetCurSmallGroupIndex(data->smallLevelGroupIndex());
    if (levelGroupGo) levelGroupGo->SetActive(false);
    if (smallLevelGroupGo) smallLevelGroupGo->SetActive(true);
    // BuildLevelButtons appends to the list, so the old buttons have to go first.
    DestroyLevelButtons();
    int last = data->lastPlayedLevelNumber();
    // This call and the one for the page also select the world and page of the last played level.
    // They must come before the buttons are built, as those take their numbers from the current
    // world.
    engine::Vector3 w = GetBigLevelContentPos(last);
    if (levelGroupContent) levelGroupContent->SetAnchoredPosition({w.x, w.y});
    engine::Vector3 p = GetSmallLevelContentPos(last);
    if (smallLevelGroupContent) smallLevelGroupContent->SetAnchoredPosition({p.x, p.y});
    HookPageDrags();
    // Swipes that start on a button move the page too, as they do after a world click.
    BuildLevelButtons(true);
    PlaceWorldMarker();
    PlacePageMarker();
}

void UISelectLevel::HookPageDrags() {
    if (!smallLevelGroupContent) return;
    for (int k = 0; k < smallLevelGroupContent->childCount(); ++k) {
        GameObject* page = smallLevelGroupContent->GetChild(k)->gameObject();
        // One hook per page, however often the page view is set up.
        if (!hookedPages_.insert(page).second) continue;
        // Each call would add one more listener, and a page with two would handle the same drag
        // twice.
        UUIEventListener::Get(page)->OnDragEvent.AddListener(
            [this](GameObject* g, engine::PointerEventData& d) { OnSmallLevelGroupDrag(g, d); });
    }
}

void UISelectLevel::DestroyLevelButtons() {
    for (auto& item : levelItems)
        if (item) engine::Destroy(item->gameObject());
    // Emptied at once, so nothing here reaches a destroyed button and the list's size again tells
    // how many buttons exist.
    levelItems.clear();
}

// Fills the pages of the current world, hidden ones included. The buttons are added in rising
// level order, which OnLevelGroupClick relies on when it relabels them by position.
void UISelectLevel::BuildLevelButtons(bool forwardDrags) {
    if (!smallLevelGroupContent) return;
    int world = CurLevelGroupIndex();
    for (int k = 0; k < smallLevelGroupContent->childCount(); ++k) {
        Transform* page = smallLevelGroupContent->GetChild(k);
        int first = LEVEL_ON_PAGE * k + 1;
        for (int i = 0; i < LEVEL_ON_PAGE; ++i) {
            // In world 1, the first button of page 2 is 25 * 2 + 1 + 0 + 300 = level 351.
            int level = first + i + LEVEL_ON_WORLD * world;
            if (level > TotalLevels()) continue;
            GameObject* button = FromTemplate(uiLevelItemPrefabNew, page);
            if (!button) return;
            auto* item = button->GetComponent<UILevelItem2>();
            // A template without the component gets one here, so that every button built can be
            // numbered and listed.
            if (!item) item = button->AddComponent<UILevelItem2>();
            item->Set(level);
            levelItems.emplace_back(item);
            if (forwardDrags)
                if (auto* ex = button->GetComponent<EXButton>())
                    ex->DragCallback = [this](GameObject* g, engine::PointerEventData& d) { OnSmallLevelGroupDrag(g, d); };
        }
    }
    ShowPageDots();
}

void UISelectLevel::ShowPageDots() {
    // Pages past the last level of the world hold nothing: their dots stay hidden.
    int pages = (LevelsInWorld(CurLevelGroupIndex()) + LEVEL_ON_PAGE - 1) / LEVEL_ON_PAGE;
    // With 110 levels in the world, (110 + 24) / 25 gives 5 pages and so 5 dots. A world without
    // levels still shows one.
    for (size_t k = 0; k < smallLevelGroupDots.size(); ++k)
        if (smallLevelGroupDots[k]) smallLevelGroupDots[k]->gameObject()->SetActive(static_cast<int>(k) < std::max(pages, 1));
}

// Moves the marker into the current world's dot and stretches it to the dot's edges, so it follows
// the dot wherever the layout puts it. If that dot does not exist, the marker stays where it was.
void UISelectLevel::PlaceWorldMarker() {
    int w = CurLevelGroupIndex();
    if (!objImgActiveDotlevelGroup || w < 0 || static_cast<size_t>(w) >= levelGroupDots.size() || !levelGroupDots[static_cast<size_t>(w)])
        return;
    Transform* dot = levelGroupDots[static_cast<size_t>(w)]->transform();
    // The marker's old offsets do not fit its new parent, so the anchors and offsets are set again
    // below.
    objImgActiveDotlevelGroup->transform()->SetParent(dot, false);
    if (auto* rt = objImgActiveDotlevelGroup->UseTransform<engine::RectTransform>()) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsets({0, 0}, {0, 0});
    }
    objImgActiveDotlevelGroup->SetActive(true);
}

// Unlike the world marker, this one keeps its parent and copies the dot's placement.
void UISelectLevel::PlacePageMarker() {
    int p = CurSmallGroupIndex();
    if (!objImgActiveDotSmallLevel || p < 0 || static_cast<size_t>(p) >= smallLevelGroupDots.size() || !smallLevelGroupDots[static_cast<size_t>(p)])
        return;
    // The dots are placed by their layout group; settle it before reading a dot's place.
    engine::Canvas::ForceUpdateCanvases();
    auto* dot = smallLevelGroupDots[static_cast<size_t>(p)]->rectTransform();
    auto* marker = objImgActiveDotSmallLevel->UseTransform<engine::RectTransform>();
    if (!dot || !marker) return;
    // Anchors and pivot are copied before the position, because an anchored position is measured
    // from them; the same numbers with other anchors would land elsewhere.
    marker->SetAnchors(dot->anchorMin(), dot->anchorMax());
    marker->SetPivot(dot->pivot());
    marker->SetAnchoredPosition(dot->anchoredPosition());
}

// Shows the page view and chooses its first page, without making any buttons.
void UISelectLevel::SetupSmallLevelGroup() {
    if (levelGroupGo) levelGroupGo->SetActive(false);
    if (smallLevelGroupGo) smallLevelGroupGo->SetActive(true);
    int last = Data() ? Data()->lastPlayedLevelNumber() : 1;
    // The world of the last played level opens on that level's page: with level 326 last played,
    // world 1 opens on page 1. Other worlds open on page 0.
    if (CurLevelGroupIndex() == (last - 1) / LEVEL_ON_WORLD) {
        engine::Vector3 p = GetSmallLevelContentPos(last);
        if (smallLevelGroupContent) smallLevelGroupContent->SetAnchoredPosition({p.x, p.y});
        smallLevelContentOriginPosition = p;
    } else {
        SetInitialPositionSmallLevelGroup();
    }
    HookPageDrags();
}

void UISelectLevel::OnLevelGroupClick() {
    // Ignores a click that arrives while a swipe is still moving the strip, when the index already
    // names the next world.
    if (inDrag) return;
    int world = CurLevelGroupIndex();
    // Buttons are reused only if their number fits the new world: going from one full world of 300
    // to another relabels them, while going to one with 100 levels rebuilds them.
    if (m_bIsSetSmallLevelGroup && static_cast<int>(levelItems.size()) == LevelsInWorld(world)) {
        if (levelGroupGo) levelGroupGo->SetActive(false);
        if (smallLevelGroupGo) smallLevelGroupGo->SetActive(true);
        // The origin is the first page after a world swipe, or the place where the last page swipe
        // ended.
        if (smallLevelGroupContent) smallLevelGroupContent->SetAnchoredPosition({smallLevelContentOriginPosition.x, smallLevelContentOriginPosition.y});
        // Only relabelled: the buttons of the world opened before serve this one.
        for (size_t index = 1; index <= levelItems.size(); ++index)
            if (auto& item = levelItems[index - 1]) item->Set(LEVEL_ON_WORLD * world + static_cast<int>(index));
        ShowPageDots();
    } else {
        // First opening in this map, or a world with another number of levels: built afresh.
        m_bIsSetSmallLevelGroup = true;
        // Runs before the strip is placed, because it works out the origin used below.
        SetupSmallLevelGroup();
        DestroyLevelButtons();
        if (smallLevelGroupContent) smallLevelGroupContent->SetAnchoredPosition({smallLevelContentOriginPosition.x, smallLevelContentOriginPosition.y});
        BuildLevelButtons(true);
    }
    // Comes last in both branches, once the page index is settled and the dots in use are shown.
    PlacePageMarker();
}

// --- swipes ---

UISelectLevel::SwipeResult UISelectLevel::PageSwipeResult(float dx) const {
    // Small movements and events during a running swipe are dropped. A negative dx asks for the
    // next page, a positive one for the previous page.
    if (inDrag || std::fabs(dx) < kSwipeThreshold) return SwipeResult::Ignored;
    int page = CurSmallGroupIndex(), world = CurLevelGroupIndex();
    // The next page's first level is 300 world + 25 (page + 1) + 1: no such level, no swipe.
    if (dx < 0 && LEVEL_ON_PAGE * page + LEVEL_ON_WORLD * world + LEVEL_ON_PAGE + 1 > TotalLevels()) return SwipeResult::Ignored;
    if (dx >= 0 && page <= 0) return SwipeResult::Edge;
    // Pages do not run on into the next world. On page 11 of world 0 the next level would be 301,
    // so with 700 levels the test above lets the swipe through and it ends here as an edge.
    if (dx <= 0 && page >= PageCount() - 1) return SwipeResult::Edge;
    return SwipeResult::Moves;
}

// Gives the same three answers for the world strip. Locked worlds can be reached too; only opening
// them is barred, by SetWorldLock.
UISelectLevel::SwipeResult UISelectLevel::WorldSwipeResult(float dx) const {
    if (inDrag || std::fabs(dx) < kSwipeThreshold) return SwipeResult::Ignored;
    int world = CurLevelGroupIndex();
    if (dx <= 0 && world >= bigLevelNum - 1) return SwipeResult::Edge;
    if (dx >= 0 && world <= 0) return SwipeResult::Edge;
    return SwipeResult::Moves;
}

void UISelectLevel::ShowEdgeMarker(float scaleX) {
    if (!objMaskLimit) return;
    // The sign of scaleX mirrors the marker: 1 is used at the first page or world, -1 at the last.
    objMaskLimit->transform()->SetLocalScale({scaleX, 1, 1});
    objMaskLimit->SetActive(true);
}

void UISelectLevel::OnSmallLevelGroupDrag(GameObject*, engine::PointerEventData& eventData) {
    float dx = eventData.delta.x;
    switch (PageSwipeResult(dx)) {
    case SwipeResult::Ignored: return;
    case SwipeResult::Edge: ShowEdgeMarker(dx >= 0 && CurSmallGroupIndex() <= 0 ? 1.0f : -1.0f); return;
    case SwipeResult::Moves: break;
    }
    if (!smallLevelGroupContent) return;
    // Set before the tween starts and cleared when it completes. One finger movement can send many
    // drag events, and without this each would turn another page.
    inDrag = true;
    float step = dx < 0 ? -kSwipeMove : kSwipeMove;
    const int leaving = CurSmallGroupIndex();
    SetCurSmallGroupIndex(leaving + (dx < 0 ? 1 : -1));
    // The setter has just hidden the page being left. Both must be visible while the strip moves,
    // so they are shown together here.
    ShowOnly(smallLevelGroupContent.get(), CurSmallGroupIndex(), leaving);
    // The tween may finish after the map is gone; the reference is tested in the callback, where a
    // bare pointer could not be.
    Ref<UISelectLevel> self(this);
    engine::DOLocalMoveX(smallLevelGroupContent.get(), smallLevelGroupContent->localPosition().x + step, kSwipeTime)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            if (!self) return;
            self->inDrag = false;
            // Hides the page that was left, now that it is out of view.
            ShowOnly(self->smallLevelGroupContent.get(), self->CurSmallGroupIndex());
            self->PlacePageMarker();
            if (self->smallLevelGroupContent) {
                engine::Vector2 a = self->smallLevelGroupContent->anchoredPosition();
                // Remembers where the strip stopped, so that reopening the same world returns to
                // this page.
                self->smallLevelContentOriginPosition = {a.x, a.y, 0};
            }
        });
}

// Sets the lock picture and the button together. A missing card is skipped, which covers worlds
// whose card could not be built.
void UISelectLevel::SetWorldLock(int world) {
    if (world < 0 || static_cast<size_t>(world) >= listBigLevelGameObjects.size() || !listBigLevelGameObjects[static_cast<size_t>(world)]) return;
    Transform* card = listBigLevelGameObjects[static_cast<size_t>(world)]->transform();
    // World 1 opens at progress 301 and stays locked at 300. Without a player record the progress
    // counts as 1, so only world 0 is open.
    bool locked = (Data() ? Data()->LevelProgress() : 1) < LEVEL_ON_WORLD * world + 1;
    if (Transform* lock = card->Find("button_group_lock")) lock->gameObject()->SetActive(locked);
    if (Transform* group = card->Find("ImageGroup"))
        if (auto* b = group->GetComponent<engine::Button>()) b->SetInteractable(!locked);
}

// Works as the page swipe does, on the world strip, and also prepares the page strip for the world
// being entered.
void UISelectLevel::OnLevelGroupDrag(GameObject*, engine::PointerEventData& eventData) {
    float dx = eventData.delta.x;
    switch (WorldSwipeResult(dx)) {
    case SwipeResult::Ignored: return;
    case SwipeResult::Edge: ShowEdgeMarker(dx <= 0 && CurLevelGroupIndex() >= bigLevelNum - 1 ? -1.0f : 1.0f); return;
    case SwipeResult::Moves: break;
    }
    if (!levelGroupContent) return;
    inDrag = true;
    float step = dx < 0 ? -kSwipeMove : kSwipeMove;
    const int leaving = CurLevelGroupIndex();
    SetCurLevelGroupIndex(leaving + (dx < 0 ? 1 : -1));
    ShowOnly(levelGroupContent.get(), CurLevelGroupIndex(), leaving);
    // A new world starts on its first page; the page and origin kept from the old world would
    // otherwise carry over.
    SetInitialPositionSmallLevelGroup();
    SetWorldLock(CurLevelGroupIndex());
    Ref<UISelectLevel> self(this);
    engine::DOLocalMoveX(levelGroupContent.get(), levelGroupContent->localPosition().x + step, kSwipeTime)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            if (!self) return;
            // Only from here on do clicks on a world and new swipes count again.
            self->inDrag = false;
            ShowOnly(self->levelGroupContent.get(), self->CurLevelGroupIndex());
            self->PlaceWorldMarker();
        });
}

// --- buttons ---

void UISelectLevel::OnBtnReturn() {
    // Goes back one step at a time: from the pages to the worlds, and from the worlds to the start
    // scene. pageViewShown has already checked that the page view object exists.
    if (pageViewShown()) {
        smallLevelGroupGo->SetActive(false);
        if (levelGroupGo) levelGroupGo->SetActive(true);
        PlacePageMarker();
        return;
    }
    // Done before the scene is loaded, while the map's objects still exist.
    if (SpineManager::Instance) SpineManager::Instance->RecircleAllUsingSpineObject();
    engine::SceneManager::LoadScene(kStartScene);
}

void UISelectLevel::OnChange(const std::string& text) {
    // A half-typed text such as "-" is no number and leaves the last value in place.
    if (auto n = ParseInt(text); n && LevelLoader::Instance) LevelLoader::Instance->fxBurstCount = *n;
}

void UISelectLevel::OnBtnGoClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
    // The loading flag stops a second press from starting another load while one is under way.
    if (!ConfigureGame::DeveloperPanelEnabled() || !LevelLoader::Instance || LevelLoader::Instance->loading || !inputField) return;
    auto n = ParseInt(inputField->text());
    if (!n) return;
    // A level that cannot be read is not played (the board would have nothing to build).
    if (!LevelLoader::Instance->LoadLevel(*n, false)) return;
    // Set only after the level was read, so a number that fails leaves the button usable.
    LevelLoader::Instance->loading = true;
    Transition::LoadLevel(Configure::LevelPlay);
}

// Only shows the hint; claiming a chest is done in UIChest.
void UISelectLevel::OnBtnStarChestClick() {
    if (!UIManager::Instance) return;
    if (GameObject* p = UIManager::Instance->ShowAndGetPanel(UIType::GiftboxTip))
        if (auto* tip = p->GetComponent<UIGiftboxTip>()) tip->SetRed();
}

void UISelectLevel::OnBtnToonChestClick() {
    if (!UIManager::Instance) return;
    if (GameObject* p = UIManager::Instance->ShowAndGetPanel(UIType::GiftboxTip))
        if (auto* tip = p->GetComponent<UIGiftboxTip>()) tip->SetBlue(20);
}

// --- redraw after a cloud load ---

void UISelectLevel::RefreshMap() { StartCoroutine(IERefreshMap()); }

// Moves the map to the player's furthest level after a short wait, then redraws it.
engine::Routine UISelectLevel::IERefreshMap() {
    co_await Yielders::GetWaitForSeconds(kRefreshDelay);
    // Fetched after the wait rather than before it, since the record could have gone in the
    // meantime.
    GameDataManager* data = Data();
    if (!data) co_return;
    data->SetLastPlayedLevelNumber(data->LevelProgress());
    int n = data->lastPlayedLevelNumber();
    // Progress 640 gives 639 / 300 = world 2, and (639 % 300) / 25 = 39 / 25 = page 1. Storing
    // both indexes also makes UpdateMapUI go on to the page view instead of returning early.
    data->SetBigLevelGroupIndex((n - 1) / LEVEL_ON_WORLD);
    data->SetSmallLevelGroupIndex(((n - 1) % LEVEL_ON_WORLD) / LEVEL_ON_PAGE);
    UpdateMapUI();
}

ENGINE_REGISTER_COMPONENT(UISelectLevel)

/*
 * Fills one hint panel for either of two chests. SetBlue() or SetRed() picks the kind, and Init()
 * turns it into texts, title and picture on the first frame. A kind set after that frame shows
 * only when Init() is called again.
 */
#include "screens/panels/UIGiftboxTip.h"

#include "engine/ComponentRegistry.h"

#include <nlohmann/json.hpp>

// A key that is absent leaves the present value, so the defaults in the class hold.
void UIGiftboxTip::Configure(const nlohmann::json& s) {
    textRed = s.value("textRed", textRed);
    textBlue = s.value("textBlue", textBlue);
    textRedTitle = s.value("textRedTitle", textRedTitle);
    textBlueTitle = s.value("textBlueTitle", textBlueTitle);
    targetLevel = s.value("targetLevel", targetLevel);
    if (s.contains("spriteRed")) spriteRed = engine::Sprite::Load(s["spriteRed"].get<std::string>());
    if (s.contains("spriteBlue")) spriteBlue = engine::Sprite::Load(s["spriteBlue"].get<std::string>());
}

void UIGiftboxTip::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    // Gives an empty reference for a missing child, which Init() then skips.
    auto text = [this](const char* path) {
        engine::Transform* t = transform()->Find(path);
        return engine::Ref<engine::Text>(t ? t->GetComponent<engine::Text>() : nullptr);
    };
    txtTitle = text("Content/TextTitle");
    txtContentBlue = text("Content/TextContentBlue");
    txtContentRed = text("Content/TextContentRed");
    if (engine::Transform* t = transform()->Find("Content/ImageGiftbox")) imgGiftbox = engine::Ref<engine::Image>(t->GetComponent<engine::Image>());
}

void UIGiftboxTip::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    Init();
}

// BlueText(20) puts "Level 20" in larger, coloured type within the sentence.
std::string UIGiftboxTip::BlueText(int level) {
    return "Reach <size=28><color=#FDFF56FF>Level " + std::to_string(level) + "</color></size> to open!";
}

void UIGiftboxTip::Init() {
    bool red = giftType == Type::Red;
    if (txtContentRed) {
        // Each text is switched both ways, so Init() can run again after a change of kind without
        // leaving both visible.
        txtContentRed->gameObject()->SetActive(red);
        if (red) txtContentRed->text = textRed;
    }
    if (txtContentBlue) {
        txtContentBlue->gameObject()->SetActive(!red);
        if (!red) txtContentBlue->text = BlueText(targetLevel);
    }
    if (txtTitle) txtTitle->text = red ? textRedTitle : textBlueTitle;
    if (imgGiftbox) imgGiftbox->sprite = red ? spriteRed : spriteBlue;
}

ENGINE_REGISTER_COMPONENT(UIGiftboxTip)

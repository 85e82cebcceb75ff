#pragma once
// A one-line text box: a click gives it the keyboard, typed text goes in (only a whole number
// for integer fields), Backspace takes the last character out, Return or a press elsewhere ends
// the edit. It shows its text in a child text, with a caret while it has the keyboard, and a
// placeholder while it is empty.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    InputField() = default;
    InputField(const InputField& o)
        : Cloneable(o), IPointerClickHandler(), contentType(o.contentType), characterLimit(o.characterLimit), text_(o.text_) {
        onValueChanged.persistent = o.onValueChanged.persistent;
        onEndEdit.persistent = o.onEndEdit.persistent;
    }

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to what the field accepts) and reports the change.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    // What the field keeps of `typed` when it is added to `current`.
    static std::string Accept(const std::string& current, const std::string& typed, ContentType type, int limit);

private:
    void Show();
    std::string text_;
    bool focused_ = false;
    int pressedFrame_ = -1;
};

} // namespace engine

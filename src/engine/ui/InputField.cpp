/*
 * Keeps a line of text and edits it from the keyboard while the field is focused. Text set by
 * configuration, by code or by typing passes through the same filter, which enforces the content
 * type and the character limit. A click sets the focus, the per-frame update applies Backspace and
 * typed characters, and losing the focus reports the end of the edit. What is seen is rebuilt from
 * the stored text and the focus flag, so changes to either are followed by a refresh.
 */
#include "engine/ui/InputField.h"

#include "engine/Time.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {
namespace {
// Bytes of the last UTF-8 character of `s`.
size_t LastCharLength(const std::string& s) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte "é"
    // gives 2. The final min gives 0 for an empty string.
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[s.size() - n]) & 0xC0) == 0x80) ++n;
    return std::min(n, s.size());
}

size_t CharCount(const std::string& s) {
    size_t n = 0;
    // Counts only bytes that start a character: "aé" is three bytes but two characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

// Returns only the part to append, not the joined text; `current` serves to count characters and
// to judge a leading minus sign.
std::string InputField::Accept(const std::string& current, const std::string& typed, ContentType type, int limit) {
    std::string out;
    size_t count = CharCount(current);
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte tells the character's length, so multi-byte characters are kept or dropped
        // whole.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        std::string ch = typed.substr(i, len);
        i += len;
        // Stops at the limit: with a limit of 5, "abc" plus "xyz" keeps "xy". Zero or less means
        // no limit.
        if (limit > 0 && count >= static_cast<size_t>(limit)) break;
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;  // no control characters
        if (type == ContentType::IntegerNumber) {
            bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // A minus sign passes only as the very first character: "-12" stays whole, while "1-2"
            // becomes "12".
            bool sign = ch == "-" && current.empty() && out.empty();
            if (!digit && !sign) continue;
        }
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Configure(const nlohmann::json& s) {
    Selectable::Configure(s);
    contentType = s.value("contentType", std::string("Standard")) == "IntegerNumber" ? ContentType::IntegerNumber
                                                                                     : ContentType::Standard;
    characterLimit = s.value("characterLimit", characterLimit);
    // Needs the content type and limit read just above. The text is stored directly, with no
    // change event.
    text_ = Accept({}, s.value("text", std::string()), contentType, characterLimit);
    if (GameObject* g = ResolveObjectPath(gameObject(), s.value("textComponent", std::string("Text"))))
        textComponent = Ref<Text>(g->GetComponent<Text>());
    if (GameObject* g = ResolveObjectPath(gameObject(), s.value("placeholder", std::string("Placeholder"))))
        placeholder = Ref<Graphic>(g->GetComponent<Graphic>());
    if (s.contains("onValueChanged")) onValueChanged.persistent = ReadPersistentCalls(s["onValueChanged"]);
    if (s.contains("onEndEdit")) onEndEdit.persistent = ReadPersistentCalls(s["onEndEdit"]);
}

void InputField::Awake() {
    Selectable::Awake();
    Show();
}

void InputField::SetText(const std::string& value) {
    std::string v = Accept({}, value, contentType, characterLimit);
    // An equal text ends here, so a listener that sets the same value again does not start an
    // endless round of events.
    if (v == text_) return;
    text_ = v;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested call from one of them returns at once and the
    // end is reported once per edit.
    focused_ = false;
    Show();
    // Held across Invoke because a listener may destroy this object; the persistent calls run only
    // if it is still there.
    Ref<GameObject> self(gameObject());
    onEndEdit.Invoke(text_);
    if (self) RunPersistentCalls(onEndEdit.persistent, self.get());
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // Lets Update tell a press on this field from a press elsewhere in the same frame.
    pressedFrame_ = Time::frameCount();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled()) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    // A press anywhere else, or Return, ends the edit.
    if ((Input::GetMouseButtonDown(0) && pressedFrame_ != Time::frameCount()) || Input::GetKeyDown(KeyCode::Return)) {
        // Characters typed in this same frame are not taken in.
        DeactivateInputField();
        return;
    }
    std::string next = text_;
    // Backspace goes first and frees room under the limit: "abc" with a limit of 3, Backspace and
    // "d" in one frame gives "abd".
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) next.erase(next.size() - LastCharLength(next));
    next += Accept(next, Input::inputString(), contentType, characterLimit);
    if (next != text_) {
        text_ = next;
        onValueChanged.Invoke(text_);
        Ref<GameObject> self(gameObject());
        if (self) RunPersistentCalls(onValueChanged.persistent, self.get());
    }
    // Runs on each focused frame, even without a change, to keep the caret blinking.
    Show();
}

void InputField::Show() {
    if (textComponent) {
        // The caret blinks twice a second while the field has the keyboard.
        bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
        // The caret exists only in the displayed string and never enters text_.
        textComponent->text = caret ? text_ + "|" : text_;
    }
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !focused_);
}

} // namespace engine

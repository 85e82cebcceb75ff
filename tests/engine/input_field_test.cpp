// The one-line text box: a click gives it the keyboard, typed text goes in (digits only in an
// integer field), Backspace removes, Return or a press elsewhere ends the edit.
#include "support/EngineFixture.h"

#include "engine/SceneBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Drives an integer input field, limited to 5 characters, with queued mouse, text and key events.
// SetUp builds the canvas from JSON, finds the field and records its change and end-of-edit events
// in two vectors. Each helper queues an event and steps a frame so that the field handles it
// before the test looks. The tests therefore see focus, stored text, displayed text and events as
// they stand after whole frames.
class InputFieldTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* root = SceneBuilder::Build(nlohmann::json::parse(R"({
          "name": "Canvas", "components": [ { "type": "Canvas" } ],
          "children": [
            { "name": "Field", "rect": { "size": [200, 60], "position": [0, 0] },
              "components": [ { "type": "Image" }, { "type": "InputField", "contentType": "IntegerNumber", "characterLimit": 5 } ],
              "children": [
                { "name": "Text", "rect": { "stretch": true }, "components": [ { "type": "Text" } ] },
                { "name": "Placeholder", "rect": { "stretch": true }, "components": [ { "type": "Text", "text": "level" } ] } ] } ] })"),
                                               nullptr, "test");
        field = root->transform()->Find("Field")->GetComponent<InputField>();
        field->onValueChanged.AddListener([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
        Step(1);
    }
    void Tap(Vector2 at) {
        // Press and release go into separate frames, so the field sees both edges of the click.
        Input::QueueMouseButton(0, true, at);
        Step(1);
        Input::QueueMouseButton(0, false, at);
        Step(1);
    }
    void Type(const std::string& s) {
        Input::QueueText(s);
        Step(1);
    }
    void Key(KeyCode k) {
        Input::QueueKey(k, true);
        Step(1);
        Input::QueueKey(k, false);
        Step(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingGoesInOnlyWhileTheFieldHasTheKeyboard) {
    Type("12");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());
    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());
    Type("1a2-");
    EXPECT_EQ(field->text(), "12");  // letters and a late minus are not part of a whole number
    Type("3456");
    EXPECT_EQ(field->text(), "12345");  // at most 5 characters
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "1234");
    // Only the start of the shown text is compared while the field is focused; the exact match
    // comes after Return ends the edit.
    EXPECT_EQ(field->textComponent->text.rfind("1234", 0), 0u);
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->textComponent->text, "1234");
    EXPECT_EQ(ends, std::vector<std::string>{"1234"});
    // One event per accepted batch of text, not per character: "3456" after "12" gives a single
    // "12345". Text typed before the field had focus gives none.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "12345", "1234"}));
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndAMinusMayLeadANumber) {
    Tap({270, 480});
    Type("-7");
    EXPECT_EQ(field->text(), "-7");
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 1u);
    field->SetText("x9y");
    // Text set from code passes the same integer filter, even without focus.
    EXPECT_EQ(field->text(), "9");
    // A limit of 0 means no limit, as both characters get through.
    EXPECT_EQ(InputField::Accept("", "ab", InputField::ContentType::Standard, 0), "ab");
    // Control characters are dropped, the newline included. The literal is split because \x would
    // otherwise take the following "a" as another hex digit.
    EXPECT_EQ(InputField::Accept("", "\x01" "a\n", InputField::ContentType::Standard, 0), "a");
    // The limit counts characters, not bytes: "ab" leaves room for one of 3, and the two-byte é is
    // taken whole while the second is refused.
    EXPECT_EQ(InputField::Accept("ab", "\xC3\xA9\xC3\xA9", InputField::ContentType::Standard, 3), "\xC3\xA9");
}

} // namespace

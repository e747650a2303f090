// The text field: focus by touch, typing from the frame's typed text, backspace over
// whole characters, the limit, return, the caret, and losing focus when hidden.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class InputFieldTest : public ::testing::Test {
protected:
    Engine e{{.seed = 3, .screenWidth = 540, .screenHeight = 960}};
    GameObject& canvasObject = e.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& fieldObject = e.CreateObject("Field", &canvasObject);
    InputField& field = fieldObject.AddComponent<InputField>();
    Text& shown = e.CreateObject("Text", &fieldObject).AddComponent<Text>();
    Text& placeholder = e.CreateObject("Placeholder", &fieldObject).AddComponent<Text>();

    void SetUp() override {
        field.Place(glm::vec2(0.5f), glm::vec2(0), glm::vec2(800, 200));  // centre of the screen
        field.textComponent = &shown;
        field.placeholder = &placeholder;
        e.RunPendingStarts();
        e.Step();
    }
    void Tap(glm::vec2 at) {
        e.script().ScheduleTap(e.frameCount(), at);
        e.Step();
        e.Step();
    }
    void Type(const std::string& s) {
        e.script().ScheduleText(e.frameCount(), s);
        e.Step();
    }
};

TEST_F(InputFieldTest, ATouchFocusesTypingGoesInAndATouchElsewhereLetsGo) {
    Type("12");
    EXPECT_EQ(field.text, "") << "nothing goes into a field without focus";
    EXPECT_TRUE(placeholder.gameObject().activeSelf());
    Tap({270, 480});
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(e.input().textInputWanted) << "the window turns text input on";
    EXPECT_FALSE(placeholder.gameObject().activeSelf());
    Type("12");
    Type("3");
    EXPECT_EQ(field.text, "123");
    Tap({270, 50});
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(e.input().textInputWanted);
    EXPECT_EQ(shown.text, "123") << "no caret without focus";
}

TEST_F(InputFieldTest, EditsApplyInOrder) {
    const struct {
        int limit;
        const char* typed;
        const char* text;
        bool focused;
    } cases[] = {
        {0, "12\b3", "13", true},
        {0, "\b\b1", "1", true},           // backspace on an empty field does nothing
        {0, "쿠폰\b", "쿠", true},          // a whole character goes, not a byte
        {4, "123456", "1234", true},       // the limit, in characters
        {3, "가나다라", "가나다", true},
        {0, "12\n34", "12", false},        // return ends the edit; the rest is not typed
        {0, "1\t2\x7f" "3", "123", true},  // control characters are no text
        {0, "1\xff" "2", "12", true},      // nor broken UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field.text.clear();
        field.characterLimit = c.limit;
        Tap({270, 480});
        Type(c.typed);
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(field.isFocused(), c.focused);
    }
}

TEST_F(InputFieldTest, TheCaretKeysMoveWhereEditsGo) {
    const std::string home(1, Input::kTypedHome), end(1, Input::kTypedEnd), left(1, Input::kTypedLeft),
        right(1, Input::kTypedRight), del(1, Input::kTypedDelete);
    const struct {
        std::string typed;
        const char* text;
        const char* shown;  // with the caret
    } cases[] = {
        {"2345" + home + "1", "12345", "1|2345"},      // Home, then typing goes in first
        {"2345" + home + "1" + end + "6", "123456", "123456|"},
        {"1245" + left + left + "3", "12345", "123|45"},
        {"1345" + home + right + "2", "12345", "12|345"},
        {"12345" + home + del, "2345", "|2345"},        // delete takes the character after the caret
        {"12345" + left + "\b", "1235", "123|5"},       // backspace the one before it
        {"쿠폰번호" + home + right + del, "쿠번호", "쿠|번호"},  // whole characters, not bytes
        {left + home + "\b" + del + "7", "7", "7|"},   // nothing to move over or take out
        {"123" + right + right + "4", "1234", "1234|"},
        {"12" + home + "\n" + "3", "12", "12"},          // return still ends the edit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field.text.clear();
        field.characterLimit = 0;
        Tap({270, 480});
        Type(c.typed);
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(shown.text, c.shown);
    }
    // A touch on the field puts the caret back at the end.
    Tap({270, 480});
    Type(home);
    Tap({270, 480});
    Type("9");
    EXPECT_EQ(field.text, "129");
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    Tap({270, 480});
    Type("7");
    EXPECT_EQ(shown.text, std::string("7") + InputField::kCaret);
    for (int i = 0; i < 30; ++i) e.Step();  // 0.6 s: in its off half
    EXPECT_EQ(shown.text, "7");
    for (int i = 0; i < 25; ++i) e.Step();
    EXPECT_EQ(shown.text, std::string("7") + InputField::kCaret);
}

TEST_F(InputFieldTest, AHiddenOrDestroyedFieldLosesFocus) {
    Tap({270, 480});
    fieldObject.SetActive(false);
    Type("5");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.text, "");
    fieldObject.SetActive(true);
    Tap({270, 480});
    ASSERT_TRUE(field.isFocused());
    e.Destroy(fieldObject);
    Type("5");  // must not reach the destroyed field
    EXPECT_EQ(e.focusedInputField(), nullptr);
    EXPECT_FALSE(e.input().textInputWanted);
}

}  // namespace

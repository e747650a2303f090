// "LEVEL 12" where a caption and a number stand side by side as two labels: the caption
// ends where the number begins but for one space of their font, so the pair reads as
// one phrase and not as "LEVEL  12".
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Laboratory_Menu.h"
#include "ui/MyFish_Menu.h"

namespace {

class LevelCaptionTest : public SceneFixture {};

TEST_F(LevelCaptionTest, CaptionAndNumberStandOneSpaceApart) {
    StartUp();
    const struct {
        const char* screen;
        engine::Text* number;
    } cases[] = {
        {"result", scene().resultMenu->GameLevel_Text},
        {"continue offer", scene().continueMenu->GameLevel_Text},
        {"garage", scene().garageMenu->MainLevelText},
        {"laboratory", scene().laboratoryMenu->MainLevelText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_NE(c.number, nullptr);
        const engine::Text* caption = nullptr;
        for (engine::GameObject* sibling : c.number->gameObject().parent()->children())
            if (sibling->name == "LevelCaption") caption = sibling->GetComponent<engine::Text>();
        ASSERT_NE(caption, nullptr);
        ASSERT_EQ(caption->alignment, engine::TextAlign::Right);
        ASSERT_EQ(c.number->alignment, engine::TextAlign::Left);
        ASSERT_EQ(caption->fontSize, c.number->fontSize);
        const engine::ScreenRect a = caption->screenRect(), b = c.number->screenRect();
        const float gap = (b.x - (a.x + a.width)) / caption->canvasScale();
        // DejaVu Sans's space is 0.32 of the font size; a little either way still reads as one.
        EXPECT_GT(gap, 0.2f * static_cast<float>(caption->fontSize));
        EXPECT_LT(gap, 0.4f * static_cast<float>(caption->fontSize));
    }
}

}  // namespace

// The localised menus drawn in a real window: in every language the continue offer, the
// result screen, the new-car popup and the bonus and quit dialogs draw each glyph of their texts from a real font
// (no missing-glyph boxes), show the whole text (no line left out), and keep its ink
// inside the widget.
#include "engine/gl/ScreenCapture.h"
#include "engine/gl/TextRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Boast_Menu.h"
#include "ui/Finish_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Reward_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using engine::SystemLanguage;

struct LanguageCase {
    const char* name;
    SystemLanguage language;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LocalizedMenusRenderTest : public SceneWindowTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        OpenWindow("localised menus render test");
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
        scene().ui->IntroPanel->SetActive(false);
        // A still background, so that what changes between two frames is the text alone.
        scene().camera->gameObject().SetActive(false);
        scene().ui->Localizing->LanguageSetByCode(GetParam().language);
    }

    // Frozen, so that between two captures only the text changes (the menu coin turns).
    engine::ImageData Capture(const std::string& name) { return SceneWindowTest::Capture(name, true); }

    // The text's glyphs as the renderer lays them out in the widget.
    const std::vector<engine::GlyphQuad>& Glyphs(const engine::Text& t) {
        const engine::ScreenRect r = t.screenRect();
        return backend_->renderer().text().Layout(t.text, engine::TextStyle::Of(t, t.canvasScale()), r.x, r.y,
                                                  r.width, r.height);
    }

    // Checks one widget of the open dialog: every glyph has a font, every one is laid out
    // inside the widget, and on screen the text's ink (what changes when the text goes)
    // lies inside the widget and is there.
    void CheckWidget(const char* dialog, engine::Text& t) {
        SCOPED_TRACE(std::string(dialog) + " in " + GetParam().name + ": \"" + t.text + "\"");
        ASSERT_FALSE(t.text.empty());
        char32_t missing = 0;
        EXPECT_TRUE(backend_->renderer().text().CanRender(t.text, &missing))
            << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(missing);

        size_t inked = 0;
        for (size_t i = 0; i < t.text.size();) {
            const char32_t cp = engine::TextLayout::NextCodePoint(t.text, i);
            if (cp != U' ' && cp != U'\n') ++inked;
        }
        const engine::ScreenRect r = t.screenRect();
        const std::vector<engine::GlyphQuad> glyphs = Glyphs(t);
        EXPECT_EQ(glyphs.size(), inked) << "some of the text is left out";
        for (const engine::GlyphQuad& q : glyphs) {
            EXPECT_GE(q.x0, r.x - 0.5f);
            EXPECT_LE(q.x1, r.x + r.width + 0.5f);
            EXPECT_GE(q.y0, r.y - 0.5f);
            EXPECT_LE(q.y1, r.y + r.height + 0.5f);
        }

        const std::string name = std::string(GetParam().name) + "_" + dialog;
        const engine::ImageData with = Capture(name);
        const std::string text = t.text;
        t.text.clear();
        const engine::ImageData without = Capture(name + "_blank");
        t.text = text;
        // The widget's rectangle and a band around it; the band must not change.
        constexpr int kBand = 40;
        const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
        int inside = 0, outside = 0;
        for (int y = std::max(0, y0 - kBand); y < std::min(with.height, y1 + kBand); ++y)
            for (int x = std::max(0, x0 - kBand); x < std::min(with.width, x1 + kBand); ++x) {
                if (render_test::Near(render_test::PixelAt(with, x, y), render_test::PixelAt(without, x, y), 24))
                    continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 100) << "the text draws almost nothing";
        EXPECT_EQ(outside, 0) << "ink outside the widget";
    }

};

TEST_P(LocalizedMenusRenderTest, TheContinueOfferResultScreenAndNewCarPopupShowTheirWholeTexts) {
    Game_Continue_Menu& offer = *scene().continueMenu;
    offer.gameObject().SetActive(true);
    offer.Continue_AD_Object->SetActive(true);
    offer.Championship_Object->SetActive(false);  // a level's run, as after a crash
    CheckWidget("continue", *offer.WatchAD_for_Continue_Text);
    offer.SetActiveFalse();

    Game_Result_Menu& result = *scene().resultMenu;
    result.gameObject().SetActive(true);
    result.GameOver_Btn_Object->SetActive(false);
    result.Success_Btn_Object->SetActive(true);
    result.Championship_Object->SetActive(false);
    result.FAILURE_Text_Object->SetActive(false);
    CheckWidget("result", *result.WatchAD_for_X3_Text);
    result.SetActiveFalse();

    Boast_Menu& popup = *scene().boastMenu;
    popup.FishSetAndActive(5);
    CheckWidget("boast_share", *popup.BoastText);
    CheckWidget("boast_close", *popup.ClostText);
    popup.ColseBtn_OnClick();
}

TEST_P(LocalizedMenusRenderTest, TheBonusAndQuitDialogsShowTheirWholeTexts) {
    Reward_Menu& bonus = *scene().rewardMenu;
    bonus.Reward_SetActive(true);
    CheckWidget("bonus_ask", *bonus.CoinAskText);
    CheckWidget("bonus_yes", *bonus.CoinRewardYesText);
    CheckWidget("bonus_no", *bonus.CoinRewardCloseText);
    bonus.Reward_SetActive(false);
    CheckWidget("review_ask", *bonus.ReviewAskText);
    CheckWidget("review_yes", *bonus.ReviewRewardYesText);
    bonus.ColseBtn_OnClick();

    Finish_Menu& quit = *scene().finishMenu;
    quit.Finish_Menu_SetActive();
    CheckWidget("quit_ask", *quit.FinishAskText);
    CheckWidget("quit_yes", *quit.FinishYesText);
    CheckWidget("quit_no", *quit.FinishCloseText);
    CheckWidget("quit_recommend", *quit.Recommend_Text);
}

// Every text of every set, the rows whose dialogs come later included, has its glyphs
// (the wave dash ending the Chinese review question through its stand-in).
TEST_P(LocalizedMenusRenderTest, EveryRowOfTheSetHasItsGlyphs) {
    const localization::TextSet& set = Localizing::TextSetInUse();
    const engine::TextRenderer& text = backend_->renderer().text();
    for (int row = 1; row <= localization::kRowCount; ++row) {
        const std::string s(set.rows[row - 1]);
        char32_t missing = 0;
        EXPECT_TRUE(text.CanRender(s, &missing))
            << set.code << " row " << row << ": no glyph for U+" << std::hex << static_cast<std::uint32_t>(missing);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedMenusRenderTest,
                         ::testing::Values(LanguageCase{"English", SystemLanguage::English},
                                           LanguageCase{"Korean", SystemLanguage::Korean},
                                           LanguageCase{"Japanese", SystemLanguage::Japanese},
                                           LanguageCase{"ChineseSimplified", SystemLanguage::ChineseSimplified},
                                           LanguageCase{"ChineseTraditional", SystemLanguage::ChineseTraditional},
                                           LanguageCase{"Russian", SystemLanguage::Russian},
                                           LanguageCase{"French", SystemLanguage::French},
                                           LanguageCase{"German", SystemLanguage::German},
                                           LanguageCase{"Spanish", SystemLanguage::Spanish}),
                         ::testing::PrintToStringParamName());

}  // namespace

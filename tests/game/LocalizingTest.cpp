// The menu texts in the phone's language: which text set each system language gets, the
// texts of every set letter for letter, where each row lands in the scene, and the font
// sizes the longer languages change.
#include "engine/app/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"
#include "ui/Boast_Menu.h"
#include "ui/Finish_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/Picture_Menu.h"
#include "ui/Reward_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::SystemLanguage;
using localization::TextSetId;
using L = SystemLanguage;

// --- choosing the set ---------------------------------------------------------------

TEST(LocalizingTest, CodesFromThePlatformNameTheirLanguage) {
    struct Case {
        const char* code;
        SystemLanguage language;
    };
    // The rows cover both separators, - and _, endings such as .UTF-8 and @euro that must be
    // ignored, and letter case, as in KO_kr. C and POSIX count as English. Plain zh stays the
    // general Chinese, while a script or region narrows it: CN to simplified, TW and HK to
    // traditional. An empty code, an unknown one and a whole word like "english" give Unknown, not
    // English; the fall back to English texts comes later, in TextSetFor.
    for (const Case c : {
             Case{"en", L::English},           Case{"en-US", L::English},
             Case{"en_GB.UTF-8", L::English},  Case{"C", L::English},
             Case{"POSIX", L::English},        Case{"C.UTF-8", L::English},
             Case{"ko", L::Korean},            Case{"ko-KR", L::Korean},
             Case{"ko_KR.UTF-8", L::Korean},   Case{"KO_kr", L::Korean},
             Case{"ja_JP.eucJP", L::Japanese}, Case{"zh", L::Chinese},
             Case{"zh-Hans", L::ChineseSimplified}, Case{"zh_CN.UTF-8", L::ChineseSimplified},
             Case{"zh-Hans-HK", L::ChineseSimplified},  // the script tells more than the region
             Case{"zh-Hant", L::ChineseTraditional}, Case{"zh_TW", L::ChineseTraditional},
             Case{"zh-HK", L::ChineseTraditional}, Case{"fr_CA", L::French},
             Case{"de_DE@euro", L::German},    Case{"ru-RU", L::Russian},
             Case{"es", L::Spanish},           Case{"pt-BR", L::Portuguese},
             Case{"nb_NO", L::Norwegian},      Case{"xx", L::Unknown},
             Case{"", L::Unknown},             Case{"english", L::Unknown},
         })
        EXPECT_EQ(engine::SystemLanguageFromCode(c.code), c.language) << '"' << c.code << '"';
}

TEST(LocalizingTest, EachSystemLanguageGetsItsTextSetAndEveryOtherEnglish) {
    struct Case {
        SystemLanguage language;
        TextSetId set;
    };
    // Three Chinese languages share one text set. Spanish, Portuguese, Ukrainian and Unknown stand
    // for the languages without a set, which fall back to English. A language that gains its own
    // set needs its row changed here.
    for (const Case c : {Case{L::English, TextSetId::English}, Case{L::Korean, TextSetId::Korean},
                         Case{L::Japanese, TextSetId::Japanese}, Case{L::Chinese, TextSetId::Chinese},
                         Case{L::ChineseSimplified, TextSetId::Chinese}, Case{L::ChineseTraditional, TextSetId::Chinese},
                         Case{L::Russian, TextSetId::Russian}, Case{L::French, TextSetId::French},
                         Case{L::German, TextSetId::German}, Case{L::Spanish, TextSetId::English},
                         Case{L::Portuguese, TextSetId::English}, Case{L::Ukrainian, TextSetId::English},
                         Case{L::Unknown, TextSetId::English}})
        EXPECT_EQ(localization::TextSetFor(c.language), c.set) << engine::SystemLanguageName(c.language);
}

// Without a list from the platform, the language of messages comes from the environment.
TEST(LocalizingTest, TheEnvironmentsLanguageOfMessagesInPosixOrder) {
    using Vars = std::map<std::string, std::string>;
    // One environment and the language it must give; the name is printed when the row fails.
    struct Case {
        const char* name;
        Vars vars;
        SystemLanguage language;
    };
    // LC_ALL is asked first, then LC_MESSAGES, then LANG, and the first that is set and not empty
    // decides. In the row with all three, de_DE wins over fr_FR and ru_RU. With nothing set the
    // result is English, not Unknown.
    const Case cases[] = {
        {"nothing set", {}, L::English},
        {"LANG", {{"LANG", "ko_KR.UTF-8"}}, L::Korean},
        {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, L::Japanese},
        {"LC_ALL over all", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ru_RU"}}, L::German},
        {"numbers do not choose the language", {{"LC_NUMERIC", "fr_FR"}, {"LANG", "zh_TW"}}, L::ChineseTraditional},
        {"empty does not count", {{"LC_ALL", ""}, {"LANG", "ru_RU"}}, L::Russian},
        {"C locale", {{"LANG", "C.UTF-8"}}, L::English},
    };
    for (const Case& c : cases) {
        // Takes the place of the process environment, so the test neither reads nor changes the
        // real one. An unset variable gives nullopt and a variable set to "" gives an empty
        // string; the function has to pass over both, as the row with the empty LC_ALL shows when
        // it ends at ru_RU.
        const auto env = [&](const char* n) -> std::optional<std::string> {
            const auto it = c.vars.find(n);
            return it == c.vars.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(engine::SystemLanguageFromEnvironment(env), c.language) << c.name;
    }
}

TEST(LocalizingTest, AConfiguredLanguageOverridesThePlatforms) {
    engine::EngineConfig config;
    // Set before the engine is built, because the engine gets its configuration through the
    // constructor. The result must then be the same on a machine of any language.
    config.language = "zh-Hans";
    engine::Engine engine(config);
    EXPECT_EQ(engine.systemLanguage(), L::ChineseSimplified);
}

// --- the texts --------------------------------------------------------------------

struct Expected {
    TextSetId set;
    // Counted from 1, as in the comments and the row constants, while the table's array starts at
    // 0: row 1 is rows[0].
    int row;
    const char* text;
};

// Written out again on their own, not taken from the game's table: every Korean row (a
// leading space, line breaks, full-width characters), then row 1, the status lines and a
// long row of every other language, and the rows whose spacing is easy to lose.
const Expected kExpected[] = {
    {TextSetId::Korean, 1, "자랑 하기"},
    {TextSetId::Korean, 2, "닫 기"},
    {TextSetId::Korean, 3, "간단한 광고를 보시고 보너스를 받으시겠습니까?"},
    {TextSetId::Korean, 4, "예"},
    {TextSetId::Korean, 5, "아니오"},
    {TextSetId::Korean, 6,
     "재밋게 즐겨주셔서 너무 감사해요.\n"
     "더 나은 게임이 되도록 열심히 노력하겠습니다.\n"
     "리뷰하나 남겨주시면 정말 큰 힘이 됩니다. 부탁드려요. (*\u00B4-\uFF40*)"},
    {TextSetId::Korean, 7, "확 인"},
    {TextSetId::Korean, 8, "종료하시겠습니까?"},
    {TextSetId::Korean, 9, "저장하기"},
    {TextSetId::Korean, 10, "저장중입니다."},
    {TextSetId::Korean, 11, "불러오기"},
    {TextSetId::Korean, 12, "로딩중입니다."},
    {TextSetId::Korean, 13, "클라우드 저장 기능으로 데이터 손실을 방지하세요. (핸드폰 교체시 필수)"},
    {TextSetId::Korean, 14, " Tarnwheel - Brisklane 도 한번 다운받아보세요~"},
    {TextSetId::Korean, 15, "광고보고 계속하기"},
    {TextSetId::Korean, 16, "광고보고 3배받기"},

    {TextSetId::English, 1, "Boast"},
    {TextSetId::English, 3, "Would you like to see a simple ad and receive a bonus?"},
    {TextSetId::English, 10, "Saving."},
    {TextSetId::English, 12, "Loading."},
    {TextSetId::English, 13, "Prevent data loss with cloud storage. (Required for cell phone replacement)"},
    {TextSetId::English, 14, "Please also download the [Tarnwheel - Brisklane] ~"},
    {TextSetId::English, 15, "WATCH AD"},
    {TextSetId::English, 16, "WATCH AD"},

    {TextSetId::Japanese, 1, "自慢する"},
    {TextSetId::Japanese, 3, "シンプルな広告を見てボーナスを受け取りたいですか\uFF1F"},  // full-width ?
    {TextSetId::Japanese, 10, "保存中"},
    {TextSetId::Japanese, 12, "読み込み中"},
    {TextSetId::Japanese, 13, "クラウドストレージを使って、データの損失を防ぎましょう\uFF08携帯電話を替える際に必要です\uFF09"},
    {TextSetId::Japanese, 14, "[ Tarnwheel ]もダウンロードしてください ~"},
    {TextSetId::Japanese, 16, "広告をみて3倍"},

    {TextSetId::Chinese, 1, "誇耀"},
    {TextSetId::Chinese, 6, "我們會等待您的寶貴意見\u301C"},  // a wave dash, not a tilde
    {TextSetId::Chinese, 10, "保存中。"},
    {TextSetId::Chinese, 12, "正在載入中。"},
    {TextSetId::Chinese, 13, "以雲存儲防止資料丟失。\uFF08手機更換時所需\uFF09"},
    {TextSetId::Chinese, 14, "還請下載\n[Tarnwheel - Brisklane]"},
    {TextSetId::Chinese, 15, "觀看廣告後繼續"},

    {TextSetId::Russian, 1, "Похвастаться"},
    {TextSetId::Russian, 10, "Сохранение."},
    {TextSetId::Russian, 12, "Загрузка."},
    {TextSetId::Russian, 13,
     "Предотвратите потерю данных при помощи облачного хранилища данных. (Требуется при замене мобильного "
     "телефона)"},
    {TextSetId::Russian, 14, "Пожалуйста, загрузите также\n [Tarnwheel - Brisklane]"},
    {TextSetId::Russian, 15, "WATCH AD"},

    {TextSetId::French, 1, "Offre"},
    {TextSetId::French, 3, "Voulez-vous voir une annonce simple et recevoir un bonus ?"},
    {TextSetId::French, 8, "\u00CAtes-vous s\u00FBr de vouloir quitter ?"},
    {TextSetId::French, 10, "Enregistrement"},  // no full stop, unlike the others
    {TextSetId::French, 12, "Chargement."},
    {TextSetId::French, 13,
     "\u00C9viter la perte de donn\u00E9es avec le stockage en nuage. (Obligatoire pour un remplacement de "
     "t\u00E9l\u00E9phone portable)"},
    {TextSetId::French, 14, "S'il vous pla\u00EEt, t\u00E9l\u00E9chargez aussi [ Tarnwheel ] ~"},
    {TextSetId::French, 16, "WATCH AD"},

    {TextSetId::German, 1, "Stolz"},
    {TextSetId::German, 2, "Schlie\u00DFen"},
    {TextSetId::German, 10, "Speichert."},
    {TextSetId::German, 12, "L\u00E4dt."},
    {TextSetId::German, 13, "Verhindere Datenverlust mit Cloud-Speicherung. (Erforderlich bei Mobiltelefon-Wechsel)"},
    {TextSetId::German, 14, "Bitte lade auch das    [Tarnwheel - Brisklane] ~"},  // four spaces
    {TextSetId::German, 15, "WATCH AD"},
};

TEST(LocalizingTest, EveryTextSetHoldsItsTextsLetterForLetter) {
    // First the listed rows are compared exactly, with row - 1 as the index. The second loop then
    // visits every set by its number, from 0 up to German. German is the upper bound, so a set
    // added to the enum after it is left out until that bound is moved.
    for (const Expected& e : kExpected)
        EXPECT_EQ(localization::TextSetOf(e.set).rows[e.row - 1], e.text)
            << localization::TextSetOf(e.set).code << " row " << e.row;
    // No row of any set is left empty.
    for (int id = 0; id <= static_cast<int>(TextSetId::German); ++id)
        for (int row = 1; row <= localization::kRowCount; ++row)
            EXPECT_FALSE(localization::TextSetOf(static_cast<TextSetId>(id)).rows[row - 1].empty())
                << localization::TextSetOf(static_cast<TextSetId>(id)).code << " row " << row;
}

TEST(LocalizingTest, TheLongerLanguagesChangeTheirFontSizes) {
    using Sizes = std::map<std::string, int>;
    // The keys are the menu and field names under which the widgets are registered. An empty map
    // is a demand as well: English, Japanese and Chinese must change no size at all, so one extra
    // entry in their tables fails the test. The numbers are the tables' own, before any conversion
    // to scene units.
    const std::map<TextSetId, Sizes> expected = {
        {TextSetId::English, {}},
        {TextSetId::Japanese, {}},
        {TextSetId::Chinese, {}},
        {TextSetId::Korean, {{"Reward_Menu.ReviewAskText", 30}}},
        {TextSetId::French,
         {{"Reward_Menu.ReviewRewardYesText", 30}, {"Option_Menu.CloudNoticeText", 30},
          {"Option_Menu.CloudLoadText", 20}, {"Option_Menu.CloudSaveText", 20}}},
        {TextSetId::German,
         {{"Reward_Menu.ReviewRewardYesText", 30}, {"Option_Menu.CloudNoticeText", 30},
          {"Option_Menu.CloudLoadText", 25}, {"Option_Menu.CloudSaveText", 25}}},
        {TextSetId::Russian,
         {{"Picture_Menu.CloseText", 30}, {"Picture_Menu.SaveText", 30}, {"Picture_Menu.BoastText", 30},
          {"Option_Menu.CloudLoadText", 20}, {"Option_Menu.CloudSaveText", 20}, {"Option_Menu.CloudNoticeText", 30},
          {"Reward_Menu.ReviewRewardYesText", 25}, {"Boast_Menu.ClostText", 28}, {"Boast_Menu.BoastText", 28}}},
    };
    for (const auto& [id, sizes] : expected) {
        // Gathered into a map so that the order of a set's entries does not matter. Comparing
        // whole maps catches a missing entry, an extra one and a wrong size alike.
        Sizes got;
        for (const localization::FontSizeChange& c : localization::TextSetOf(id).fontSizes)
            got[std::string(c.widget)] = c.fontSize;
        EXPECT_EQ(got, sizes) << localization::TextSetOf(id).code;
    }
}

// --- in the scene -------------------------------------------------------------------

class LocalizingSceneTest : public SceneFixture {
protected:
    // This helper and the ones below ask scene() again at each call and keep no reference, so they
    // still lead to the right widgets after a test has relaunched the scene. They dereference
    // without a check and need the dialogs to be there.
    Localizing& texts() { return *scene().ui->Localizing; }
    engine::Text& boast() { return *scene().boastMenu->BoastText; }
    engine::Text& close() { return *scene().boastMenu->ClostText; }
    engine::Text& continueVideo() { return *scene().continueMenu->WatchAD_for_Continue_Text; }
    engine::Text& tripleVideo() { return *scene().resultMenu->WatchAD_for_X3_Text; }
};

// Row by row, the widgets the dialogs registered for it, in the order they are written;
// the status lines take rows 10 and 12. Each widget is the field its name says, which is
// how the font-size tables find it.
TEST_F(LocalizingSceneTest, EachRowGoesToItsWidgetsInTheirOrder) {
    // Position 0 is row 1. The two empty lists are rows 10 and 12, whose texts go to static
    // strings and not to a widget.
    const std::vector<std::vector<std::string>> expected = {
        {"Picture_Menu.BoastText", "Boast_Menu.BoastText"},
        {"Picture_Menu.CloseText", "Boast_Menu.ClostText"},
        {"Reward_Menu.CoinAskText"},
        {"Finish_Menu.FinishYesText", "Reward_Menu.CoinRewardYesText"},
        {"Finish_Menu.FinishCloseText", "Reward_Menu.CoinRewardCloseText"},
        {"Reward_Menu.ReviewAskText"},
        {"Reward_Menu.ReviewRewardYesText"},
        {"Finish_Menu.FinishAskText"},
        {"Option_Menu.CloudSaveText", "Picture_Menu.SaveText"},
        {},
        {"Option_Menu.CloudLoadText"},
        {},
        {"Option_Menu.CloudNoticeText"},
        {"Finish_Menu.Recommend_Text"},
        {"Game_Continue_Menu.WatchAD_for_Continue_Text"},
        {"Game_Result_Menu.WatchAD_for_X3_Text"},
    };
    // One list for each row, filled in the order of RowWidgets. The comparison is therefore strict
    // about order within a row, but not about how the rows are mixed with each other.
    std::vector<std::vector<std::string>> got(localization::kRowCount);
    for (const Localizing::RowWidget& w : texts().RowWidgets) {
        // Must stop the test on failure, since the next line uses row - 1 as an index: a row of 0
        // or one past the end would reach outside the list.
        ASSERT_TRUE(w.row >= 1 && w.row <= localization::kRowCount) << w.name << " row " << w.row;
        got[w.row - 1].push_back(w.name);
    }
    for (int row = 1; row <= localization::kRowCount; ++row) EXPECT_EQ(got[row - 1], expected[row - 1]) << "row " << row;
    // Ties the two constants to the rows left empty above. If a status line moves to another row,
    // the constant, the list and the texts of all sets have to move together.
    EXPECT_EQ(localization::kSaveIngRow, 10);
    EXPECT_EQ(localization::kLoadIngRow, 12);

    const app::GameScene& s = scene();
    // Each registered name beside the field it claims to be. The rows above compare names only, so
    // a widget registered under another one's name would pass there and is caught here.
    const std::map<std::string, const engine::Text*> fields = {
        {"Picture_Menu.BoastText", s.pictureMenu->BoastText},
        {"Picture_Menu.CloseText", s.pictureMenu->CloseText},
        {"Picture_Menu.SaveText", s.pictureMenu->SaveText},
        {"Boast_Menu.BoastText", s.boastMenu->BoastText},
        {"Boast_Menu.ClostText", s.boastMenu->ClostText},
        {"Reward_Menu.CoinAskText", s.rewardMenu->CoinAskText},
        {"Reward_Menu.CoinRewardYesText", s.rewardMenu->CoinRewardYesText},
        {"Reward_Menu.CoinRewardCloseText", s.rewardMenu->CoinRewardCloseText},
        {"Reward_Menu.ReviewAskText", s.rewardMenu->ReviewAskText},
        {"Reward_Menu.ReviewRewardYesText", s.rewardMenu->ReviewRewardYesText},
        {"Finish_Menu.FinishYesText", s.finishMenu->FinishYesText},
        {"Finish_Menu.FinishCloseText", s.finishMenu->FinishCloseText},
        {"Finish_Menu.FinishAskText", s.finishMenu->FinishAskText},
        {"Finish_Menu.Recommend_Text", s.finishMenu->Recommend_Text},
        {"Option_Menu.CloudSaveText", s.optionMenu->CloudSaveText},
        {"Option_Menu.CloudLoadText", s.optionMenu->CloudLoadText},
        {"Option_Menu.CloudNoticeText", s.optionMenu->CloudNoticeText},
        {"Game_Continue_Menu.WatchAD_for_Continue_Text", s.continueMenu->WatchAD_for_Continue_Text},
        {"Game_Result_Menu.WatchAD_for_X3_Text", s.resultMenu->WatchAD_for_X3_Text},
    };
    for (const Localizing::RowWidget& w : texts().RowWidgets) {
        const auto field = fields.find(w.name);
        // Asserted because the iterator is dereferenced below; a newly registered widget has to be
        // added to the map first.
        ASSERT_NE(field, fields.end()) << w.name;
        // Checked apart from the comparison that follows, as a null widget would equal a null
        // field and pass.
        EXPECT_NE(w.widget, nullptr) << w.name;
        EXPECT_EQ(w.widget, field->second) << w.name;
    }
}

// The hub's start applies the engine's language; until then the status lines are empty.
TEST_F(LocalizingSceneTest, TheHubsStartWritesTheSystemLanguagesTexts) {
    // The language has to be set before the relaunch, which builds the engine that reads it.
    // Setting it afterwards would leave the scene with the language it already had.
    language = "ko-KR";
    Relaunch();
    ASSERT_NE(scene().ui->Localizing, nullptr);
    // The status lines are static and so outlive a scene. They must be empty at this point even if
    // an earlier test in the same process has filled them.
    EXPECT_EQ(Localizing::saveIngText, "");
    EXPECT_EQ(Localizing::loadIngText, "");
    StartUp();
    // From here on the start-up alone has done the work: rows 1, 2, 15 and 16 have reached their
    // widgets and rows 10 and 12 the two status strings, with no call to LanguageSetByCode by the
    // test.
    EXPECT_EQ(Localizing::GameLanguage, L::Korean);
    EXPECT_EQ(boast().text, "자랑 하기");
    EXPECT_EQ(close().text, "닫 기");
    EXPECT_EQ(continueVideo().text, "광고보고 계속하기");
    EXPECT_EQ(tripleVideo().text, "광고보고 3배받기");
    EXPECT_EQ(Localizing::saveIngText, "저장중입니다.");
    EXPECT_EQ(Localizing::loadIngText, "로딩중입니다.");
}

TEST_F(LocalizingSceneTest, ChineseSimplifiedGetsTheTraditionalCharacters) {
    StartUp();
    // Applied on top of the language from the start-up, so each text below has replaced another
    // one. The language and its text set are separate things: the first stays ChineseSimplified
    // while the second is the shared Chinese set.
    texts().LanguageSetByCode(L::ChineseSimplified);
    EXPECT_EQ(Localizing::GameLanguage, L::ChineseSimplified);  // kept as given
    EXPECT_EQ(boast().text, "誇耀");
    EXPECT_EQ(close().text, "關閉");
    EXPECT_EQ(continueVideo().text, "觀看廣告後繼續");
    EXPECT_EQ(tripleVideo().text, "觀看廣告後獲得3倍");
    EXPECT_EQ(Localizing::saveIngText, "保存中。");
}

// Spanish has no set of its own: the English texts, and every font as the scene made it.
TEST_F(LocalizingSceneTest, SpanishGetsEnglishAndNoFontChanges) {
    // Taken before StartUp, so these are the sizes the scene was built with. A change made by the
    // start-up's own language would show up as well as one made by Spanish.
    const int boastSize = boast().fontSize, closeSize = close().fontSize, videoSize = continueVideo().fontSize;
    StartUp();
    texts().LanguageSetByCode(L::Spanish);
    // The language is kept as Spanish even though the texts are English, so code that asks for
    // GameLanguage cannot conclude from it which set is in use.
    EXPECT_EQ(Localizing::GameLanguage, L::Spanish);
    EXPECT_EQ(boast().text, "Boast");
    EXPECT_EQ(close().text, "Close");
    EXPECT_EQ(continueVideo().text, "WATCH AD");
    EXPECT_EQ(tripleVideo().text, "WATCH AD");
    EXPECT_EQ(Localizing::loadIngText, "Loading.");
    EXPECT_EQ(boast().fontSize, boastSize);
    EXPECT_EQ(close().fontSize, closeSize);
    EXPECT_EQ(continueVideo().fontSize, videoSize);
}

// A second set overwrites every text; a font size the first set changed stays unless the
// second sets it too. Applying a set again changes nothing. (Tables read in scene units
// one to one, so that their sizes show.)
TEST_F(LocalizingSceneTest, ASecondSetOverwritesTheTextsButNotTheFirstsFontSizes) {
    StartUp();
    // With a unit of 1 a table size arrives unchanged: the 28 in the Russian table becomes font
    // size 28.
    texts().tableFontUnit = 1.0f;
    const int videoSize = continueVideo().fontSize;
    texts().LanguageSetByCode(L::Russian);
    EXPECT_EQ(boast().text, "Похвастаться");
    EXPECT_EQ(close().text, "Закрыть");
    EXPECT_EQ(boast().fontSize, 28);
    EXPECT_EQ(close().fontSize, 28);
    EXPECT_EQ(continueVideo().text, "WATCH AD");
    // The Russian table has no entry for this widget, so its size stays as it was although its
    // text was written.
    EXPECT_EQ(continueVideo().fontSize, videoSize);

    // A repeated call must not scale a size that was already scaled; 28 stays 28.
    texts().LanguageSetByCode(L::Russian);
    EXPECT_EQ(boast().text, "Похвастаться");
    EXPECT_EQ(boast().fontSize, 28);

    // The German table names neither of the popup's two captions, so their 28 can only come from
    // the Russian set before it. The texts and the status line are all German by now.
    texts().LanguageSetByCode(L::German);
    EXPECT_EQ(boast().text, "Stolz");
    EXPECT_EQ(close().text, "Schlie\u00DFen");
    EXPECT_EQ(Localizing::saveIngText, "Speichert.");
    EXPECT_EQ(boast().fontSize, 28);
    EXPECT_EQ(close().fontSize, 28);
}

// The tables' sizes are read in the scene's units: there a translated caption is as large
// as the English one it replaces (its box shrinks it if it must), never larger, and a
// table size below the scene's still shrinks its widget. Switching back to English keeps
// the sizes, as the tables say.
TEST_F(LocalizingSceneTest, TableSizesAreReadInTheScenesUnitsAndNeverGrowAWidget) {
    engine::Text& cloudSave = *scene().optionMenu->CloudSaveText;
    engine::Text& review = *scene().rewardMenu->ReviewAskText;
    // Read before StartUp so that they are the scene's own sizes, the upper limit for every
    // language applied below.
    const int saveSize = cloudSave.fontSize, boastSize = boast().fontSize, reviewSize = review.fontSize;
    StartUp();
    // The rest relies on this: with a larger unit the table sizes reach or pass the scene's sizes,
    // and the limit has something to hold back.
    ASSERT_GT(texts().tableFontUnit, 1.0f);
    // These are the four languages with font tables, and together they touch all three widgets:
    // the save caption in French, German and Russian, the popup caption in Russian and the ask
    // text in Korean. They run one after another without a reset, so a size shrunk by one would
    // still show under the next.
    for (L language : {L::French, L::German, L::Russian, L::Korean}) {
        texts().LanguageSetByCode(language);
        EXPECT_EQ(cloudSave.fontSize, saveSize) << Localizing::TextSetInUse().code;
        EXPECT_EQ(boast().fontSize, boastSize) << Localizing::TextSetInUse().code;
        EXPECT_EQ(review.fontSize, reviewSize) << Localizing::TextSetInUse().code;
    }
    // At half the unit French 20 reads below the scene's caption size, and shrinks it.
    texts().tableFontUnit *= 0.5f;
    // The unit is read when a language is applied, so the halved value takes effect only through
    // this call, even though French was in use earlier.
    texts().LanguageSetByCode(L::French);
    EXPECT_LT(cloudSave.fontSize, saveSize);
    // The table's 20 is multiplied by the unit and rounded to the nearest whole size; a unit of
    // 1.25, for example, would give 25.
    EXPECT_EQ(cloudSave.fontSize, static_cast<int>(std::lround(20.0f * texts().tableFontUnit)));
    // English has no font table and so nothing that could restore a size: the caption stays small
    // under English text.
    texts().LanguageSetByCode(L::English);
    EXPECT_LT(cloudSave.fontSize, saveSize);
}

// A scene without some dialogs still takes a language: the rows of the widgets nobody
// registered are skipped.
TEST_F(LocalizingSceneTest, MissingDialogsAreSkipped) {
    // Has to come before the removal, so that the English texts are already in the widgets that
    // are about to lose their entries.
    StartUp();
    // Drops only the registrations; the widgets themselves stay in the scene and can still be
    // read. The dot at the end of each prefix limits the match to that menu's own fields, so
    // Picture_Menu.BoastText keeps its entry in row 1 while Boast_Menu.BoastText loses its own.
    std::erase_if(texts().RowWidgets, [](const Localizing::RowWidget& w) {
        return w.name.starts_with("Boast_Menu.") || w.name.starts_with("Game_Result_Menu.");
    });
    texts().LanguageSetByCode(L::French);
    EXPECT_EQ(boast().text, "Boast");  // left as the English start-up wrote it
    // Still registered and therefore written, but the French text of row 15 is the same as the
    // English one.
    EXPECT_EQ(continueVideo().text, "WATCH AD");
    // This shows that French was really applied: the status line depends on no widget, so the
    // missing entries must not keep it from being set.
    EXPECT_EQ(Localizing::saveIngText, "Enregistrement");
}

}  // namespace

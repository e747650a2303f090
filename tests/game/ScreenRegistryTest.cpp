// The screens' registry: what the screens registered reaches the hub, the texts and the
// bot in the orders given, whatever order the screens registered in; a screen and an
// order that do not match stop the build, naming the screen.
#include "app/scene/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Registers back-key dialogs, text widgets and explore visits under short screen names, calls
// Arrange with the wanted orders, and looks at what reached the hub, the Localizing component and
// the scene. The engine here holds only the objects the tests create, and the GameScene starts out
// default-made. Errors are expected as std::logic_error, either from AddTexts at registration or
// from Arrange when the screens and an order disagree.
class ScreenRegistryTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineConfig{.seed = 1}};
    // This and the next member are initialised from engine, so engine has to stay declared above
    // them.
    UI_Control& hub = engine.CreateObject("UI_Control").AddComponent<UI_Control>();
    Localizing& texts = engine.CreateObject("Localizing").AddComponent<Localizing>();
    app::GameScene scene;
    app::ScreenRegistry registry;
    std::vector<std::string> closed;  // the back-key closes run, by screen

    void BackKey(const std::string& screen) {
        // Always reports itself open, so a closing pass runs every entry and closed records the
        // order. The screen's name is captured by value because the closure is called after this
        // function has returned.
        registry.AddBackKeyDialog(screen, {nullptr, [] { return true; }, [this, screen] { closed.push_back(screen); }});
    }
    engine::Text& Widget(const char* name) { return engine.CreateObject(name).AddComponent<engine::Text>(); }
    // An order left out is empty, which fits a test that registered nothing of that kind.
    void Arrange(std::span<const std::string_view> backKey, std::span<const std::string_view> text = {},
                 std::span<const std::string_view> visits = {}) {
        registry.Arrange({backKey, text, visits}, hub, texts, scene);
    }
};

TEST_F(ScreenRegistryTest, PartsReachTheGameInTheOrdersGivenNotInTheirRegistrations) {
    BackKey("B");
    BackKey("A");
    // The widgets a and b1 share row 1, so the order within a row shows; b3 sits alone on row 3.
    engine::Text& a = Widget("a");
    engine::Text& b1 = Widget("b1");
    engine::Text& b3 = Widget("b3");
    registry.AddTexts("B", {{1, "B.One", &b1}, {3, "B.Three", &b3}});
    registry.AddTexts("A", {{1, "A.One", &a}});
    engine::GameObject& panelA = engine.CreateObject("A");
    engine::GameObject& panelB = engine.CreateObject("B");
    registry.AddVisit("B", {.opener = "OpenB", .panel = &panelB});
    registry.AddVisit("A", {.opener = "OpenA", .panel = &panelA});

    // B was registered before A in all three kinds, so this order can only come out if Arrange
    // follows it and not the registrations.
    constexpr std::string_view order[] = {"A", "B"};
    Arrange(order, order, order);

    // The return value says that something was closed, and the pass leaves its trace in closed.
    ASSERT_TRUE(hub.MenuActiveCheckAndClose());
    EXPECT_EQ(closed, (std::vector<std::string>{"A", "B"}));
    std::vector<std::string> widgets;
    for (const Localizing::RowWidget& w : texts.RowWidgets) widgets.push_back(w.name);
    EXPECT_EQ(widgets, (std::vector<std::string>{"A.One", "B.One", "B.Three"}));
    ASSERT_EQ(scene.exploreVisits.size(), 2u);
    EXPECT_EQ(scene.exploreVisits[0].panel, &panelA);
    EXPECT_EQ(scene.exploreVisits[1].panel, &panelB);

    // Row by row; within a row in the order given: A's widget before B's.
    texts.LanguageSetByCode(engine::SystemLanguage::English);
    EXPECT_EQ(a.text, "Boast");
    EXPECT_EQ(b1.text, "Boast");
    EXPECT_EQ(b3.text, "Would you like to see a simple ad and receive a bonus?");
}

TEST_F(ScreenRegistryTest, ATextWithoutAWidgetOrARowIsRefused) {
    engine::Text& t = Widget("t");
    // One fault in each entry: no widget, a row before the first, a row after the last. With row
    // 16 accepted below, 17 marks the upper bound exactly.
    for (const Localizing::RowWidget& w : {Localizing::RowWidget{1, "A.Missing", nullptr},
                                           Localizing::RowWidget{0, "A.Before", &t},
                                           Localizing::RowWidget{17, "A.After", &t}})
        EXPECT_THROW(registry.AddTexts("A", {w}), std::logic_error) << w.name;
    EXPECT_NO_THROW(registry.AddTexts("A", {{16, "A.Last", &t}}));
}

TEST_F(ScreenRegistryTest, AScreenAndAnOrderThatDoNotMatchStopTheBuild) {
    struct Case {
        const char* name;
        std::vector<std::string> registered;
        std::vector<std::string_view> order;
        // The quotes are part of the text looked for, so that 'A' is not found by chance in some
        // other word of the message.
        const char* named;  // the screen the message names
    };
    const Case cases[] = {
        {"registered without a place", {"A", "New_Menu"}, {"A"}, "'New_Menu'"},
        {"a place without a registration", {"A"}, {"A", "Gone_Menu"}, "'Gone_Menu'"},
        {"registered twice", {"A", "A"}, {"A"}, "'A'"},
        {"two places", {"A"}, {"A", "A"}, "'A'"},
    };
    for (const Case& c : cases) {
        // A new registry for each case, since registrations left from the case before would
        // themselves be a mismatch.
        app::ScreenRegistry fresh;
        // An empty dialog is enough: the mismatch is found by screen name and no close is run.
        for (const std::string& screen : c.registered) fresh.AddBackKeyDialog(screen, {});
        try {
            // Only the back-key order is filled in, so the message must also say that this is the
            // order at fault.
            fresh.Arrange({c.order, {}, {}}, hub, texts, scene);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("back-key"), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace

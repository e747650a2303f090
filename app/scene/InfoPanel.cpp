// The information popup: a card in the middle of the screen holding the six messages,
// one shown at a time; a tap on the message closes it. The garage's help button shows
// the first one.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/DisplayTextPanel.h"
#include "ui/MyFish_Menu.h"
#include "ui/PopupAnimation.h"
#include "ui/UI_Control.h"

namespace app {

// Builds the card hidden behind one table: each entry names a message's button, its text and its
// words, and a single loop turns the entries into widgets and stores them in the panel component's
// fields. The garage's opener and the screen's registration come after the loop, once those fields
// are set. The garage menu has to be built before this runs, because its help button hangs on that
// menu.
void BuildInfoPanel(SceneContext& ctx) {
    using glm::vec2;
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& card = ui.Panel(*ctx.canvasObject, "DisplayTextPanel", UiRect::At(UiAnchor::Centre, vec2(0, -200), vec2(900, 360)),
                          look::kCard, true);
    engine::GameObject& panel = card.gameObject();
    DisplayTextPanel& info = panel.AddComponent<DisplayTextPanel>();
    panel.AddComponent<PopupAnimation>();

    // Pointers to members let one loop fill twelve separate fields; an entry that names the wrong
    // field would overwrite another message's widget.
    struct Message {
        engine::Button* DisplayTextPanel::*button;
        engine::Text* DisplayTextPanel::*text;
        const char* name;
        const char* words;
    };
    static constexpr Message kMessages[] = {
        {&DisplayTextPanel::FirstClickTextBtn, &DisplayTextPanel::FirstClickText, "FirstClickText",
         "Tap an unlocked car to see it up close."},
        {&DisplayTextPanel::AquariumFishFullTextBtn, &DisplayTextPanel::AquariumFishFullText, "AquariumFishFullText",
         "The garage is full."},
        {&DisplayTextPanel::CreateBaseFishTextBtn, &DisplayTextPanel::CreateBaseFishText, "CreateBaseFishText",
         "Reach a level's goal to unlock its car."},
        {&DisplayTextPanel::ViewSizeTextBtn, &DisplayTextPanel::ViewSizeText, "ViewSizeText",
         "CAM in the menu sets how far the camera sees."},
        {&DisplayTextPanel::FinalLevelTextBtn, &DisplayTextPanel::FinalLevelText, "FinalLevelText",
         "Every car is yours: the championship is open!"},
        {&DisplayTextPanel::LevelUpTextBtn, &DisplayTextPanel::LevelUpText, "LevelUpText",
         "A new level is open."},
    };
    for (const Message& m : kMessages) {
        // The see-through button fills the card, so a tap anywhere on it closes the popup. The
        // joined name, such as "FirstClickTextBtn", is a temporary that lasts only until this
        // statement ends.
        engine::Button& button = ui.Button(panel, (std::string(m.name) + "Btn").c_str(), UiRect::Fill(),
                                           glm::vec4(0.0f), info, "DisplayTextPanel_Close");
        engine::Text& text = ui.Label(button.gameObject(), m.name, UiRect::Fill(40), 52, m.words, look::kWhite);
        info.*m.button = &button;
        info.*m.text = &text;
        // Every message starts hidden; otherwise all six would lie on top of each other in the
        // same box.
        button.gameObject().SetActive(false);
    }

    // Without a garage menu the popup is still built and registered, just without this opener.
    if (MyFish_Menu* garage = ctx.scene.garageMenu) {
        auto& help = ui.Button(garage->gameObject(), "MyFish_Menu_HelpBtn",
                               UiRect::At(UiAnchor::Bottom, vec2(-330, -330), vec2(170, 170)), look::kPlain, info,
                               "DisplayTextPanelActive", 0);
        ui.Label(help.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "?", look::kWhite);
    }

    // The back key is given the same close method that a tap on a message calls by name.
    RegisterScreen(ctx, info,
                   {.hub = &UI_Control::DisplayTextPanel, .scene = &GameScene::infoPanel,
                    .backKeyClose = &DisplayTextPanel::DisplayTextPanel_Close});
}

}  // namespace app

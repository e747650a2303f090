/*
 * Collects what the screens register, each part under its screen's name, and later deals the parts
 * out in orders fixed elsewhere. The Add methods only queue, so builders may run in any sequence.
 * Arrange then empties the three queues into the hub, the texts and the scene, and has to come
 * after the last registration. A screen and an order that disagree end in an exception.
 */
#include "app/scene/ScreenRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

// Calls `put` with each registered part in `order`, after checking that the screens of the
// order and those that registered such a part are the same, each once.
template <class T, class Put>
void InOrder(const char* what, std::span<const std::string_view> order, std::vector<std::pair<std::string, T>>& parts,
             Put put) {
    const auto fail = [what](const std::string& screen, const char* problem) {
        throw std::logic_error("screens: '" + screen + "' " + problem + " in the " + what + " order");
    };
    // Catches a part whose screen the order lacks or lists twice, before anything is handed on.
    for (const auto& [screen, part] : parts)
        if (std::count(order.begin(), order.end(), screen) != 1)
            fail(screen, "registered a part but has no place (or more than one)");
    for (const std::string_view screen : order) {
        const auto named = [screen](const auto& p) { return p.first == screen; };
        // Also catches a screen that registered twice, which passes the loop above. Names earlier
        // in the order have already been handed on when this throws.
        if (std::count_if(parts.begin(), parts.end(), named) != 1)
            fail(std::string(screen), "is named but registered no part (or more than one)");
        // Only the part is moved out; its name stays in the list, so the counts for later names
        // remain right.
        put(std::move(std::find_if(parts.begin(), parts.end(), named)->second));
    }
    parts.clear();
}

}  // namespace

void ScreenRegistry::AddBackKeyDialog(std::string screen, UI_Control::BackKeyDialog dialog) {
    backKey_.emplace_back(std::move(screen), std::move(dialog));
}

void ScreenRegistry::AddTexts(std::string screen, std::vector<Localizing::RowWidget> widgets) {
    // Rows run from 1 to kRowCount inclusive, so row 0 is refused. Nothing is stored unless all
    // the widgets pass.
    for (const Localizing::RowWidget& w : widgets)
        if (!w.widget || w.row < 1 || w.row > localization::kRowCount)
            throw std::logic_error("screens: '" + screen + "' registered '" + w.name + "' without a widget or a row");
    texts_.emplace_back(std::move(screen), std::move(widgets));
}

void ScreenRegistry::AddVisit(std::string screen, ExploreVisit visit) {
    visits_.emplace_back(std::move(screen), visit);
}

void ScreenRegistry::Arrange(const ScreenOrders& orders, UI_Control& hub, Localizing& texts, GameScene& scene) {
    InOrder("back-key", orders.backKey, backKey_,
            [&](UI_Control::BackKeyDialog d) { hub.BackKeyDialogs.push_back(std::move(d)); });
    InOrder("text", orders.texts, texts_, [&](std::vector<Localizing::RowWidget> widgets) {
        // A screen's widgets keep their own sequence: with the order B, A, where A registered a1,
        // a2 and B registered b1, the result is b1, a1, a2.
        for (Localizing::RowWidget& w : widgets) texts.RowWidgets.push_back(std::move(w));
    });
    InOrder("visit", orders.visits, visits_, [&](ExploreVisit v) { scene.exploreVisits.push_back(v); });
}

void RegisterPanel(SceneContext& ctx, engine::GameObject& panel, bool startsShown) {
    ctx.scene.screens.push_back(&panel);
    // A panel that starts shown is left in its present state, not activated.
    if (!startsShown) panel.SetActive(false);
}

}  // namespace app

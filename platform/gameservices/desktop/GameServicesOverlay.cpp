/*
 * Fills the overlay's widgets with a slot list or a text and passes the player's choices to the
 * game services. Showing a screen activates the shade and freezes the engine under this object's
 * name; Hide() undoes both. Button presses come with a row number, which is looked up in the slot
 * names kept from the last ShowSlots(). The frame step handles the back key, then lets the
 * services run what is due.
 */
#include "platform/gameservices/desktop/GameServicesOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"

namespace platform {

std::span<const engine::Operation> GameServicesOverlay::Operations() const {
    static constexpr std::array ops{
        QM_OP(GameServicesOverlay, PickSlot),
        QM_OP(GameServicesOverlay, DeleteSlot),
        QM_OP(GameServicesOverlay, NewSlot),
        QM_OP(GameServicesOverlay, Close),
    };
    return ops;
}

void GameServicesOverlay::Update() {
    engine::Engine& engine = gameObject().engine();
    // A screen that showed as the frame began takes its back key; one a completion below
    // brings up waits for the next.
    if (showing() && engine.input().GetKeyDown(engine::Key::Escape)) Close();
    // Called whether or not a screen shows, since pending requests complete from here.
    if (services) services->Advance(engine.appTime());
}

// Releases the hold if the overlay goes while a screen shows; otherwise the engine would stay
// frozen by an object that is gone.
void GameServicesOverlay::OnDetached(engine::Engine& engine) { engine.SetFrozenBy(this, false); }

void GameServicesOverlay::Shown() {
    shade->SetActive(true);
    gameObject().engine().SetFrozenBy(this, true);
}

// The row indexes the names last shown: with three slots, row 2 is passed on and row 3 is ignored.
// After ShowText() the list is empty, so every row is ignored.
void GameServicesOverlay::PickSlot(int row) {
    if (!services || row < 0 || row >= static_cast<int>(slotNames_.size())) return;
    services->SlotChosen(slotNames_[static_cast<size_t>(row)]);
}

void GameServicesOverlay::DeleteSlot(int row) {
    if (!services || row < 0 || row >= static_cast<int>(slotNames_.size())) return;
    services->DeleteChosen(slotNames_[static_cast<size_t>(row)]);
}

void GameServicesOverlay::NewSlot() {
    if (services) services->NewChosen();
}

// Only tells the services; the shade and the hold stay until Hide() is called.
void GameServicesOverlay::Close() {
    if (services) services->ScreenClosed();
}

bool GameServicesOverlay::showing() const { return shade && shade->activeSelf(); }

void GameServicesOverlay::ShowSlots(const std::string& heading, const std::vector<std::string>& names,
                                    const std::vector<std::string>& details, bool allowCreate, bool allowDelete) {
    slotNames_ = names;
    title->SetText(heading);
    body->SetText(names.empty() ? "No saved games" : "");
    // Visits every row, not just the used ones, so rows left from a longer list disappear: three
    // names leave rows 3 to 9 hidden.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool used = i < names.size();
        rows[i].object->SetActive(used);
        if (!used) continue;
        rows[i].name->SetText(names[i]);
        // A slot without a matching detail gets an empty text, which also clears what the row
        // showed before.
        rows[i].detail->SetText(i < details.size() ? details[i] : std::string());
        rows[i].deleteButton->SetActive(allowDelete);
    }
    newButton->SetActive(allowCreate);
    Shown();
}

void GameServicesOverlay::ShowText(const std::string& heading, const std::string& text) {
    slotNames_.clear();
    title->SetText(heading);
    body->SetText(text);
    for (Row& r : rows) r.object->SetActive(false);
    newButton->SetActive(false);
    Shown();
}

void GameServicesOverlay::Hide() {
    if (shade) shade->SetActive(false);
    gameObject().engine().SetFrozenBy(this, false);
}

}  // namespace platform

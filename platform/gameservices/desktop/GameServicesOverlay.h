#pragma once
// The desktop game services' own screens, drawn over the game on a canvas of their own:
// the saved-game selection (slots, create, delete, close), a leaderboard and the
// achievements. While one shows, the game's clock is held and the back key closes it.
// Its frame step, which goes on while the game is held, also delivers the services' due
// completions.
#include "engine/core/Component.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class DesktopGameServices;

class GameServicesOverlay : public engine::Behaviour<GameServicesOverlay> {
public:
    static constexpr int kMaxRows = 10;
    static constexpr bool kStepsWhileFrozen = true;

    struct Row {
        engine::GameObject* object = nullptr;
        engine::Text* name = nullptr;
        engine::Text* detail = nullptr;
        engine::GameObject* deleteButton = nullptr;
    };

    DesktopGameServices* services = nullptr;
    engine::GameObject* shade = nullptr;  // the whole screen while a screen shows
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;  // leaderboard lines, the achievements' note, "no saved games"
    std::array<Row, kMaxRows> rows{};
    engine::GameObject* newButton = nullptr;

    std::span<const engine::Operation> Operations() const override;
    void Update() override;

    // Button handlers.
    void PickSlot(int row);
    void DeleteSlot(int row);
    void NewSlot();
    void Close();

    bool showing() const;
    // The rows' slot names as they show now.
    const std::vector<std::string>& slotNames() const { return slotNames_; }

    void ShowSlots(const std::string& heading, const std::vector<std::string>& names,
                   const std::vector<std::string>& details, bool allowCreate, bool allowDelete);
    void ShowText(const std::string& heading, const std::string& text);
    void Hide();

protected:
    void OnDetached(engine::Engine& engine) override;

private:
    void Shown();
    std::vector<std::string> slotNames_;
};

}  // namespace platform

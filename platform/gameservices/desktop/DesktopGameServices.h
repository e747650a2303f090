#pragma once
// The desktop stand-in for the phone's game-services client. Its "cloud" is a SQLite file
// of its own in the app's folder; its screens are overlays over the game that hold the
// game still and take the back key, as the phone's activities do; sign-in and every
// transfer take a little time of the app's clock, as a real service's do (a held game does
// not stop them), and complete from the engine's frame loop on the main thread.
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/desktop/CloudStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}

namespace platform {

class GameServicesOverlay;

struct DesktopGameServicesOptions {
    bool signInFails = false;  // every sign-in completes with failure
    float signInSeconds = 0.8f;
    float transferSeconds = 0.4f;
};

class DesktopGameServices final : public GameServices {
public:
    enum class Screen { None, SavedGames, Leaderboard, Achievements };

    // `file` is the services' own database (<app>/gameservices.db). Builds its overlay in
    // `engine`, which must outlive this object. Throws std::runtime_error when the file
    // cannot be opened.
    DesktopGameServices(engine::Engine& engine, std::filesystem::path file, DesktopGameServicesOptions options = {});
    ~DesktopGameServices() override;
    DesktopGameServices(const DesktopGameServices&) = delete;
    DesktopGameServices& operator=(const DesktopGameServices&) = delete;

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(SignInDone done) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;
    void ShowAchievements() override;
    bool IsShowingScreen() const override { return screen_ != Screen::None; }
    void ShowSelectSavedGame(const SavedGameScreen& screen, SelectDone done) override;
    void OpenSavedGame(std::string_view name, DataSource source, ConflictStrategy strategy, OpenDone done) override;
    void ReadSavedGame(const SavedGame& game, ReadDone done) override;
    void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<std::uint8_t> data,
                         CommitDone done) override;

    Screen screen() const { return screen_; }
    GameServicesOverlay& overlay() { return *overlay_; }
    CloudStore& store() { return store_; }
    // Requests still waiting for their completion.
    size_t pendingCount() const { return pending_.size(); }

    // The overlay's side: runs the completions that are due (its frame step), and the
    // player's choices on the selection screen.
    void Advance(double now);
    void SlotChosen(const std::string& name);
    void NewChosen();
    void DeleteChosen(const std::string& name);
    void ScreenClosed();

private:
    void After(float seconds, std::function<void()> run);
    void RefreshSlots();
    void EndSelection(SelectStatus status, SavedGame game);

    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    engine::Engine& engine_;
    CloudStore store_;
    DesktopGameServicesOptions options_;
    GameServicesOverlay* overlay_ = nullptr;
    engine::GameObject* overlayObject_ = nullptr;
    bool signedIn_ = false;
    Screen screen_ = Screen::None;
    SavedGameScreen selection_;
    SelectDone selectDone_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
    std::uint64_t order_ = 0;
};

}  // namespace platform

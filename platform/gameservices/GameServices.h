#pragma once
// The game-services client as the game sees it: the player's sign-in, score reports to a
// leaderboard, the client's own leaderboard and achievement screens, and its saved games.
// Every completion arrives later, on the main thread, from the engine's frame loop; none
// is ever called from inside the call that started the request.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a selection screen ended: a slot picked (or a new one asked for), or anything else.
enum class SelectStatus { Selected, Closed, Failed };
// How a saved-game request ended.
enum class RequestStatus { Success, Failed, NotOpen };
// Where an open reads the slot from.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
// Which version wins when the device's and the service's copies of a slot differ.
enum class ConflictStrategy { UseLongestPlaytime, UseMostRecentlySaved };

struct SavedGame {
    std::string name;  // empty: the player asked for a new slot
    std::string description;
    std::chrono::milliseconds playedTime{0};
    bool isOpen = false;  // came from an open request and may be read or committed
};

struct SavedGameScreen {
    std::string title;
    int maxSlots = 10;
    bool allowCreate = false;
    bool allowDelete = false;
};

struct SavedGameUpdate {
    std::chrono::milliseconds playedTime{0};
    std::string description;
};

class GameServices {
public:
    using SignInDone = std::function<void(bool success)>;
    using ReportDone = std::function<void(bool success)>;
    using SelectDone = std::function<void(SelectStatus, const SavedGame&)>;
    using OpenDone = std::function<void(RequestStatus, const SavedGame&)>;
    using ReadDone = std::function<void(RequestStatus, const std::vector<std::uint8_t>&)>;
    using CommitDone = std::function<void(RequestStatus, const SavedGame&)>;

    virtual ~GameServices() = default;

    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(SignInDone done) = 0;

    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) = 0;
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
    // One of the client's own screens (leaderboard, achievements, saved games) covers the game now.
    virtual bool IsShowingScreen() const = 0;

    virtual void ShowSelectSavedGame(const SavedGameScreen& screen, SelectDone done) = 0;
    virtual void OpenSavedGame(std::string_view name, DataSource source, ConflictStrategy strategy,
                               OpenDone done) = 0;
    virtual void ReadSavedGame(const SavedGame& game, ReadDone done) = 0;
    virtual void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                 std::vector<std::uint8_t> data, CommitDone done) = 0;
};

}  // namespace platform

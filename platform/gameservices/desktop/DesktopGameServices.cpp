/*
 * Runs the game-services client on the desktop: a CloudStore holds the data, an overlay shows the
 * screens, and a queue delays the answers. Requests put their completion in the queue through
 * After, and Advance runs those that are due, so answers come from the frame loop and not from
 * inside the request. Button presses come back through SlotChosen, NewChosen, DeleteChosen and
 * ScreenClosed, which act according to `screen_`. A saved-game selection keeps its callback in
 * `selectDone_` until EndSelection hides the screen and queues the answer.
 */
#include "platform/gameservices/desktop/DesktopGameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/gameservices/desktop/GameServicesOverlay.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace platform {
namespace {

constexpr int kOverlaySortOrder = engine::Canvas::kOverlaySortOrder;  // over every canvas of the game
constexpr glm::vec4 kShade(0.0f, 0.0f, 0.0f, 0.6f);
constexpr glm::vec4 kCard(0.96f, 0.96f, 0.98f, 1.0f);
constexpr glm::vec4 kHeader(0.10f, 0.45f, 0.30f, 1.0f);
constexpr glm::vec4 kRow(0.86f, 0.88f, 0.92f, 1.0f);
constexpr glm::vec4 kDelete(0.85f, 0.30f, 0.28f, 1.0f);
constexpr glm::vec4 kAction(0.10f, 0.45f, 0.30f, 1.0f);
constexpr glm::vec4 kInk(0.10f, 0.10f, 0.14f, 1.0f);
constexpr glm::vec4 kWhite(1.0f);

// Widgets in canvas units, each box centred `centre` from the top centre of its parent.
template <class W>
W& Widget(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
    auto& w = e.CreateObject(name, &parent).AddComponent<W>();
    w.Place(glm::vec2(0.5f, 0.0f), centre, size);
    return w;
}

engine::Image& Box(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 centre, glm::vec2 size,
                   glm::vec4 color) {
    auto& image = Widget<engine::Image>(e, parent, name, centre, size);
    image.color = color;
    return image;
}

// A label has no position of its own: it stretches over its parent, so text that needs a place
// gets a box first, as the slot names and details do.
engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const char* name, int fontSize, glm::vec4 color,
                    engine::TextAlign align = engine::TextAlign::Center) {
    auto& text = e.CreateObject(name, &parent).AddComponent<engine::Text>();
    text.Stretch(12.0f);
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = align;
    text.bestFit = true;
    return text;
}

// The button shares its object and its rectangle with the image. A press is bound to the overlay
// by the text of `op`, and `argument` carries the row's index, so ten rows can share one
// operation.
engine::GameObject& ButtonBox(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 centre,
                              glm::vec2 size, glm::vec4 color, GameServicesOverlay& target, std::string_view op,
                              int argument = 0) {
    engine::Image& face = Box(e, parent, name, centre, size, color);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.Place(glm::vec2(0.5f, 0.0f), centre, size);
    button.Bind(target, op, argument);
    return face.gameObject();
}

// Builds the screen once and leaves pointers to its changing parts in the overlay. Everything
// visible hangs under the shade, so the one object is switched off at the end to start hidden.
GameServicesOverlay& BuildOverlay(engine::Engine& e, engine::GameObject& root) {
    root.AddComponent<engine::Canvas>().sortOrder = kOverlaySortOrder;
    auto& overlay = root.AddComponent<GameServicesOverlay>();
    engine::Image& shade = e.CreateObject("GameServicesShade", &root).AddComponent<engine::Image>();
    shade.Stretch();
    shade.color = kShade;  // takes every touch while a screen shows
    overlay.shade = &shade.gameObject();
    engine::GameObject& card = Box(e, *overlay.shade, "Card", glm::vec2(0, 960), glm::vec2(960, 1560), kCard).gameObject();
    engine::GameObject& header = Box(e, card, "Header", glm::vec2(0, 70), glm::vec2(960, 140), kHeader).gameObject();
    overlay.title = &Label(e, header, "Title", 64, kWhite);
    overlay.title->bold = true;
    // An invisible box from 170 to 1270 below the card's top. The text of the leaderboard and
    // achievement screens uses the same area as the slot rows.
    engine::GameObject& bodyBox = Box(e, card, "Body", glm::vec2(0, 720), glm::vec2(900, 1100), glm::vec4(0)).gameObject();
    overlay.body = &Label(e, bodyBox, "BodyText", 56, kInk);
    overlay.body->verticalAlignment = engine::TextVerticalAlign::Top;
    // Both name lists need at least kMaxRows entries, since the loop below indexes them with the
    // row number.
    static constexpr const char* kRowNames[] = {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4",
                                                "Slot5", "Slot6", "Slot7", "Slot8", "Slot9"};
    static constexpr const char* kDeleteNames[] = {"Delete0", "Delete1", "Delete2", "Delete3", "Delete4",
                                                   "Delete5", "Delete6", "Delete7", "Delete8", "Delete9"};
    for (int i = 0; i < GameServicesOverlay::kMaxRows; ++i) {
        auto& row = overlay.rows[static_cast<size_t>(i)];
        // Row 0 is centred at 210 and row 9 at 1218. With a height of 100 the rows stand 12 apart,
        // start below the header's 140 and end at 1268, above the bottom buttons, which begin at
        // 1380.
        const float y = 210.0f + static_cast<float>(i) * 112.0f;
        // Across the card the row runs from -460 to 280. The delete button, centred 460 to the
        // right of the row's centre, runs from 290 to 450, inside the card's half width of 480.
        row.object = &ButtonBox(e, card, kRowNames[i], glm::vec2(-90, y), glm::vec2(740, 100), kRow, overlay, "PickSlot", i);
        auto& nameBox = Box(e, *row.object, "NameBox", glm::vec2(0, 32), glm::vec2(740, 64), glm::vec4(0));
        row.name = &Label(e, nameBox.gameObject(), "Name", 44, kInk, engine::TextAlign::Left);
        auto& detailBox = Box(e, *row.object, "DetailBox", glm::vec2(0, 76), glm::vec2(740, 40), glm::vec4(0));
        row.detail = &Label(e, detailBox.gameObject(), "Detail", 28, kInk, engine::TextAlign::Left);
        // The delete button sits beside its row, not on it, so a press is never both.
        row.deleteButton = &ButtonBox(e, *row.object, kDeleteNames[i], glm::vec2(460, 50), glm::vec2(160, 100),
                                      kDelete, overlay, "DeleteSlot", i);
        Label(e, *row.deleteButton, "Text", 36, kWhite).SetText("Delete");
    }
    overlay.newButton = &ButtonBox(e, card, "NewSlot", glm::vec2(-220, 1450), glm::vec2(420, 140), kAction, overlay, "NewSlot");
    Label(e, *overlay.newButton, "Text", 52, kWhite).SetText("New save");
    engine::GameObject& close =
        ButtonBox(e, card, "CloseScreen", glm::vec2(220, 1450), glm::vec2(420, 140), kDelete, overlay, "Close");
    Label(e, close, "Text", 52, kWhite).SetText("Close");
    overlay.shade->SetActive(false);
    return overlay;
}

// Hours are not capped and part seconds are dropped: 3,725,900 ms is 3725 s and reads 1:02:05.
std::string PlayedText(std::chrono::milliseconds t) {
    const long long s = t.count() / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

}  // namespace

// The store opens in the initialiser list, so a file it refuses throws before any overlay is added
// to the engine's scene.
DesktopGameServices::DesktopGameServices(engine::Engine& engine, std::filesystem::path file,
                                         DesktopGameServicesOptions options)
    : engine_(engine), store_(std::move(file)), options_(options) {
    pending_.reserve(16);
    due_.reserve(16);
    overlayObject_ = &engine_.CreateObject("GameServicesOverlay");
    overlay_ = &BuildOverlay(engine_, *overlayObject_);
    overlay_->services = this;
}

DesktopGameServices::~DesktopGameServices() {
    // The engine outlives this object; its overlay goes with it.
    overlay_->services = nullptr;
    engine_.Destroy(*overlayObject_);
}

// A delay of 0 still waits for Advance. The queue is a member, so completions that hold `this` are
// dropped with the object instead of running after it.
void DesktopGameServices::After(float seconds, std::function<void()> run) {
    pending_.push_back({engine_.appTime() + seconds, order_++, std::move(run)});
}

void DesktopGameServices::Advance(double now) {
    if (pending_.empty()) return;
    // Completions may start the next request; those wait for a later frame.
    due_.clear();
    // The tolerance lets an entry run in the frame it falls due even if adding up the times left
    // it a hair late.
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [now](const Pending& p) { return p.due <= now + 1e-9; });
    // Due entries are moved out before any of them runs, because a completion may call After, and
    // that could reallocate `pending_` during the loop.
    std::move(pending_.begin(), firstLater, std::back_inserter(due_));
    pending_.erase(pending_.begin(), firstLater);
    // Entries due in the same frame run in the order they were requested, not by due time. If
    // sign-in was asked for first and a quicker transfer second, and one long frame covers both,
    // sign-in still answers first.
    std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due_) p.run();
    due_.clear();
}

void DesktopGameServices::SignIn(SignInDone done) {
    After(options_.signInSeconds, [this, done = std::move(done)] {
        // A failing attempt does not sign out a player who is already in; the answer gives the
        // resulting state rather than the outcome of this attempt.
        if (!options_.signInFails) signedIn_ = true;
        if (done) done(signedIn_);
    });
}

void DesktopGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) {
    // The client's board has the player's own score at once, as a phone's shows it before
    // the upload is confirmed: the game posts and opens the board in one go. The answer
    // comes after the transfer.
    const bool ok = signedIn_ && store_.PostScore(leaderboardId, score);
    // The result was fixed when the score was posted and only its delivery waits, so signing in
    // meanwhile does not turn a failure into a success.
    After(options_.transferSeconds, [ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void DesktopGameServices::ShowLeaderboard(std::string_view leaderboardId) {
    if (!signedIn_) return;  // the client shows nothing to a signed-out player
    std::string lines;
    int rank = 1;
    // The store returns each score once, highest first, so equal posts share one line and one
    // rank.
    for (std::int64_t s : store_.BestScores(leaderboardId, 10)) lines += std::to_string(rank++) + ".   " + std::to_string(s) + "\n";
    if (lines.empty()) lines = "No scores yet";
    overlay_->ShowText("LEADERBOARD", lines);
    screen_ = Screen::Leaderboard;
}

void DesktopGameServices::ShowAchievements() {
    if (!signedIn_) return;
    overlay_->ShowText("ACHIEVEMENTS", "No achievements unlocked yet");
    screen_ = Screen::Achievements;
}

void DesktopGameServices::ShowSelectSavedGame(const SavedGameScreen& screen, SelectDone done) {
    if (!signedIn_) {
        // `done` must hold a function here, as it is called without a test; the same goes for the
        // open, read and commit requests.
        After(options_.transferSeconds, [done = std::move(done)] { done(SelectStatus::Failed, {}); });
        return;
    }
    // A screen already open for another request ends as closed.
    if (screen_ == Screen::SavedGames) EndSelection(SelectStatus::Closed, {});
    selection_ = screen;
    // Keeps the list within the overlay's rows. A negative request becomes 0, which matters
    // because SQLite would read a negative limit as no limit.
    selection_.maxSlots = std::clamp(screen.maxSlots, 0, GameServicesOverlay::kMaxRows);
    selectDone_ = std::move(done);
    screen_ = Screen::SavedGames;
    // Comes last, since it reads the title, limit and permissions from `selection_`.
    RefreshSlots();
}

void DesktopGameServices::RefreshSlots() {
    std::vector<std::string> names, details;
    // Names and details are matched by index. The list is read afresh each time, so after a
    // deletion the rows close up and an older slot may move into view.
    for (const CloudStore::Slot& s : store_.Slots(selection_.maxSlots)) {
        names.push_back(s.name);
        details.push_back(s.description + "  (" + PlayedText(s.playedTime) + ")");
    }
    overlay_->ShowSlots(selection_.title, names, details, selection_.allowCreate, selection_.allowDelete);
}

void DesktopGameServices::EndSelection(SelectStatus status, SavedGame game) {
    overlay_->Hide();
    screen_ = Screen::None;
    // The callback is taken out and the member cleared, so one selection answers once. It is then
    // queued with no delay, which lets it open another screen without running inside the button
    // press.
    SelectDone done = std::move(selectDone_);
    selectDone_ = nullptr;
    if (done) After(0.0f, [done = std::move(done), status, game = std::move(game)] { done(status, game); });
}

void DesktopGameServices::SlotChosen(const std::string& name) {
    // Ignores a pick that arrives when the slot list is not the current screen.
    if (screen_ != Screen::SavedGames) return;
    SavedGame game;
    // The game gets a description of the slot, not an open one: `isOpen` is false, so it must go
    // through OpenSavedGame before reading or committing. If the slot cannot be found, only its
    // name is passed on.
    if (auto slot = store_.Find(name)) game = {slot->name, slot->description, slot->playedTime, false};
    else game.name = name;
    EndSelection(SelectStatus::Selected, std::move(game));
}

void DesktopGameServices::NewChosen() {
    // The empty SavedGame has no name, which is how a request for a new slot is told from a picked
    // one.
    if (screen_ == Screen::SavedGames && selection_.allowCreate) EndSelection(SelectStatus::Selected, {});
}

void DesktopGameServices::DeleteChosen(const std::string& name) {
    if (screen_ != Screen::SavedGames || !selection_.allowDelete) return;
    store_.Remove(name);
    // The screen stays open after a deletion and the selection's callback is not called; the
    // player can still pick or close.
    RefreshSlots();
}

void DesktopGameServices::ScreenClosed() {
    // Only the saved-game screen has a caller waiting for an answer; the other two are simply
    // hidden.
    if (screen_ == Screen::SavedGames) {
        EndSelection(SelectStatus::Closed, {});
        return;
    }
    overlay_->Hide();
    screen_ = Screen::None;
}

void DesktopGameServices::OpenSavedGame(std::string_view name, DataSource, ConflictStrategy, OpenDone done) {
    // One copy lives in the file, so there is never a conflict to resolve here.
    After(options_.transferSeconds, [this, name = std::string(name), done = std::move(done)] {
        // Opening an unknown name creates an empty slot, so a new save goes through the same path
        // as an old one.
        if (!signedIn_ || name.empty() || !store_.Ensure(name)) return done(RequestStatus::Failed, {});
        const auto slot = store_.Find(name);
        if (!slot) return done(RequestStatus::Failed, {});
        done(RequestStatus::Success, SavedGame{slot->name, slot->description, slot->playedTime, true});
    });
}

void DesktopGameServices::ReadSavedGame(const SavedGame& game, ReadDone done) {
    After(options_.transferSeconds, [this, game, done = std::move(done)] {
        // Whether the game is open is taken from the object passed in; the services keep no list
        // of open games.
        if (!game.isOpen) return done(RequestStatus::NotOpen, {});
        const auto slot = signedIn_ ? store_.Find(game.name) : std::nullopt;
        // A new slot with no data yet is a success with an empty vector; a missing slot or one
        // over the size limit is a failure.
        if (!slot || slot->dataTooLarge) return done(RequestStatus::Failed, {});
        done(RequestStatus::Success, slot->data);
    });
}

void DesktopGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                          std::vector<std::uint8_t> data, CommitDone done) {
    After(options_.transferSeconds, [this, game, update, data = std::move(data), done = std::move(done)] {
        if (!game.isOpen) return done(RequestStatus::NotOpen, {});
        // The slot is replaced as a whole, description and played time included. The data is
        // copied because captures are constant inside this lambda.
        CloudStore::Slot slot{game.name, update.description, update.playedTime, data};
        if (!signedIn_ || !store_.Write(slot)) return done(RequestStatus::Failed, {});
        // The returned game is no longer open, so the next commit with it needs another
        // OpenSavedGame first.
        done(RequestStatus::Success, SavedGame{game.name, update.description, update.playedTime, false});
    });
}

}  // namespace platform

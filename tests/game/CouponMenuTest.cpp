// The coupon dialog on the headless scene, over 127.0.0.1: the studio's own coupon
// service in-process, and small servers for each kind of bad reply. Numbers are typed
// into the dialog's field and inserted as a player does; frames run while the reply is
// on its way.
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/game/MenuStaging.h"
#include "ui/Coupon_Menu.h"
#include "ui/Option_Menu.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Answers every POST to the coupon path with one status and body, and keeps what came.
class ReplyServer {
public:
    ReplyServer(int status, std::string body) : status_(status), body_(std::move(body)) {
        // The handler runs on the server's own threads while the test reads from the main one, so
        // the three lists are touched under the mutex. status_ and body_ need no lock because they
        // do not change after construction.
        server_.Post(Coupon_Menu::kSpendCouponPath, [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                types_.push_back(req.get_header_value("Content-Type"));
                lengths_.push_back(req.get_header_value("Content-Length"));
            }
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so Url() is right as soon as the constructor
        // ends. The wait that follows matters to the destructor too: a stop() that came before the
        // server was running would have no effect, and join() would then hang.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ReplyServer() {
        // stop() makes the listening call return, which lets join() finish. Both must happen
        // before the members go, since the handler uses them through this.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + Coupon_Menu::kSpendCouponPath; }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::string Type() {
        std::lock_guard lock(mutex_);
        return types_.empty() ? "" : types_.back();
    }
    std::string Length() {
        std::lock_guard lock(mutex_);
        return lengths_.empty() ? "" : lengths_.back();
    }

private:
    httplib::Server server_;
    int status_;
    std::string body_;
    std::mutex mutex_;
    std::vector<std::string> bodies_, types_, lengths_;
    int port_ = 0;
    std::thread thread_;
};

// A socket on 127.0.0.1 that takes connections into its backlog and never answers.
class SilentServer {
public:
    // The kernel completes connections to a listening socket by itself, so a client can connect
    // and send although accept is not called, and then waits for a reply. The port is left at 0,
    // which lets the system pick a free one; getsockname reads it back for Url().
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { Close(); }
    // Setting fd_ to -1 makes a second call harmless, as when the destructor follows an explicit
    // Close().
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + Coupon_Menu::kSpendCouponPath; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class CouponMenuTest : public MenuStaging {
protected:
    void SetUp() override {
        MenuStaging::SetUp();
        StartUp();
        // This has to come after StartUp(), which takes the level from the store.
        Data::fishLevel = 10;
        // Past the splash, which lies over every dialog.
        hub().IntroPanel->GetComponent<engine::Button>()->Click();
    }

    Coupon_Menu& menu() { return *scene().couponMenu; }
    const std::string& Status() { return menu().StatusText->text; }

    void TapCentre(const engine::UiElement& e) {
        const engine::ScreenRect r = e.screenRect();
        engine().script().ScheduleTap(engine().frameCount(), {r.x + r.width / 2, r.y + r.height / 2});
        Frames(2);
    }
    engine::UiElement& Widget(const char* name) {
        engine::GameObject* o = Child(menu().gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::UiElement>();
    }

    // Opens the dialog, types `text` into its field and presses insert, as a player does.
    void Insert(const std::string& text, const std::string& url) {
        menu().Endpoint = url;
        // An open dialog is left as it is, because opening it again would clear the status line. A
        // test that needs a fresh line calls Coupon_Menu_Open() itself.
        if (!menu().ActiveStateGet()) menu().Coupon_Menu_Open();
        Frames(1);
        TapCentre(*menu().CouponText);
        ASSERT_TRUE(menu().CouponText->isFocused());
        // Text from an earlier insert stays in the field even when the dialog reopens, so it is
        // erased first. size() counts bytes, which is at least the number of characters, so there
        // are enough backspaces for text outside ASCII too.
        std::string erase(menu().CouponText->text.size(), '\b');
        engine().script().ScheduleText(engine().frameCount(), erase + text);
        Frames(1);
        ASSERT_EQ(menu().CouponText->text, text);
        TapCentre(Widget("InsertBtn"));
    }
    // Frames until the reply is in, within `seconds` of real time.
    bool Answered(std::chrono::milliseconds within = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        // The reply comes in real time and not in game time, so the loop is bounded by the steady
        // clock and sleeps between frames to let the server thread work. When nothing was sent it
        // ends at once, and the result is true.
        while (menu().ExchangeUnderWay() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        Frames(1);
        return !menu().ExchangeUnderWay();
    }
};

TEST_F(CouponMenuTest, TheStudiosServiceUnlocksLevelsOpensTheStartMenuThereAndStoresIt) {
    coupontest::ServedCoupons service;
    // The coupon is worth 3 levels, which takes the player from 10 to 13. It is typed with a
    // leading zero because the dialog wants nine characters, and the parsed number is still
    // 12345678.
    service.store().Add(coupons::Coupon{12345678, 3, std::nullopt});
    hub().Option_Menu->Option_Menu_Open();
    ASSERT_NO_FATAL_FAILURE(Insert("012345678", "http://127.0.0.1:" + std::to_string(service.port()) +
                                                    Coupon_Menu::kSpendCouponPath));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Status(), Coupon_Menu::kDone);
    EXPECT_FALSE(menu().ActiveStateGet());
    EXPECT_FALSE(hub().Option_Menu->ActiveStateGet());
    EXPECT_TRUE(startMenu().ActiveStateGet());
    EXPECT_EQ(startMenu().nowSettedLevelNum, 13);
    EXPECT_EQ(Data::fishLevel, 13);

    // The same coupon again: the service answers 0, and the line stays pending.
    ASSERT_NO_FATAL_FAILURE(Insert("012345678", menu().Endpoint));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Status(), Coupon_Menu::kApplying);
    EXPECT_EQ(Data::fishLevel, 13);

    Relaunch();
    StartUp();
    EXPECT_EQ(Data::fishLevel, 13) << "stored";
}

TEST_F(CouponMenuTest, TheBodyCarriesTheParsedNumberAndMalformedTextSendsNothing) {
    struct Case {
        const char* typed;
        const char* body;  // nullptr: malformed, nothing sent
    };
    // Blanks around the text are dropped, and what remains must be nine characters: ASCII digits
    // with at most one sign in front, which counts toward the nine. So "+12345678" passes with
    // eight digits while "12345678" alone does not. The body carries the parsed number, without
    // plus sign or leading zeros.
    const Case cases[] = {
        {" 123456789 ", "num=123456789"}, {"012345678", "num=12345678"}, {"+12345678", "num=12345678"},
        {"-12345678", "num=-12345678"},   {"000000000", "num=0"},        {"12345678", nullptr},
        {"1234567890", nullptr},          {"12345678a", nullptr},        {"abcdefghi", nullptr},
        {"1234 5678", nullptr},           {"+-1234567", nullptr},        {"", nullptr},
        {"１２３４５６７８９", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ReplyServer server(200, "0");
        // The reply "0" of the previous case leaves the dialog open with its line pending, and
        // presses are ignored in that state. Opening it again clears the line, so this case can
        // send.
        menu().Coupon_Menu_Open();
        ASSERT_NO_FATAL_FAILURE(Insert(c.typed, server.Url()));
        ASSERT_TRUE(Answered());
        if (!c.body) {
            EXPECT_EQ(Status(), Coupon_Menu::kMalformed);
            EXPECT_TRUE(server.Bodies().empty());
            continue;
        }
        ASSERT_EQ(server.Bodies(), std::vector<std::string>{c.body});
        EXPECT_EQ(server.Type(), "application/x-www-form-urlencoded");
        EXPECT_EQ(server.Length(), std::to_string(std::string(c.body).size()));
    }
}

TEST_F(CouponMenuTest, EachReplyGivesItsOutcome) {
    struct Case {
        int status;
        const char* reply;
        int fishLevel;
        const char* line;
        int level;  // the highest unlocked level afterwards
    };
    // A positive reply is added to the level and the sum stops at 89: 80 + 20 gives 89, and so
    // does 10 + 2147483647, a sum that would overflow a 32-bit int. Blanks and line ends around
    // the number are accepted, but other text or a number beyond 32 bits is unusable. The status
    // is decisive before the body, so a 500 with "3" unlocks nothing.
    const Case cases[] = {
        {200, "3", 10, Coupon_Menu::kDone, 13},
        {200, " 5\r\n", 80, Coupon_Menu::kDone, 85},
        {200, "20", 80, Coupon_Menu::kDone, 89},
        {200, "2147483647", 10, Coupon_Menu::kDone, 89},
        {200, "0", 10, Coupon_Menu::kApplying, 10},
        {200, "-4", 10, Coupon_Menu::kApplying, 10},
        {200, "", 10, Coupon_Menu::kUnusable, 10},
        {200, "three", 10, Coupon_Menu::kUnusable, 10},
        {200, "3 levels", 10, Coupon_Menu::kUnusable, 10},
        {200, "99999999999", 10, Coupon_Menu::kUnusable, 10},
        {500, "3", 10, Coupon_Menu::kNoConnection, 10},
        {404, "", 10, Coupon_Menu::kNoConnection, 10},
        {503, "0", 10, Coupon_Menu::kNoConnection, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " '" + c.reply + "'");
        ReplyServer server(c.status, c.reply);
        Data::fishLevel = c.fishLevel;
        menu().Coupon_Menu_Open();
        ASSERT_NO_FATAL_FAILURE(Insert("123456789", server.Url()));
        ASSERT_TRUE(Answered());
        EXPECT_EQ(Status(), c.line);
        EXPECT_EQ(Data::fishLevel, c.level);
        EXPECT_EQ(menu().ActiveStateGet(), c.line != Coupon_Menu::kDone) << "the dialog closes on success only";
        if (c.line == Coupon_Menu::kDone) {
            EXPECT_EQ(startMenu().nowSettedLevelNum, c.level);
        }
    }
}

TEST_F(CouponMenuTest, AReplyOfZeroKeepsThePendingLineUntilTheDialogReopens) {
    ReplyServer server(200, "0");
    ASSERT_NO_FATAL_FAILURE(Insert("123456789", server.Url()));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Status(), Coupon_Menu::kApplying);
    // The exchange is already over here, so it is the pending line that blocks these presses and
    // not a request under way.
    TapCentre(Widget("InsertBtn"));
    TapCentre(Widget("InsertBtn"));
    Frames(5);
    EXPECT_EQ(server.Bodies().size(), 1u) << "presses while pending send nothing";

    Click("Coupon_Menu_CloseBtn");
    menu().Coupon_Menu_Open();
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(menu().CouponText->text, "123456789") << "the typed text stays";
    TapCentre(Widget("InsertBtn"));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server.Bodies().size(), 2u);
}

TEST_F(CouponMenuTest, NoServerListeningIsNoConnection) {
    std::string url;
    {
        // The socket is closed at the end of this block, which leaves a URL whose port was free a
        // moment ago and has no listener.
        SilentServer closed;
        url = closed.Url();
    }
    ASSERT_NO_FATAL_FAILURE(Insert("123456789", url));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Status(), Coupon_Menu::kNoConnection);
    EXPECT_EQ(Data::fishLevel, 10);
}

TEST_F(CouponMenuTest, AServerThatNeverAnswersTimesOutWhileTheGameRunsOn) {
    SilentServer silent;
    // The short timeout keeps the test quick. The 300 ms sleep below falls well inside it, so the
    // line must still be pending then, and the later wait of 5 s leaves ample room for it to
    // expire.
    menu().Http = std::make_shared<platform::CurlHttpClient>(engine(), 1000ms);
    ASSERT_NO_FATAL_FAILURE(Insert("123456789", silent.Url()));
    const std::int64_t before = engine().frameCount();
    std::this_thread::sleep_for(300ms);
    Frames(10);
    EXPECT_EQ(Status(), Coupon_Menu::kApplying) << "pending while it waits";
    EXPECT_EQ(engine().frameCount(), before + 10) << "frames go on";
    ASSERT_TRUE(Answered(5000ms));
    EXPECT_EQ(Status(), Coupon_Menu::kNoConnection);
}

TEST_F(CouponMenuTest, TheBackKeyClosesTheDialogAndTheLineStaysUntilItReopens) {
    // Five characters are malformed, so the dialog reports it without contacting this address.
    ASSERT_NO_FATAL_FAILURE(Insert("12345", "http://127.0.0.1:9/none"));
    EXPECT_EQ(Status(), Coupon_Menu::kMalformed);
    BackKey();
    EXPECT_FALSE(menu().ActiveStateGet());
    EXPECT_EQ(Status(), Coupon_Menu::kMalformed);
    EXPECT_FALSE(Data::FinishSavedCheck) << "closing is not quitting";
}

TEST_F(CouponMenuTest, ADialogGoneBeforeItsReplyDropsTheReply) {
    SilentServer silent;
    menu().Http = std::make_shared<platform::CurlHttpClient>(engine(), 1000ms);
    ASSERT_NO_FATAL_FAILURE(Insert("123456789", silent.Url()));
    engine().Destroy(menu().gameObject());
    // Both pointers still name the destroyed dialog, so they are cleared before the next frame
    // runs. From here on menu() must not be called, which is why the test ends by checking the
    // level alone.
    scene().couponMenu = nullptr;
    hub().Coupon_Menu = nullptr;
    std::this_thread::sleep_for(50ms);
    Frames(5);  // the client went with the dialog; nothing of it runs any more
    EXPECT_EQ(Data::fishLevel, 10);
}

}  // namespace

// Delayed calls by operation name: timing, cancellation, errors.
#include "engine/core/Engine.h"
#include "tests/engine/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace engine;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// Drives delayed calls through whole engine frames and reads the outcome from two places: the log
// both recorders share, which keeps the order of calls as text, and each recorder's own counters
// and frame lists. Calls are asked for before the first frame or from inside onUpdate, then the
// engine is stepped, mostly well past the last due time so that a late or repeated call would
// show. With two recorders on separate objects, a test can tell whether what is done to one's
// calls touches the other's.
class InvokeTest : public ::testing::Test {
protected:
    Engine e{{.seed = 3}};
    Log log;
    // Members are built in declaration order, so e and log must stay above a and b, whose
    // initialisers use them. The exact log expected further down also relies on a being created
    // before b.
    Recorder& a = e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    Recorder& b = e.CreateObject("B").AddComponent<Recorder>(&log, "b");

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step();
    }
};

struct DelayCase {
    float seconds;
    std::int64_t frame;  // the frame it is due in, with 0.02 s frames from time 0
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.seconds << " s, due in frame " << c.frame; }

class InvokeDelay : public InvokeTest, public ::testing::WithParamInterface<DelayCase> {};

}  // namespace

TEST_P(InvokeDelay, FiresOnceInTheFrameTheDelayEndsIn) {
    const DelayCase c = GetParam();
    a.Invoke("Ping", c.seconds);
    EXPECT_TRUE(a.IsInvoking());
    // Ten frames more than needed, so that a second call would break the size check below.
    Frames(static_cast<int>(c.frame) + 10);
    ASSERT_EQ(a.pingFrames.size(), 1u);
    // One frame of slack either way: 0.02 has no exact binary form, so the summed frame times may
    // pass the due time a frame early or late.
    EXPECT_NEAR(static_cast<double>(a.pingFrames[0]), static_cast<double>(c.frame), 1.0);
    EXPECT_FALSE(a.IsInvoking());
}

// Due frame is delay / 0.02: 4.9 s gives 245. A negative delay is expected to act like zero.
INSTANTIATE_TEST_SUITE_P(Invoke, InvokeDelay,
                         ::testing::Values(DelayCase{0.0f, 0}, DelayCase{0.02f, 1}, DelayCase{1.0f, 50},
                                           DelayCase{4.9f, 245}, DelayCase{-1.0f, 0}));

TEST_F(InvokeTest, DelayCountsFromTheFrameItWasAskedIn) {
    a.onUpdate = [](Recorder& r) {
        if (r.gameObject().engine().frameCount() == 10) r.Invoke("Ping", 0.5f);
    };
    Frames(60);
    ASSERT_EQ(a.pingFrames.size(), 1u);
    // Asked in frame 10, and 0.5 s is 25 frames, hence 35. Counted from time 0 it would have been
    // 25.
    EXPECT_NEAR(static_cast<double>(a.pingFrames[0]), 35.0, 1.0);
}

TEST_F(InvokeTest, ZeroDelayFromUpdateRunsAfterTheUpdatesOfThatFrame) {
    a.onUpdate = [](Recorder& r) {
        if (r.updates == 1) r.Invoke("Ping", 0.0f);
    };
    e.Step();
    // Compares the whole log: the call waits for b's Update although a asked for it first, yet
    // still comes before any LateUpdate of the same frame.
    EXPECT_EQ(log, (Log{"a:Start", "b:Start", "a:Update", "b:Update", "a:Ping", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(InvokeTest, EveryCallRunsInDueOrder) {
    // Asked first but due last (frame 15 against 5), so order of asking alone would give the wrong
    // log. The two identical Pings must both run, not merge into one.
    a.Invoke("Pick", 0.3f);
    a.Invoke("Ping", 0.1f);
    a.Invoke("Ping", 0.1f);
    Frames(20);
    Log calls;
    for (const auto& entry : log)
        if (entry.starts_with("a:P")) calls.push_back(entry);
    EXPECT_EQ(calls, (Log{"a:Ping", "a:Ping", "a:Pick 0"}));
}

TEST_F(InvokeTest, CancelInvokeDropsEveryPendingCallOfThatComponentOnly) {
    a.Invoke("Ping", 1.0f);
    a.Invoke("Ping", 2.0f);
    a.Invoke("Pick", 0.5f);
    b.Invoke("Ping", 1.0f);
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking());
    EXPECT_TRUE(b.IsInvoking());
    // 150 frames are 3 s, past the latest cancelled call at 2 s, so a survivor would have run by
    // now.
    Frames(150);
    EXPECT_EQ(a.pings, 0);
    EXPECT_TRUE(a.picks.empty());
    EXPECT_EQ(b.pings, 1);
}

TEST_F(InvokeTest, CallsAskedForAfterACancelStillRun) {
    a.Invoke("Ping", 0.1f);
    a.CancelInvoke();
    a.Invoke("Ping", 0.2f);
    Frames(20);
    ASSERT_EQ(a.pingFrames.size(), 1u);
    // Frame 10 is the 0.2 s call; the cancelled one would have run in frame 5.
    EXPECT_NEAR(static_cast<double>(a.pingFrames[0]), 10.0, 1.0);
}

TEST_F(InvokeTest, UnknownNameThrowsAndSchedulesNothing) {
    EXPECT_THROW(a.Invoke("NoSuchOperation", 1.0f), std::invalid_argument);
    EXPECT_THROW(a.Invoke("ping", 1.0f), std::invalid_argument) << "names match exactly";
    EXPECT_THROW(a.Invoke("", 0.0f), std::invalid_argument);
    EXPECT_FALSE(a.IsInvoking());
}

TEST_F(InvokeTest, ByMemberRunsTheTablesOperationAndAnUnlistedMemberThrowsWithItsName) {
    a.Invoke<&Recorder::Pick>(0.1f);
    a.Invoke<&Recorder::Ping>(0.2f);
    try {
        // Unlisted is a real member, so this compiles and the refusal comes at run time.
        a.Invoke<&Recorder::Unlisted>(0.0f);
        ADD_FAILURE() << "a member outside the table was scheduled";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("'Unlisted'"), std::string::npos) << message;
        EXPECT_NE(message.find("Recorder"), std::string::npos) << message;
        EXPECT_NE(message.find("'A'"), std::string::npos) << message;
    }
    Frames(20);
    Log calls;
    for (const auto& entry : log)
        if (entry.starts_with("a:P") || entry == "a:Unlisted") calls.push_back(entry);
    // The refused call is absent, and the two queued before it still run, in frames 5 and 10.
    EXPECT_EQ(calls, (Log{"a:Pick 0", "a:Ping"}));
}

namespace {

// a's CancelTarget call cancels `target`; Ping is asked of `target` too. Both are due in
// the same frame; who was asked first and who is due first decide whether Ping runs.
struct CancelCase {
    const char* name;
    bool cancelItself;  // a cancels a, else a cancels b
    bool pingAskedFirst;
    float cancelDelay;
    float pingDelay;
    int pings;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class InvokeCancelOrder : public InvokeTest, public ::testing::WithParamInterface<CancelCase> {};

}  // namespace

TEST_P(InvokeCancelOrder, ACancelReachesOnlyTheCallsStillToComeInThatFrame) {
    const CancelCase c = GetParam();
    Recorder& target = c.cancelItself ? a : b;
    a.cancelTarget = &target;
    // Exactly one of the two Ping lines runs, placing the request before or after the CancelTarget
    // one.
    if (c.pingAskedFirst) target.Invoke("Ping", c.pingDelay);
    a.Invoke("CancelTarget", c.cancelDelay);
    if (!c.pingAskedFirst) target.Invoke("Ping", c.pingDelay);
    Frames(40);
    // Without this, the case expecting one Ping would pass even if the cancel had never run.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "a:CancelTarget") != log.end());
    EXPECT_EQ(target.pings, c.pings);
}

// With equal delays the order of asking decides: cancel asked first leaves 0 pings, Ping asked
// first leaves 1. A due time of 0.19 s beats 0.2 s although Ping was asked first.
INSTANTIATE_TEST_SUITE_P(
    Invoke, InvokeCancelOrder,
    ::testing::Values(CancelCase{"AskedFirstCancelsTheOther", false, false, 0.5f, 0.5f, 0},
                      CancelCase{"AskedLaterComesTooLate", false, true, 0.5f, 0.5f, 1},
                      // Both due in frame 10: the one due earlier runs first even so.
                      CancelCase{"DueEarlierWithinTheFrameCancels", false, true, 0.19f, 0.2f, 0},
                      CancelCase{"CancellingItselfDropsItsOwnDueCalls", true, false, 0.2f, 0.2f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, DestroyedComponentsCallsAreDropped) {
    a.Invoke("Ping", 0.2f);
    e.Destroy(a);
    EXPECT_FALSE(a.IsInvoking());  // still readable until the frame ends
    Frames(20);
    // Counts in the log because a refers to a component that is gone once the frame ends.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Ping"), 0);
}

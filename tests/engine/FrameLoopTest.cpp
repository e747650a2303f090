// The order of one frame, when Start runs, which objects take part, and the
// headless clock.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace engine;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// The part of the log written since `mark`.
Log Since(const Log& log, size_t mark) { return Log(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end()); }

bool Contains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

}  // namespace

// The log is compared whole, so a step that is missing, repeated or out of place fails the test.
TEST(FrameOrder, OneFrameRunsInputStartPhysicsUpdateInvokesLateUpdateEndOfFrame) {
    Engine e({.seed = 7});
    Log log;
    GameObject& floor = e.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};
    // Starts already touching the floor, so the first physics step reports the contact.
    GameObject& box = e.CreateObject("Box");
    // The floor is 1 high and centred on 0, so its top is at 0.5; a box one unit high at 0.995
    // reaches down to 0.495 and overlaps it by 0.005.
    box.transform().SetPosition({0, 0.995f, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    Recorder& rec = box.AddComponent<Recorder>(&log, "box");

    // The tap is set for frame 0, the very first Step, so a touch count of 1 inside Start shows
    // that input was read before Start ran.
    e.script().ScheduleTap(0, {10, 10});
    e.PostToMainThread([&] { log.push_back("posted"); });
    // Runs after the recorder has logged its own "box:Start". The zero-delay Ping comes due in
    // this same frame, after Update, and the end-of-frame entry comes last although it is queued
    // here, before physics.
    rec.onStart = [&](Recorder& r) {
        log.push_back("touches=" + std::to_string(e.input().touchCount()));
        r.Invoke("Ping", 0.0f);
        e.AtEndOfFrame([&] { log.push_back("endOfFrame"); });
    };

    e.Step();
    EXPECT_EQ(log, (Log{"posted", "box:Start", "touches=1", "box:Collision Floor", "box:Update", "box:Ping",
                        "box:LateUpdate", "endOfFrame"}));

    const size_t mark = log.size();
    e.Step();
    EXPECT_EQ(Since(log, mark), (Log{"box:Update", "box:LateUpdate"})) << "Start and the contact happen once";
}

// The inner routine is queued while the outer one runs. The counts 1 and 0, then 1 and 1, show
// that it waits a whole frame, so a routine that queues itself again would run once a frame and
// not loop for ever inside one.
TEST(FrameOrder, EndOfFrameRoutineAddedByARoutineRunsNextFrame) {
    Engine e({.seed = 7});
    int outer = 0, inner = 0;
    e.AtEndOfFrame([&] {
        ++outer;
        e.AtEndOfFrame([&] { ++inner; });
    });
    e.Step();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    e.Step();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST(FrameOrder, TaskPostedFromAnotherThreadRunsOnTheFrameThreadBeforeStart) {
    Engine e({.seed = 7});
    Log log;
    e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    // A default id stands for no thread, so a task that never ran cannot pass the comparison with
    // this thread's id.
    std::thread::id ranOn;
    std::thread worker([&] {
        e.PostToMainThread([&] {
            ranOn = std::this_thread::get_id();
            log.push_back("posted");
        });
    });
    // Joining before Step means the task is surely queued when the frame begins; otherwise it
    // could land in a later frame and the result would depend on timing.
    worker.join();
    e.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "posted");
    EXPECT_EQ(log[1], "a:Start");
}

// Where, within frame 1, a test component adds a second one.
enum class AddFrom { Update, LateUpdate, DelayedCall, EndOfFrame };

// GoogleTest finds this overload by argument lookup, and PrintToStringParamName turns its text
// into part of the test's name. Each text must therefore be unique and hold only letters, digits
// or underscores.
void PrintTo(AddFrom where, std::ostream* os) {
    switch (where) {
        case AddFrom::Update: *os << "Update"; break;
        case AddFrom::LateUpdate: *os << "LateUpdate"; break;
        case AddFrom::DelayedCall: *os << "DelayedCall"; break;
        case AddFrom::EndOfFrame: *os << "EndOfFrame"; break;
    }
}

class StartOfAddedComponent : public ::testing::TestWithParam<AddFrom> {};

TEST_P(StartOfAddedComponent, StartsAtTheNextFrameBeforeItsFirstUpdate) {
    Engine e({.seed = 7});
    Log log;
    GameObject& a = e.CreateObject("A");
    Recorder& ra = a.AddComponent<Recorder>(&log, "a");
    auto addB = [&] { e.CreateObject("B").AddComponent<Recorder>(&log, "b"); };
    const AddFrom where = GetParam();
    // Wraps an action so that it acts only in the second Step, where frameCount() is 1. `f` is
    // captured by copy because the argument can be a temporary lambda that is gone by the time the
    // hook runs.
    auto inFrame1 = [&](auto&& f) {
        return [&, f](Recorder&) {
            if (e.frameCount() == 1) f();
        };
    };
    switch (where) {
        case AddFrom::Update: ra.onUpdate = inFrame1(addB); break;
        case AddFrom::LateUpdate: ra.onLateUpdate = inFrame1(addB); break;
        case AddFrom::DelayedCall:
            // Due in frame 1 right after the Updates; the call itself adds B.
            ra.onUpdate = inFrame1([&] { ra.Invoke("Ping", 0.0f); });
            ra.onPing = [&](Recorder&) { addB(); };
            break;
        case AddFrom::EndOfFrame: ra.onUpdate = inFrame1([&] { e.AtEndOfFrame(addB); }); break;
    }

    e.Step();  // frame 0
    const size_t mark1 = log.size();
    e.Step();  // frame 1: B is added here
    const Log frame1 = Since(log, mark1);
    for (const auto& entry : frame1) EXPECT_NE(entry.rfind("b:", 0), 0u) << "B ran " << entry << " in frame 1";
    ASSERT_NE(e.Find("B"), nullptr);

    const size_t mark2 = log.size();
    e.Step();  // frame 2
    const Log frame2 = Since(log, mark2);
    ASSERT_FALSE(frame2.empty());
    EXPECT_EQ(frame2.front(), "b:Start");
    const auto updateB = std::find(frame2.begin(), frame2.end(), "b:Update");
    const auto updateA = std::find(frame2.begin(), frame2.end(), "a:Update");
    ASSERT_NE(updateB, frame2.end());
    // If A had not updated, updateA would be end() and this comparison would fail, so A needs no
    // check of its own.
    EXPECT_LT(updateA, updateB) << "components update in creation order";
    EXPECT_TRUE(Contains(frame2, "b:LateUpdate"));
}

INSTANTIATE_TEST_SUITE_P(FrameOrder, StartOfAddedComponent,
                         ::testing::Values(AddFrom::Update, AddFrom::LateUpdate, AddFrom::DelayedCall,
                                           AddFrom::EndOfFrame),
                         ::testing::PrintToStringParamName());

// Ways a component can be kept out of the frame.
enum class Blocked { SelfInactive, ParentInactive, GrandparentInactive, ComponentDisabled };

void PrintTo(Blocked how, std::ostream* os) {
    switch (how) {
        case Blocked::SelfInactive: *os << "SelfInactive"; break;
        case Blocked::ParentInactive: *os << "ParentInactive"; break;
        case Blocked::GrandparentInactive: *os << "GrandparentInactive"; break;
        case Blocked::ComponentDisabled: *os << "ComponentDisabled"; break;
    }
}

class InactiveObjects : public ::testing::TestWithParam<Blocked> {
protected:
    // Members are built in the order they are declared: the engine before its objects, each parent
    // before its child, and the log before the recorder that is given its address. Keep that order
    // when adding members.
    Engine e{{.seed = 7}};
    Log log;
    GameObject& root = e.CreateObject("Root");
    GameObject& middle = e.CreateObject("Middle", &root);
    GameObject& leaf = e.CreateObject("Leaf", &middle);
    Recorder& rec = leaf.AddComponent<Recorder>(&log, "leaf");

    void Block(bool blocked) {
        switch (GetParam()) {
            case Blocked::SelfInactive: leaf.SetActive(!blocked); break;
            case Blocked::ParentInactive: middle.SetActive(!blocked); break;
            case Blocked::GrandparentInactive: root.SetActive(!blocked); break;
            case Blocked::ComponentDisabled: rec.enabled = !blocked; break;
        }
    }
};

TEST_P(InactiveObjects, StartWaitsUntilActiveAndNoStepsRunWhileBlocked) {
    Block(true);
    for (int i = 0; i < 3; ++i) e.Step();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(rec.isActiveAndEnabled());

    Block(false);
    e.Step();
    // The three blocked frames are not made up for: one Start, one Update and one LateUpdate, all
    // in the first open frame.
    EXPECT_EQ(log, (Log{"leaf:Start", "leaf:Update", "leaf:LateUpdate"}));

    Block(true);
    log.clear();
    for (int i = 0; i < 3; ++i) e.Step();
    EXPECT_TRUE(log.empty()) << log.front();

    Block(false);
    e.Step();
    EXPECT_EQ(log, (Log{"leaf:Update", "leaf:LateUpdate"})) << "Start runs once only";
}

INSTANTIATE_TEST_SUITE_P(FrameOrder, InactiveObjects,
                         ::testing::Values(Blocked::SelfInactive, Blocked::ParentInactive,
                                           Blocked::GrandparentInactive, Blocked::ComponentDisabled),
                         ::testing::PrintToStringParamName());

// Nothing calls SetActive on the item. It becomes active only because its new parent is, so a
// change of parent has to let a waiting Start through just as showing an object does.
TEST(FrameOrder, ComponentMovedOutFromUnderAHiddenParentStarts) {
    Engine e({.seed = 7});
    Log log;
    GameObject& hiddenHolder = e.CreateObject("Pool");
    hiddenHolder.SetActive(false);
    GameObject& item = e.CreateObject("Item", &hiddenHolder);
    item.AddComponent<Recorder>(&log, "item");
    GameObject& stage = e.CreateObject("Stage");
    for (int i = 0; i < 3; ++i) e.Step();
    EXPECT_TRUE(log.empty());
    item.SetParent(&stage);
    e.Step();
    EXPECT_EQ(log, (Log{"item:Start", "item:Update", "item:LateUpdate"}));
}

// The recorder sits on a child of the moved object, and the new parent is hidden only through its
// own parent, so the state has to travel through several levels on the way in and back out.
TEST(FrameOrder, StartedComponentStopsUnderAHiddenParentAndGoesOnWhenMovedBack) {
    Engine e({.seed = 7});
    Log log;
    GameObject& hidden = e.CreateObject("Pool");
    GameObject& hiddenChild = e.CreateObject("Slot", &hidden);
    hidden.SetActive(false);
    GameObject& stage = e.CreateObject("Stage");
    GameObject& item = e.CreateObject("Item", &stage);
    GameObject& part = e.CreateObject("Part", &item);
    part.AddComponent<Recorder>(&log, "part");
    e.Step();
    item.SetParent(&hiddenChild);
    log.clear();
    for (int i = 0; i < 2; ++i) e.Step();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(part.activeInHierarchy());
    item.SetParent(&stage);
    e.Step();
    EXPECT_EQ(log, (Log{"part:Update", "part:LateUpdate"}));
}

TEST(FrameOrder, CopyOfAHiddenTreeStaysHiddenUntilShown) {
    Engine e({.seed = 7});
    Log log;
    GameObject& original = e.CreateObject("Original");
    // The label is set on the original's recorder and carried over by Instantiate, so both would
    // log as "copy". A second set of entries would mean that the original woke too.
    e.CreateObject("Child", &original).AddComponent<Recorder>(&log, "copy");
    original.SetActive(false);
    GameObject& copy = e.Instantiate(original, {}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 2; ++i) e.Step();
    EXPECT_TRUE(log.empty()) << log.front();
    copy.SetActive(true);
    e.Step();
    EXPECT_EQ(log, (Log{"copy:Start", "copy:Update", "copy:LateUpdate"}));
    EXPECT_FALSE(original.children()[0]->activeInHierarchy());
}

TEST(FrameOrder, ObjectHiddenByAnEarlierUpdateMissesTheRestOfTheFrame) {
    Engine e({.seed = 7});
    Log log;
    Recorder& a = e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    GameObject& b = e.CreateObject("B");
    b.AddComponent<Recorder>(&log, "b");
    e.Step();
    // Set after a first frame, so both have already started. A was created first and updates
    // first, so B is hidden before its turn and loses both Update and LateUpdate.
    a.onUpdate = [&](Recorder&) { b.SetActive(false); };
    log.clear();
    e.Step();
    EXPECT_EQ(log, (Log{"a:Update", "a:LateUpdate"}));
}

// No Step is taken, so the events arrive without waiting for Start. The asset's recorder writes to
// the same log under its own name and would show up if it were reached.
TEST(FrameOrder, ApplicationEventsReachSceneComponentsButNotAssets) {
    Engine e({.seed = 7});
    Log log;
    e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    e.CreateAsset("Template").AddComponent<Recorder>(&log, "asset");
    e.SendApplicationPause(true);
    e.SendApplicationPause(false);
    e.SendApplicationQuit();
    EXPECT_EQ(log, (Log{"a:Pause true", "a:Pause false", "a:Quit"}));
}

TEST(HeadlessClock, FramesAreFixedTwentyMilliseconds) {
    Engine e({.seed = 7});
    EXPECT_TRUE(e.backend()->headless());
    for (int i = 0; i < 50; ++i) e.Step();
    EXPECT_EQ(e.frameCount(), 50);
    EXPECT_FLOAT_EQ(e.deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(e.smoothDeltaTime(), 0.02f);
    EXPECT_NEAR(e.time(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f) << "the facade talks to the current engine";
}

// Quit is asked for in frame 3, the fourth frame. That frame is still finished and counted, so
// both counters end at 4 instead of the 100 allowed.
TEST(HeadlessClock, RunStopsAtTheFrameThatAsksToQuit) {
    Engine e({.seed = 7});
    Recorder& r = e.CreateObject("A").AddComponent<Recorder>();
    r.onUpdate = [&](Recorder&) {
        if (e.frameCount() == 3) e.Quit();
    };
    e.Run(100);
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(e.frameCount(), 4);
    EXPECT_EQ(r.updates, 4);
}

namespace {
// Update comes from a base between the class and Component; LateUpdate is the class's own.
class CountingBase : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Declares no Update of its own, so the engine has to notice the one inherited from CountingBase
// as well as the LateUpdate declared here.
class UpdatesThroughItsBase : public Behaviour<UpdatesThroughItsBase, CountingBase> {
public:
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};
}  // namespace

TEST(FrameOrder, StepsInheritedFromABaseClassRunEveryFrame) {
    Engine e({.seed = 7});
    auto& c = e.CreateObject("A").AddComponent<UpdatesThroughItsBase>();
    for (int i = 0; i < 3; ++i) e.Step();
    EXPECT_EQ(c.updates, 3);
    EXPECT_EQ(c.lateUpdates, 3);
    auto& copy = *e.Instantiate(c.gameObject(), {}, glm::quat(1, 0, 0, 0)).GetComponent<UpdatesThroughItsBase>();
    // Taken as a baseline, so the check holds whether the copy begins at 0 or at the original's 3.
    const int copied = copy.updates;
    e.Step();
    e.Step();
    EXPECT_EQ(copy.updates - copied, 2) << "a copy keeps its steps";
}

// Components that start late, each on its own frame, take their creation place among the
// ones already running, both with the lists untouched and with a removal pending.
TEST(FrameOrder, LateStartersStepInCreationOrder) {
    Engine e({.seed = 7});
    Log log;
    GameObject* objects[4];
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        objects[i] = &e.CreateObject(names[i]);
        objects[i]->AddComponent<Recorder>(&log, names[i]);
    }
    objects[1]->SetActive(false);
    objects[3]->SetActive(false);
    for (int i = 0; i < 3; ++i) e.Step();

    // Reduces the log to who updated, in order: "a:Update" gives "a". The colon in the suffix
    // matters, because "a:LateUpdate" also ends in "Update".
    const auto updates = [&log] {
        Log u;
        for (const std::string& entry : log)
            if (entry.ends_with(":Update")) u.push_back(entry.substr(0, entry.find(':')));
        return u;
    };
    log.clear();
    // "d" is last in creation order, so it would land in the right place even if late starters
    // were simply appended; "b" below is the harder case, as it has to slot in between "a" and
    // "c".
    objects[3]->SetActive(true);
    e.Step();
    EXPECT_EQ(updates(), (Log{"a", "c", "d"}));

    log.clear();
    objects[1]->SetActive(true);
    e.Step();
    EXPECT_EQ(updates(), (Log{"a", "b", "c", "d"}));

    // Hidden again, then shown in the frame that also loses another: no second Start.
    objects[1]->SetActive(false);
    e.Step();
    log.clear();
    objects[1]->SetActive(true);
    e.Destroy(*objects[2]);
    e.Step();
    EXPECT_EQ(updates(), (Log{"a", "b", "d"}));
    EXPECT_FALSE(Contains(log, "b:Start"));
}

/*
 * Runs the game frame by frame and owns the scene it works on. Step() takes in input and posted
 * tasks, handles clicks, then runs either the whole set of game steps or, while frozen, just those
 * that go on under a freeze, and afterwards renders, cleans up and moves the clocks. Components
 * come in through Register, wait in the start queue, and join the creation-ordered step lists as
 * they start. Destroying one blanks its entries in these lists and leaves the memory alone until
 * the end of the frame, so that loops under way and references held by game code stay valid.
 */
#include "engine/core/Engine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElement.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {
// Newest engine; older ones are reached through each engine's previous_, which the destructor uses
// to step back.
Engine* g_current = nullptr;

// Used when the configured seed is 0, so such runs differ from one another.
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

Engine::Engine(const EngineConfig& config)
    : screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      dpi_(config.dpi),
      platform_(config.platform),
      language_(config.language),
      preferences_(config.preferences ? config.preferences : std::make_shared<MemoryPreferenceStore>()),
      persistentDataPath_(config.persistentDataPath.string()),
      seedSource_(config.seed ? config.seed : ClockSeed()),
      globalRandom_(0) {
    // The global generator takes the first draw of seedSource_ and NextSeed() gets the later ones.
    // Another draw ahead of this would shift the random numbers of a run with a fixed seed.
    globalRandom_.Seed(seedSource_.NextU64());
    // The game cuts this path at its last separator to find the app folder.
    while (persistentDataPath_.size() > 1 && persistentDataPath_.back() == '/') persistentDataPath_.pop_back();
    previous_ = g_current;
    // Set before the subsystems are built, so that code run by their constructors can already call
    // Current().
    g_current = this;
    physics_ = std::make_unique<PhysicsWorld>(*this);
    audioDevice_ = std::make_unique<SilentAudioDevice>();
    ownedHeadless_ = std::make_unique<HeadlessBackend>();
    // backend_ does not own what it points to. The headless backend is kept for the engine's whole
    // life so that SetBackend(nullptr) has something to go back to.
    backend_ = ownedHeadless_.get();
    // Room taken up front spares ordinary frames the allocations. The lists may still outgrow it,
    // so loops that call into game code go by index rather than by iterator.
    components_.reserve(4096);
    updaters_.reserve(4096);
    lateUpdaters_.reserve(4096);
    toStart_.reserve(1024);
    invokes_.reserve(64);
    dueNow_.reserve(64);
    endOfFrame_.reserve(8);
    endOfFrameRunning_.reserve(8);
    posted_.reserve(16);
    postedRunning_.reserve(16);
    frozenAudio_.reserve(32);
    freezeHolders_.reserve(8);
    frameHolders_.reserve(8);
    frozenUpdaters_.reserve(64);
    frozenLateUpdaters_.reserve(64);
}

Engine::~Engine() {
    // Components may talk to subsystems while they go; tear the scene down first.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (!o->asset_ && !c->destroyed_) c->OnDetached(*this);
    // The detach hooks above ran with the whole scene still in memory; now the objects go, while
    // physics and audio still exist for destructors that reach them.
    objects_.clear();
    physics_.reset();
    audioDevice_.reset();
    // Set only when persistentDataPath() made the folder itself, so a configured folder is not
    // removed. The error_code form keeps a failed removal from throwing out of the destructor.
    if (!temporaryAppFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryAppFolder_, ec);
    }
    if (g_current == this) g_current = previous_;
}

SystemLanguage Engine::systemLanguage() const {
    if (!language_.empty()) return SystemLanguageFromCode(language_);
    if (const std::string code = backend_->PreferredLanguageCode(); !code.empty()) return SystemLanguageFromCode(code);
    return SystemLanguageFromEnvironment([](const char* name) {
        // An unset variable becomes nullopt, which keeps it apart from one that is set but empty.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}

const std::string& Engine::persistentDataPath() {
    if (persistentDataPath_.empty()) {
        // One folder per engine: the process id tells processes apart, the counter engines.
        static std::atomic<unsigned> counter{0};
        namespace fs = std::filesystem;
        // In process 4321 the first engine to get here has a folder ending in "-4321-0" and the
        // next "-4321-1". The path handed out is its "files" subfolder, so that cutting at the
        // last separator gives this app folder.
        const fs::path app = fs::temp_directory_path() / ("quillmere-engine-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier process may bear this name. If
        // this or the creation throws, the path stays empty and the next call tries again.
        fs::remove_all(app);
        fs::create_directories(app / "files");
        temporaryAppFolder_ = app;
        persistentDataPath_ = (app / "files").string();
    }
    return persistentDataPath_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

GameObject& Engine::NewObject(std::string name, GameObject* parent, bool asset) {
    // The objects sit behind unique_ptr, so references to them hold when objects_ grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), asset));
    GameObject& o = *objects_.back();
    if (parent) o.SetParent(parent);
    return o;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // A child created under an asset becomes an asset too, so a template tree does not mix with
    // live scene objects.
    return NewObject(std::move(name), parent, parent ? parent->asset_ : false);
}

GameObject& Engine::CreateAsset(std::string name, GameObject* parent) { return NewObject(std::move(name), parent, true); }

GameObject& Engine::CloneTree(const GameObject& src, GameObject* parent, bool asset) {
    GameObject& copy = NewObject(src.name, parent, asset);
    copy.tag = src.tag;
    copy.layer = src.layer;
    copy.active_ = src.active_;
    // Activity, tag, layer and local pose are all in place before any component is attached, so
    // OnAttached sees the copy in its final state within the tree.
    copy.RefreshActiveInHierarchy();
    copy.transform_.localPosition_ = src.transform_.localPosition_;
    copy.transform_.localRotation_ = src.transform_.localRotation_;
    copy.transform_.localScale_ = src.transform_.localScale_;
    for (const GameObject* child : src.children_) CloneTree(*child, &copy, asset);
    // Components after the children, so that a component may look its subtree up on attach.
    for (const auto& c : src.components_)
        if (!c->destroyed_) copy.Attach(c->Clone());
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    GameObject& copy = CloneTree(original, parent, parent ? parent->asset_ : false);
    // The pose is set only after the whole tree is attached: OnAttached still sees the original's
    // local position and rotation. The scale stays the original's.
    copy.transform_.SetPosition(position);
    copy.transform_.SetRotation(rotation);
    return copy;
}

// Ties a scene component to this engine: its flag writes are counted here from now on, and its
// place in the step order is fixed by creation_. Start is only queued, so it runs in a later pass
// of StartQueued, after OnAttached.
void Engine::Register(Component& c) {
    c.enabled.writes_ = &enabledWrites_;
    const Component::Steps steps = c.OverriddenSteps();
    c.hasUpdate_ = steps.update;
    c.hasLateUpdate_ = steps.lateUpdate;
    c.stepsWhileFrozen_ = steps.whileFrozen;
    c.creation_ = ++registered_;
    components_.push_back(&c);
    stepListsDirty_ = true;
    QueueStart(c);
    c.OnAttached(*this);
}

void Engine::QueueStart(Component& c) {
    // startQueued_ keeps a component in the queue at most once, however often its object is shown;
    // a started one does not return to it.
    if (c.started_ || c.startQueued_ || c.destroyed_) return;
    c.startQueued_ = true;
    toStart_.push_back(&c);
}

// Queues the subtree of an object that has become active; the caller vouches for `o` itself. The
// walk stops at an inactive child, since everything below that is still hidden.
void Engine::QueueStarts(GameObject& o) {
    for (auto& c : o.components_) QueueStart(*c);
    for (GameObject* child : o.children_)
        if (child->active_) QueueStarts(*child);
}

void Engine::RebuildStepLists() {
    updaters_.clear();
    lateUpdaters_.clear();
    frozenUpdaters_.clear();
    frozenLateUpdaters_.clear();
    // components_ is in creation order, so the lists come out sorted by creation_, which
    // EnterStepLists relies on. A component that steps while frozen goes into both the normal and
    // the frozen list.
    for (Component* c : components_) {
        if (!c || !c->started_) continue;
        if (c->hasUpdate_) updaters_.push_back(c);
        if (c->hasLateUpdate_) lateUpdaters_.push_back(c);
        if (!c->stepsWhileFrozen_) continue;
        if (c->hasUpdate_) frozenUpdaters_.push_back(c);
        if (c->hasLateUpdate_) frozenLateUpdaters_.push_back(c);
    }
    stepListsDirty_ = false;
}

void Engine::EnterStepLists(Component& c) {
    // A pending rebuild takes it in anyway. A clean list holds no gaps, so the search by
    // creation keeps the order a rebuild would give.
    if (stepListsDirty_) return;
    const auto enter = [&c](std::vector<Component*>& list) {
        // Finds the first entry created later than c. With entries 3, 7 and 9, component 8 goes in
        // before 9. The comparison dereferences each entry it visits, so the list must hold no
        // nulls here.
        const auto at = std::upper_bound(list.begin(), list.end(), c.creation_,
                                         [](std::uint64_t n, const Component* e) { return n < e->creation_; });
        list.insert(at, &c);
    };
    if (c.hasUpdate_) enter(updaters_);
    if (c.hasLateUpdate_) enter(lateUpdaters_);
    if (!c.stepsWhileFrozen_) return;
    if (c.hasUpdate_) enter(frozenUpdaters_);
    if (c.hasLateUpdate_) enter(frozenLateUpdaters_);
}

// Entries are set to null rather than erased because one of these lists may be in the middle of a
// walk, and erasing would shift the rest. StartQueued, the next rebuild and the end of Step()
// close the gaps.
void Engine::Unregister(Component& c) {
    c.OnDetached(*this);
    CancelInvokes(c);
    for (auto& p : components_)
        if (p == &c) p = nullptr;
    for (auto& p : toStart_)
        if (p == &c) p = nullptr;
    for (auto& p : updaters_)
        if (p == &c) p = nullptr;
    for (auto& p : lateUpdaters_)
        if (p == &c) p = nullptr;
    if (c.stepsWhileFrozen_)
        for (auto* list : {&frozenUpdaters_, &frozenLateUpdaters_})
            for (auto& p : *list)
                if (p == &c) p = nullptr;
    componentsDirty_ = true;
    stepListsDirty_ = true;
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    // Marked before Unregister, so that an OnDetached which destroys its component again returns
    // at once. Asset components were not registered, so they are only marked.
    component.destroyed_ = true;
    if (!component.owner_->asset_) Unregister(component);
    garbage_ = true;
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    // The object is hidden first, then its components and children are destroyed, so the detach
    // hooks already see it inactive. Nothing is freed until CollectGarbage.
    object.active_ = false;
    object.RefreshActiveInHierarchy();
    for (auto& c : object.components_) Destroy(*c);
    for (GameObject* child : object.children_) Destroy(*child);
    garbage_ = true;
}

void Engine::CollectGarbage() {
    if (!garbage_) return;
    // Cleared before anything is freed, so that a Destroy made by a destructor below marks the
    // engine for another pass.
    garbage_ = false;
    for (auto& o : objects_) {
        std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
        // Unlinking from surviving parents needs every object still in memory, so the freeing
        // waits for a second pass. A destroyed parent needs no unlinking: its child list goes with
        // it.
        if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

const std::vector<GameObject*>& Engine::uiRoots() {
    // Both counters are needed: moving an object changes its root without touching the widget
    // registry. The stored copies start at the largest value, so the first call builds the list.
    if (uiRootsParentEpoch_ == parentEpoch_ && uiRootsWidgetVersion_ == uiElements_.version) return uiRoots_;
    uiRoots_.clear();
    for (const UiElement* e : uiElements_.items) {
        if (!e) continue;
        GameObject* root = &e->gameObject();
        while (root->parent_) root = root->parent_;
        if (std::find(uiRoots_.begin(), uiRoots_.end(), root) == uiRoots_.end()) uiRoots_.push_back(root);
    }
    uiRootsParentEpoch_ = parentEpoch_;
    uiRootsWidgetVersion_ = uiElements_.version;
    return uiRoots_;
}

// A linear search in creation order: of several objects with the same name the oldest wins, and
// hidden ones are found too.
GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->asset_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

// Counts assets as well, and destroyed objects until the end of the frame frees them.
size_t Engine::liveObjectCount() const { return objects_.size(); }

void Engine::SetScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    dpi_ = dpi;
}

// `device` must not be null, since Step() updates it in each frame.
void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    // Voices of the old device are gone: sources forget them.
    for (AudioSource* s : audioSources_.items)
        if (s) s->ForgetVoices();
    audioDevice_ = std::move(device);
}

void Engine::SendApplicationPause(bool paused) {
    // The size is read anew each turn: a handler may create components, which then get the event
    // too, or destroy some, which leaves nulls. Disabled and hidden components are told as well.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) c->OnApplicationPause(paused);
}

bool Engine::frozenBy(const void* holder) const {
    return std::find(freezeHolders_.begin(), freezeHolders_.end(), holder) != freezeHolders_.end();
}

void Engine::SetFrozenBy(const void* holder, bool frozen) {
    // Holders A and B: A freezes and the audio pauses; B freezes and only joins the list; A lets
    // go and the game stays frozen; B lets go, the list is empty and the game thaws. A repeated
    // call by one holder changes nothing.
    if (frozen == frozenBy(holder)) return;
    if (frozen)
        freezeHolders_.push_back(holder);
    else
        std::erase(freezeHolders_, holder);
    if (frozen_ == !freezeHolders_.empty()) return;  // another holder still holds it
    frozen_ = frozen;
    if (frozen) {
        // Sources the game had paused itself are not noted, so the thaw leaves them paused.
        frozenAudio_.clear();
        for (AudioSource* s : audioSources_.items)
            if (s && s->isPlaying() && !s->isPaused()) {
                s->Pause();
                frozenAudio_.push_back(s);
            }
        return;
    }
    // Only sources still in the scene; one destroyed meanwhile has left the registry.
    for (AudioSource* s : frozenAudio_)
        if (std::find(audioSources_.items.begin(), audioSources_.items.end(), s) != audioSources_.items.end())
            s->UnPause();
    frozenAudio_.clear();
}

void Engine::OpenURL(std::string_view url) {
    openedUrls_.emplace_back(url);
    if (urlLauncher) urlLauncher(openedUrls_.back());
}

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    // Set before the handlers run, so one that asks for the quit event again does not send it
    // twice.
    quitSent_ = true;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) c->OnApplicationQuit();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::ScheduleInvoke(Component& c, const Operation& op, float seconds) {
    // A negative delay counts as 0. At time 2.0 a delay of 0.5 falls due at 2.5. The clock is the
    // game's, so a freeze puts the call off by as long as it lasts.
    invokes_.push_back(PendingInvoke{&c, op.call, time_ + std::max(0.0f, seconds), invokeOrder_++});
}

void Engine::CancelInvokes(const Component& c) {
    for (auto& p : invokes_)
        if (p.target == &c) p.target = nullptr;
    // Calls already collected for this frame are cancelled too, so one delayed call can stop
    // another that is due in the same frame.
    for (auto& p : dueNow_)
        if (p.target == &c) p.target = nullptr;
}

bool Engine::HasInvokes(const Component& c) const {
    // Calls moved to dueNow_ no longer count, so an operation that asks during its own run learns
    // only of later ones.
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) { return p.target == &c; });
}

void Engine::RunInvokes() {
    // Calls become due once the clock has reached them; the tolerance absorbs the rounding
    // of a clock that adds 0.02 per frame.
    constexpr double kTolerance = 1e-6;
    // Due calls move to a list of their own because they may schedule new ones into invokes_ while
    // they run. A call scheduled from here with no delay therefore waits for the next frame.
    dueNow_.clear();
    for (auto& p : invokes_)
        if (p.target && p.due <= time_ + kTolerance) {
            dueNow_.push_back(p);
            p.target = nullptr;
        }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.target == nullptr; });
    // std::sort does not keep equal elements in order, so the scheduling number decides between
    // calls due at the same moment: the one scheduled first runs first.
    std::sort(dueNow_.begin(), dueNow_.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (size_t i = 0; i < dueNow_.size(); ++i) {
        PendingInvoke p = dueNow_[i];
        // A call cancelled by an earlier call of this frame is skipped.
        if (!p.target || !p.target->owner_ || p.target->destroyed_) continue;
        // Only the object's activity matters: a disabled component on an active object still gets
        // its calls.
        if (!p.target->owner_->activeInHierarchy()) continue;  // inactive objects drop their calls
        p.call(*p.target, 0);
    }
    dueNow_.clear();
}

// ---------------------------------------------------------------------------------------------
// End of frame and main-thread dispatch

void Engine::AtEndOfFrame(std::function<void()> routine) { endOfFrame_.push_back(std::move(routine)); }

void Engine::PostToMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(task));
    // Raised under the lock, after the task is in the list, so that Step(), which reads the flag
    // without the lock, finds the task once it takes it.
    postedWaiting_.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunPendingStarts() { StartQueued(false); }

void Engine::StartQueued(bool whileFrozenOnly) {
    // Start runs once, before the first Update, for components whose object is active.
    // One that waits on a hidden object leaves the queue; showing the object queues it again.
    // While frozen only the components that step while frozen start; the rest wait.
    if (toStart_.empty()) return;
    // The size is read each turn, so components created by a Start are started in this same pass.
    for (size_t i = 0; i < toStart_.size(); ++i) {
        Component* c = toStart_[i];
        if (!c || c->started_) continue;
        if (whileFrozenOnly && !c->stepsWhileFrozen_) continue;
        if (!c->owner_->activeInHierarchy()) {
            // The flag and the queue entry are cleared together; with the flag left set,
            // QueueStart would refuse the component when its object is shown.
            c->startQueued_ = false;
            toStart_[i] = nullptr;
            continue;
        }
        if (!c->enabled) continue;  // stays queued: enabling it later lets it start
        // Marked and entered in the lists before Start runs. A Start that destroys its own
        // component then has Unregister blank the entry; entering it afterwards would put a
        // destroyed component into the lists.
        c->started_ = true;
        c->startQueued_ = false;
        EnterStepLists(*c);
        c->Start();
    }
    std::erase_if(toStart_, [](Component* c) { return !c || c->started_; });
}

template <void (Component::*Step)()>
void Engine::RunStepList(std::vector<Component*>& list) {
    // The rebuild happens only here, before the walk. Components destroyed during the walk leave
    // nulls and mark the lists for the next one.
    if (stepListsDirty_) RebuildStepLists();
    // Components added during the step wait for the next frame (and their Start).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested at the moment of the call, so a component disabled or hidden by an earlier one is
        // skipped in the same frame.
        if (c && c->enabled && c->ownerActive_) (c->*Step)();
    }
}

void Engine::Step() {
    input_.BeginFrame();
    backend_->PollEvents(*this);
    // Scripted input comes after the real events and before the clicks are worked out, so it takes
    // the same path as a real tap. The first frame is number 0.
    script_.Apply(frameCount_, input_);
    // The lock is taken only when a worker has posted: most frames have nothing waiting.
    if (postedWaiting_.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(postMutex_);
        // Lowered under the lock before the tasks are taken, so a post made after the unlock
        // raises it again and is not lost.
        postedWaiting_.store(false, std::memory_order_relaxed);
        if (!posted_.empty()) {
            postedRunning_.swap(posted_);
            // Tasks run without the lock, so they may post further tasks without a deadlock; those
            // wait for the next frame.
            lock.unlock();
            for (auto& task : postedRunning_) task();
            postedRunning_.clear();
        }
    }

    EventSystem::ProcessPointers(*this);
    // A click above may have frozen or thawed the game: that holds from this very frame.
    const bool frozen = frozen_;
    frameHolders_.clear();
    if (frozen) {
        // A copy, because the steps may change the holders while this frame's answer must stay the
        // same.
        frameHolders_ = freezeHolders_;
        StartQueued(true);
        RunStepList<&Component::Update>(frozenUpdaters_);
        RunStepList<&Component::LateUpdate>(frozenLateUpdaters_);
    } else {
        RunPendingStarts();

        // deltaTime_ is the length of the previous frame. From an empty accumulator, frames of
        // 0.0167 s give no step, then one with 0.0133 s left over, then one with 0.01 s left.
        physicsAccumulator_ += deltaTime_;
        int steps = 0;
        while (physicsAccumulator_ >= kFixedDeltaTime - 1e-6 && steps < 8) {
            physics_->Step(kFixedDeltaTime);
            physicsAccumulator_ -= kFixedDeltaTime;
            ++steps;
        }
        // Eight steps cover 0.16 s. After a frame of 0.5 s the other 0.34 s are dropped, so
        // physics falls behind the clock instead of making the next frame slow too.
        if (steps == 8) physicsAccumulator_ = 0.0;  // too far behind: drop the rest, do not spiral

        RunStepList<&Component::Update>(updaters_);
        // Between the two steps, so a call scheduled by an Update with no delay still runs in this
        // frame, and LateUpdate sees its result.
        if (!invokes_.empty()) RunInvokes();
        RunStepList<&Component::LateUpdate>(lateUpdaters_);

        // These loops hold iterators into the registries: an Advance may remove entries, which
        // only leaves nulls, but must not add any.
        for (ParticleSystem* p : particles_.items)
            if (p) p->Advance(deltaTime_);
        for (AudioSource* s : audioSources_.items)
            if (s && s->sounding()) s->Advance(deltaTime_);
    }
    audioDevice_->Update();

    backend_->Render(*this);

    if (!endOfFrame_.empty()) {
        // The swap lets a routine register another one, which then waits for the end of the next
        // frame.
        endOfFrameRunning_.swap(endOfFrame_);
        for (auto& r : endOfFrameRunning_) r();
        endOfFrameRunning_.clear();
    }

    // Registries lose entries only as components detach, so a frame where none did has no
    // gaps to close anywhere.
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        componentsDirty_ = false;
        particles_.Compact();
        audioSources_.Compact();
        cameras_.Compact();
        meshRenderers_.Compact();
        textMeshes_.Compact();
        spriteRenderers_.Compact();
        uiElements_.Compact();
        canvases_.Compact();
    }
    // Last, after the end-of-frame routines, so that objects destroyed at any point in the frame
    // can still be referred to until here.
    if (garbage_) CollectGarbage();

    const float frame = backend_->EndFrame(*this);
    deltaTime_ = frame;
    // Smoothed frame time: an exponential average, as steady as the fixed headless step.
    smoothDeltaTime_ = smoothDeltaTime_ + (frame - smoothDeltaTime_) * 0.2f;
    // Uses the state taken before the steps: a freeze set during them still lets this frame's time
    // count, and a thaw does not add the frozen frame to the game's clock.
    if (!frozen) time_ += frame;
    appTime_ += frame;
    ++frameCount_;
}

void Engine::Run(int maxFrames) {
    // The quit request is looked at between frames, so the frame that asks for it is finished.
    // With maxFrames 0 no frame runs.
    for (int f = 0; (maxFrames < 0 || f < maxFrames) && !quitRequested_; ++f) Step();
}

}  // namespace engine

#pragma once
// The engine: owns the scene's objects and runs the frame loop.
//
// One frame: input; pending Starts; fixed physics steps of 0.02 s with collision-enter
// events after each step; every Update; due delayed calls; every LateUpdate; particles
// and audio advance; render; end-of-frame routines; then frame time and smoothed frame
// time are updated. A frozen frame (SetFrozenBy) runs, between input and render, only the
// Starts, Updates and LateUpdates of the components that step while frozen.
#include "engine/app/SystemLanguage.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedInput.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class PhysicsWorld;
class AudioDevice;
class AudioSource;
class ParticleSystem;
class Button;
class InputField;
class UiElement;
class Canvas;
class Camera;
class MeshRenderer;
class TextMesh;
class SpriteRenderer;
class PreferenceStore;

enum class Platform { Android, Desktop };

struct EngineConfig {
    std::uint64_t seed = 0;  // 0: seeded from the clock
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 160.0f;
    Platform platform = Platform::Android;  // the desktop build plays the phone
    // The preference store the game saves into; none given: one kept in memory only.
    std::shared_ptr<PreferenceStore> preferences{};
    // The persistent data folder the game sees, inside the app's own folder as on a phone.
    // None given: a fresh temporary app folder, made on first use and removed with the
    // engine, so tests and tools never write beside a real one.
    std::filesystem::path persistentDataPath{};
    // The system language as a code ("ko", "zh-Hant"); empty: the platform's own.
    std::string language{};
};

// Aligned so that the fields the frame reads start a cache line.
class alignas(64) Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to (the most recently created one still alive).
    static Engine& Current();
    static bool HasCurrent();

    // --- scene ---------------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template that is never updated, drawn or simulated; copy it with Instantiate.
    GameObject& CreateAsset(std::string name, GameObject* parent = nullptr);
    // Copies the object tree with its components into the scene.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    GameObject* Find(std::string_view name) const;
    size_t liveObjectCount() const;
    // Bumped whenever an object is shown, hidden or moved in the hierarchy.
    std::uint64_t activationEpoch() const { return activationEpoch_; }

    // --- frame loop ----------------------------------------------------------
    // nullptr goes back to the headless backend.
    void SetBackend(Backend* backend) { backend_ = backend ? backend : ownedHeadless_.get(); }
    Backend* backend() const { return backend_; }
    void Step();
    // Runs the Start of every component that waits for it (start-up before the first frame).
    void RunPendingStarts();
    void Run(int maxFrames);  // until quit or maxFrames (< 0: no limit)

    // --- time ----------------------------------------------------------------
    float deltaTime() const { return deltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    double time() const { return time_; }
    std::int64_t frameCount() const { return frameCount_; }
    static constexpr float kFixedDeltaTime = 0.02f;
    int targetFrameRate = -1;

    // --- input, screen, application -------------------------------------------
    Input& input() { return input_; }
    // Taps and keys played into a coming frame (frame numbers as frameCount() counts them).
    ScriptedInput& script() { return script_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float dpi() const { return dpi_; }
    void SetScreen(int width, int height, float dpi);
    Platform platform() const { return platform_; }
    // The configured language, else the backend's first preferred one, else the
    // environment's language of messages.
    SystemLanguage systemLanguage() const;
    void Quit() { quitRequested_ = true; }
    // A quit because something failed: the process ends with a failure status.
    void QuitFailed() { quitRequested_ = quitFailed_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool quitFailed() const { return quitFailed_; }
    // Opens a link (a store page) with the platform. Every URL is kept in openedUrls();
    // only an engine given a urlLauncher hands it on, so headless runs and tests launch nothing.
    void OpenURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    std::function<void(const std::string&)> urlLauncher;
    // Sends the pause (true: going to the background) and quit events to every component.
    // The quit event goes out once per engine, however many ways the app closes.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Holds the game's clock while the player is away or something covers the game: no
    // Starts, physics steps, Update/LateUpdate, delayed calls, particles or audio (the
    // sources that were playing pause, and go on when it thaws), and time() stands still,
    // so a run goes on exactly where it stopped. Input, UI clicks, main-thread tasks,
    // rendering, end-of-frame routines and the steps of the components that step while
    // frozen (Behaviour's kStepsWhileFrozen: widgets, the platform's overlays) go on, so a
    // widget can take the tap that thaws it. Each holder (an overlay, a dialog) holds it
    // once; the clock runs again when the last one lets go. A change made inside a frame's
    // steps takes effect from the next frame.
    void SetFrozenBy(const void* holder, bool frozen);
    // The caller's own hold, for a caller that names no holder.
    void SetFrozen(bool frozen) { SetFrozenBy(this, frozen); }
    bool frozen() const { return frozen_; }
    bool frozenBy(const void* holder) const;
    // Who held the clock when this frame was frozen, as it began its steps; empty in a
    // frame that stepped. Lets a holder tell whether the frame's input is meant for it.
    const std::vector<const void*>& frameFreezeHolders() const { return frameHolders_; }
    // The app's clock: every frame's time, frozen or not. What outside services (whose
    // work a held game does not stop) count on; equal to time() until the first freeze.
    double appTime() const { return appTime_; }
    // The app's persistent data folder, without a trailing separator.
    const std::string& persistentDataPath();
    PreferenceStore& preferences() { return *preferences_; }
    // Hands the game its store after the engine is made (the app opens its window first,
    // so that a start without a display leaves nothing behind); before the scene is built.
    void SetPreferences(std::shared_ptr<PreferenceStore> store) { preferences_ = std::move(store); }

    // --- randomness ------------------------------------------------------------
    Random& random() { return globalRandom_; }
    // Seed for a new per-component generator; reproducible under a fixed engine seed.
    std::uint64_t NextSeed() { return seedSource_.NextU64(); }

    // --- delayed calls -----------------------------------------------------------
    void ScheduleInvoke(Component& c, const Operation& op, float seconds);
    void CancelInvokes(const Component& c);
    bool HasInvokes(const Component& c) const;

    // --- end of frame and main-thread dispatch ----------------------------------
    void AtEndOfFrame(std::function<void()> routine);
    // Whether a routine waits for this frame's end (a capture: the frame must be drawn).
    bool endOfFrameWaiting() const { return !endOfFrame_.empty(); }
    // The drawn frame's pixels and PNG files, as the backend has them (headless: a blank
    // image and no files); see Backend.
    ImageData ReadScreen(CaptureRect rect) { return backend_->ReadScreen(*this, rect); }
    bool SaveOwnPng(const ImageData& image, const std::string& path, std::string* error) {
        return backend_->SaveOwnPng(image, path, error);
    }
    // Thread-safe: runs `task` on the main thread at the start of a coming frame.
    void PostToMainThread(std::function<void()> task);

    // --- subsystems -----------------------------------------------------------
    PhysicsWorld& physics() { return *physics_; }
    // Writes of the enabled flags of this engine's components so far (Component::EnabledFlag).
    std::uint32_t enabledWrites() const { return enabledWrites_; }
    AudioDevice& audioDevice() { return *audioDevice_; }
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);

    // Registries the subsystems keep of live scene components. Components leave them as
    // they detach, which the engine notes, so the gaps are closed at the end of that frame.
    template <class T>
    struct Registry {
        std::vector<T*> items;
        void Add(T* t) {
            items.push_back(t);
            ++version;
        }
        void Remove(T* t) {
            for (auto& p : items)
                if (p == t) p = nullptr;
            dirty = true;
            ++version;
        }
        void Compact() {
            if (!dirty) return;
            std::erase(items, nullptr);
            dirty = false;
        }
        bool dirty = false;
        std::uint64_t version = 0;  // bumped by every Add and Remove
    };
    Registry<ParticleSystem>& particles() { return particles_; }
    Registry<AudioSource>& audioSources() { return audioSources_; }
    // What there is to draw, by kind (kept by the components themselves).
    Registry<Camera>& cameras() { return cameras_; }
    Registry<MeshRenderer>& meshRenderers() { return meshRenderers_; }
    Registry<TextMesh>& textMeshes() { return textMeshes_; }
    Registry<SpriteRenderer>& spriteRenderers() { return spriteRenderers_; }
    Registry<UiElement>& uiElements() { return uiElements_; }
    Registry<Canvas>& canvases() { return canvases_; }
    // The top objects of the trees that hold widgets, each once. The pointer test walks
    // these trees rather than every widget; the list is redone only after widgets came or
    // went or an object changed its parent.
    const std::vector<GameObject*>& uiRoots();
    // Buttons under each pointer that went down (mouse first, then fingers).
    std::array<Button*, Input::kMaxTouches + 1>& pressedButtons() { return pressedButtons_; }
    // The text field that typing goes into, if any.
    InputField*& focusedInputField() { return focusedInputField_; }

private:
    friend class GameObject;
    GameObject& NewObject(std::string name, GameObject* parent, bool asset);
    GameObject& CloneTree(const GameObject& src, GameObject* parent, bool asset);
    void Register(Component& c);
    void Unregister(Component& c);
    void RunInvokes();
    void StartQueued(bool whileFrozenOnly);
    void CollectGarbage();

    struct PendingInvoke {
        Component* target;
        void (*call)(Component&, int);
        double due;
        std::uint64_t order;
    };

    // What every frame reads, together at the front: the rest of the frame (physics) leaves
    // little of the engine in the cache, and each line read here is a miss again next frame.
    Backend* backend_ = nullptr;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioDevice> audioDevice_;
    double time_ = 0.0;
    double physicsAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    float deltaTime_ = kFixedDeltaTime;
    float smoothDeltaTime_ = kFixedDeltaTime;
    std::atomic<bool> postedWaiting_{false};  // posted_ may hold tasks; set under postMutex_
    bool frozen_ = false;
    bool stepListsDirty_ = true;
    bool componentsDirty_ = false;  // components gone this frame; set with every registry Remove
    bool garbage_ = false;
    // The started components whose Update / LateUpdate is overridden, in creation order;
    // rebuilt when components come or go. One that never starts (on a hidden object) stays
    // out; one that starts is put in its place without a rebuild.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> toStart_;
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingInvoke> dueNow_;
    std::vector<std::function<void()>> endOfFrame_;
    Registry<ParticleSystem> particles_;
    Registry<AudioSource> audioSources_;

    std::uint32_t enabledWrites_ = 0;  // ahead of objects_: the flags count here until they go
    std::unique_ptr<Backend> ownedHeadless_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // scene components in creation order
    std::uint64_t registered_ = 0;  // components registered so far
    void RebuildStepLists();
    void EnterStepLists(Component& c);
    // Runs one per-frame step over its list.
    template <void (Component::*Step)()>
    void RunStepList(std::vector<Component*>& list);
    void QueueStart(Component& c);
    void QueueStarts(GameObject& o);
    std::uint64_t invokeOrder_ = 0;
    std::vector<std::function<void()>> endOfFrameRunning_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedRunning_;
    std::uint64_t activationEpoch_ = 0;
    std::uint64_t parentEpoch_ = 0;  // bumped by every SetParent
    std::vector<GameObject*> uiRoots_;
    std::uint64_t uiRootsParentEpoch_ = ~std::uint64_t{0};
    std::uint64_t uiRootsWidgetVersion_ = ~std::uint64_t{0};

    Input input_;
    ScriptedInput script_;
    int screenWidth_;
    int screenHeight_;
    float dpi_;
    Platform platform_;
    std::string language_;
    bool quitRequested_ = false;
    bool quitFailed_ = false;
    std::vector<std::string> openedUrls_;
    bool quitSent_ = false;
    std::vector<AudioSource*> frozenAudio_;  // the sources the freeze paused, resumed by the thaw
    std::vector<const void*> freezeHolders_;
    std::vector<const void*> frameHolders_;
    double appTime_ = 0.0;
    // The started components that step while frozen and override Update / LateUpdate, in
    // creation order; kept with the other step lists.
    std::vector<Component*> frozenUpdaters_;
    std::vector<Component*> frozenLateUpdaters_;
    std::shared_ptr<PreferenceStore> preferences_;
    std::string persistentDataPath_;
    std::filesystem::path temporaryAppFolder_;  // made by the engine itself, removed with it

    Random seedSource_;
    Random globalRandom_;

    Registry<Camera> cameras_;
    Registry<MeshRenderer> meshRenderers_;
    Registry<TextMesh> textMeshes_;
    Registry<SpriteRenderer> spriteRenderers_;
    Registry<UiElement> uiElements_;
    Registry<Canvas> canvases_;
    std::array<Button*, Input::kMaxTouches + 1> pressedButtons_{};
    InputField* focusedInputField_ = nullptr;
    Engine* previous_ = nullptr;
};

// The smoothed frame time for game code that has no engine at hand.
namespace Time {
inline float smoothDeltaTime() { return Engine::Current().smoothDeltaTime(); }
}  // namespace Time

}  // namespace engine

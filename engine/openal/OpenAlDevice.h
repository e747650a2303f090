#pragma once
// Sound through OpenAL Soft: each clip becomes one AL buffer on first use, and a fixed
// pool of AL sources serves as voices, so overlapping one-shots play side by side.
// Stops, pauses and starts that would cut the waveform fade instead: OpenAL Soft ramps a
// gain change across its next mix, so the gain goes to zero (or up from it) and the cut
// waits in Update until the source has been mixed past that ramp.
// While a one-shot sounds the loops (music, engine, skids) duck under it, so a one-shot
// over a loop stays clear and their peaks together keep a phone's headroom.
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr float kDuck = 0.5f;  // the loops' gain under a one-shot

    // Opens the default output (or the named one). Throws std::runtime_error with the
    // reason when there is no sound device; the caller then plays silently.
    explicit OpenAlDevice(int voices = kDefaultVoices, const char* deviceName = nullptr);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    Voice Start(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetVolume(Voice voice, float volume) override;
    void Update() override;

    // Whether the voice is sounding now (not paused, not finished, not stopped).
    bool IsPlaying(Voice voice);
    // Voices that are playing or paused now.
    int busyVoices() const;
    int bufferCount() const { return static_cast<int>(buffers_.size()); }
    const std::string& deviceName() const { return deviceName_; }

private:
    enum class Fade : std::uint8_t { None, In, ToStop, ToPause };
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;  // bumped at every start, so stale voice ids miss
        bool busy = false;             // a voice id owns it; a fading stop has let go already
        bool loop = false;
        std::uint64_t started = 0;
        float gain = 0.0f;  // the voice's volume; AL holds zero while a fade keeps it down
        Fade fade = Fade::None;
        int mark = 0;      // the AL sample offset last seen while the fade waits
        int mixes = 0;     // how often the offset moved since the fade began
        int waited = 0;    // updates since the fade began
        int pausedAt = 0;  // where a pause was asked for: the voice resumes there
    };
    struct Buffer {
        const AudioClip* clip;
        const std::int16_t* samples;
        size_t count;
        unsigned buffer;
        bool abrupt;  // the clip opens with a step larger than any within it
    };

    const Buffer* BufferFor(const AudioClip& clip);
    void BeginFade(Slot& s, Fade fade);
    float Heard(const Slot& s) const;  // the AL gain the voice plays at when no fade holds it
    void Duck(bool ducked);
    Slot* Find(Voice voice);
    bool Idle(const Slot& s) const;
    bool Free(const Slot& s) const;
    void MakeCurrent() const;

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::string deviceName_;
    std::vector<Slot> slots_;
    std::vector<Buffer> buffers_;
    std::uint64_t startCount_ = 0;
    bool ducked_ = false;
};

}  // namespace engine

#pragma once
// Sound through OpenAL Soft: each clip becomes one AL buffer on first use, and a fixed
// pool of AL sources serves as voices, so overlapping one-shots play side by side.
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

    // Whether the voice is sounding now (not paused, not finished, not stopped).
    bool IsPlaying(Voice voice);
    // Voices that are playing or paused now.
    int busyVoices() const;
    int bufferCount() const { return static_cast<int>(buffers_.size()); }
    const std::string& deviceName() const { return deviceName_; }

private:
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;  // bumped at every start, so stale voice ids miss
        bool busy = false;
        std::uint64_t started = 0;
    };
    struct Buffer {
        const AudioClip* clip;
        const std::int16_t* samples;
        size_t count;
        unsigned buffer;
    };

    unsigned BufferFor(const AudioClip& clip);
    Slot* Find(Voice voice);
    bool Idle(const Slot& s) const;
    void MakeCurrent() const;

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::string deviceName_;
    std::vector<Slot> slots_;
    std::vector<Buffer> buffers_;
    std::uint64_t startCount_ = 0;
};

}  // namespace engine

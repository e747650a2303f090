#pragma once
// Where sound goes. Sources keep their own clocks, so game logic sees the same
// is-playing answers whether the device plays aloud or stays silent.
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    using Voice = int;  // 0: no voice
    virtual ~AudioDevice() = default;
    virtual Voice Start(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Once per frame, after the sources have advanced.
    virtual void Update() {}
};

// Plays nothing; headless runs and --mute use it.
class SilentAudioDevice : public AudioDevice {
public:
    Voice Start(const AudioClip&, float, float, bool) override { return ++next_; }
    void Stop(Voice) override {}
    void SetPaused(Voice, bool) override {}
    void SetPitch(Voice, float) override {}
    void SetVolume(Voice, float) override {}

private:
    Voice next_ = 0;
};

}  // namespace engine

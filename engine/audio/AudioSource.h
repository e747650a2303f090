#pragma once
// An audio source: one clip that plays, loops, pauses and stops, plus overlapping
// one-shots. Its clocks advance with the frame time (scaled by pitch), so
// is-playing follows the clip length on every device.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <array>

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
    // What the frame asks of every source (sounding()) first, on the line the component
    // starts on: most sources are silent most frames, and then nothing else is read.
    bool playing_ = false;
    bool paused_ = false;
    int oneShotsPlaying_ = 0;  // slots with a clip: most sources most frames have none

public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    AudioClipPtr clip;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);

    void Play();  // from the start
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const { return position_; }

    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    // What the last one-shot was, for checks and logs.
    const AudioClip* lastOneShot() const { return lastOneShot_; }
    float lastOneShotVolume() const { return lastOneShotVolume_; }
    int oneShotCount() const { return oneShotCount_; }
    int playCount() const { return playCount_; }

    // Engine side. Advance does nothing for a source that is silent, most of them most
    // frames: the engine asks this, inline, before calling it.
    bool sounding() const { return playing_ || oneShotsPlaying_ != 0; }
    void Advance(float dt);
    void ForgetVoices();

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;

private:
    struct OneShot {
        const AudioClip* clip = nullptr;
        AudioClipPtr hold;
        AudioDevice::Voice voice = 0;
        float position = 0.0f;
        float length = 0.0f;  // the clip's, kept here so the frame does not read the clip
        float volume = 0.0f;  // the one-shot's own scale
    };
    static constexpr int kMaxOneShots = 8;

    AudioDevice* device() const;
    void StopMain();

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float position_ = 0.0f;
    AudioDevice::Voice voice_ = 0;
    // The length of the clip `clip` held when it was last looked at: the frame compares the
    // pointer only, instead of reading the clip's line and dividing every frame.
    const AudioClip* lengthOf_ = nullptr;
    float clipLength_ = 0.0f;
    std::array<OneShot, kMaxOneShots> oneShots_{};
    const AudioClip* lastOneShot_ = nullptr;
    float lastOneShotVolume_ = 0.0f;
    int oneShotCount_ = 0;
    int playCount_ = 0;
    Engine* engine_ = nullptr;
};

}  // namespace engine

/*
 * Keeps the playing state of one main clip and a fixed set of one-shot slots, and mirrors it to
 * the audio device when there is one. Play and PlayOneShot start a clock and, if attached to an
 * engine, a device voice; Advance moves the clocks and ends what has run its length. The clocks,
 * not the device, decide what isPlaying answers. A voice of 0 means there is nothing on the device
 * to control.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

// Copies the settings only: the copy starts silent, with no voices, counters or engine of its own.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), loop(other.loop), volume_(other.volume_), pitch_(other.pitch_) {}

AudioDevice* AudioSource::device() const { return engine_ ? &engine_->audioDevice() : nullptr; }

// Reaches the main voice only; a one-shot already sounding keeps the volume it was given.
void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (voice_ && device()) device()->SetVolume(voice_, v);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    if (voice_ && device()) device()->SetPitch(voice_, p);
}

void AudioSource::StopMain() {
    if (voice_ && device()) device()->Stop(voice_);
    voice_ = 0;
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
}

// Whatever was playing stops first, even when the clip is missing or empty and nothing new starts.
void AudioSource::Play() {
    StopMain();
    if (!clip || clip->samples.empty()) return;
    playing_ = true;
    ++playCount_;
    // A clip freed and another made at its address while the source was silent: look again.
    lengthOf_ = clip.get();
    clipLength_ = clip->length();
    if (device()) voice_ = device()->Start(*clip, volume_, pitch_, loop);
}

void AudioSource::Stop() {
    StopMain();
    for (OneShot& s : oneShots_) {
        if (s.clip && s.voice && device()) device()->Stop(s.voice);
        s = OneShot{};
    }
    oneShotsPlaying_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (voice_ && device()) device()->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_ && device()) device()->SetPaused(voice_, false);
}

// Pausing holds only the main clip, so a paused source still answers true while a one-shot runs.
bool AudioSource::isPlaying() const {
    if (playing_ && !paused_) return true;
    return oneShotsPlaying_ > 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || oneShot->samples.empty()) return;
    lastOneShot_ = oneShot.get();
    lastOneShotVolume_ = volumeScale;
    ++oneShotCount_;
    // The same clip started again before the frame moved on would add in phase with itself
    // (twice as loud, and ten fingers on one button far past full scale): it sounds once,
    // at the louder of the two volumes.
    for (OneShot& s : oneShots_) {
        // Position 0 marks a one-shot that Advance has not moved yet.
        if (s.clip == oneShot.get() && s.position == 0.0f) {
            if (volumeScale > s.volume) {
                s.volume = volumeScale;
                if (s.voice && device()) device()->SetVolume(s.voice, volume_ * volumeScale);
            }
            return;
        }
    }
    // Reuse a free voice slot; when all are busy the oldest one-shot gives way.
    OneShot* slot = &oneShots_[0];
    for (OneShot& s : oneShots_) {
        if (!s.clip) {
            slot = &s;
            break;
        }
        // Age is judged by position: the slot furthest into its clip is the one replaced.
        if (s.position > slot->position) slot = &s;
    }
    if (slot->clip && slot->voice && device()) device()->Stop(slot->voice);
    // Taking over a busy slot leaves the count as it was, since one one-shot ends as another
    // begins.
    if (!slot->clip) ++oneShotsPlaying_;
    slot->clip = oneShot.get();
    slot->hold = oneShot;
    slot->position = 0.0f;
    slot->length = oneShot->length();
    slot->volume = volumeScale;
    slot->voice = device() ? device()->Start(*oneShot, volume_ * volumeScale, pitch_, false) : 0;
}

void AudioSource::Advance(float dt) {
    // A zero or negative pitch freezes the clocks; they never run backwards.
    const float step = dt * (pitch_ > 0.0f ? pitch_ : 0.0f);
    if (playing_ && !paused_ && clip) {
        position_ += step;
        if (clip.get() != lengthOf_) {
            lengthOf_ = clip.get();
            clipLength_ = clip->length();
        }
        const float len = clipLength_;
        if (position_ >= len) {
            // The overshoot is kept when looping: with a length of 0.5, a position of 0.7 becomes
            // 0.2, so the loop does not drift. A zero length stops instead, as subtracting it
            // would never end.
            if (loop && len > 0.0f) {
                while (position_ >= len) position_ -= len;
            } else {
                StopMain();
            }
        }
    }
    if (oneShotsPlaying_ == 0) return;
    for (OneShot& s : oneShots_) {
        if (!s.clip) continue;
        s.position += step;
        if (s.position >= s.length) {
            if (s.voice && device()) device()->Stop(s.voice);
            s = OneShot{};
            --oneShotsPlaying_;
        }
    }
}

// Drops the voice numbers without calling the device. The clocks run on, so isPlaying does not
// change, and later calls cannot reach a voice that is no longer valid.
void AudioSource::ForgetVoices() {
    voice_ = 0;
    for (OneShot& s : oneShots_) s.voice = 0;
}

void AudioSource::OnAttached(Engine& engine) {
    engine_ = &engine;
    engine.audioSources().Add(this);
}

void AudioSource::OnDetached(Engine& engine) {
    // Must come before engine_ is cleared, because device() needs it to stop the voices.
    Stop();
    engine.audioSources().Remove(this);
    engine_ = nullptr;
}

}  // namespace engine

#include "engine/openal/OpenAlDevice.h"

#include "engine/openal/QuietSoundLibraries.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {
// A voice id: the slot in the low byte (plus one), the slot's start count above it.
constexpr int kSlotBits = 8;
constexpr int kSlotMask = (1 << kSlotBits) - 1;
// 23 bits, which with the 8 slot bits make 31, so an id stays positive as a 32-bit int.
constexpr std::uint32_t kGenerationMask = 0x7FFFFF;
constexpr float kMinPitch = 0.01f;  // AL wants a positive pitch
}  // namespace


OpenAlDevice::OpenAlDevice(int voices, const char* name) {
    voices = std::clamp(voices, 1, kSlotMask);
    QuietenSoundLibraries();
    device_ = alcOpenDevice(name);
    if (!device_) throw std::runtime_error("no sound device: OpenAL could not open the output");
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        alcCloseDevice(device_);
        throw std::runtime_error("no sound device: OpenAL could not make a context");
    }
    if (const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = n;
    // Flat sound: no 3D placement, so every source sits on the listener.
    alDistanceModel(AL_NONE);
    slots_.resize(static_cast<size_t>(voices));
    for (Slot& s : slots_) {
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) {
            s.source = 0;
            break;
        }
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    std::erase_if(slots_, [](const Slot& s) { return s.source == 0; });
    if (slots_.empty()) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        throw std::runtime_error("no sound device: OpenAL gave no sources");
    }
    buffers_.reserve(64);
}

void OpenAlDevice::MakeCurrent() const {
    // Another device may have come and gone (a muted run switched back on, say).
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

OpenAlDevice::~OpenAlDevice() {
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(context_);
    // Sources go first: AL refuses to delete a buffer that is still attached to one.
    for (Slot& s : slots_) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    // Whichever context was current before is restored, unless it was this one, which must not be
    // current when destroyed.
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

const OpenAlDevice::Buffer* OpenAlDevice::BufferFor(const AudioClip& clip) {
    // The clip's handle indexes this device's table; a handle from another device, or a
    // clip that reuses a freed one's address, does not match and uploads afresh.
    const unsigned h = clip.backendHandle;
    if (h > 0 && h <= buffers_.size()) {
        const Buffer& b = buffers_[h - 1];
        if (b.clip == &clip && b.samples == clip.samples.data() && b.count == clip.samples.size()) return &b;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), std::max(1, clip.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    // Once per clip: whether starting it from silence at full gain would click.
    int largestStep = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    const bool abrupt = std::abs(static_cast<int>(clip.samples[0])) > largestStep;
    buffers_.push_back(Buffer{&clip, clip.samples.data(), clip.samples.size(), buffer, abrupt});
    clip.backendHandle = static_cast<unsigned>(buffers_.size());
    return &buffers_.back();
}

// A clip that ran out by itself leaves busy set, so AL is asked. A paused source counts as in use.
bool OpenAlDevice::Idle(const Slot& s) const {
    if (!s.busy) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

// Free to start another clip on: idle, and not still fading out a stop.
bool OpenAlDevice::Free(const Slot& s) const { return Idle(s) && (s.busy || s.fade != Fade::ToStop); }

AudioDevice::Voice OpenAlDevice::Start(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.samples.empty()) return 0;
    MakeCurrent();
    const Buffer* buffer = BufferFor(clip);
    if (!buffer) return 0;
    // A free voice; else one fading out its stop (it is all but silent); else the one that
    // has played longest gives way.
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (Free(s)) {
            slot = &s;
            break;
        }
    if (!slot)
        for (Slot& s : slots_)
            if (!s.busy) {
                slot = &s;
                break;
            }
    if (!slot) slot = &*std::min_element(slots_.begin(), slots_.end(),
                                         [](const Slot& a, const Slot& b) { return a.started < b.started; });
    // A one-shot that comes in while a loop fades out (the crash as the engine stops) waits
    // for the fade before it ramps up: at full gain on top of the loop's ramp their peaks add.
    bool afterFade = false;
    for (const Slot& s : slots_) afterFade = afterFade || (!loop && s.loop && s.fade == Fade::ToStop);
    const bool fadeIn = buffer->abrupt || afterFade;
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer->buffer));
    slot->gain = std::max(0.0f, volume);
    slot->fade = Fade::None;
    slot->loop = loop;
    if (!loop) Duck(true);  // the loops go down in the same mix as this comes in
    alSourcef(slot->source, AL_GAIN, fadeIn ? 0.0f : Heard(*slot));
    alSourcef(slot->source, AL_PITCH, std::max(kMinPitch, pitch));
    alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(slot->source);
    if (fadeIn) BeginFade(*slot, Fade::In);
    slot->busy = true;
    slot->started = ++startCount_;
    slot->generation = (slot->generation + 1) & kGenerationMask;
    const int index = static_cast<int>(slot - slots_.data());
    return static_cast<Voice>((slot->generation << kSlotBits) | static_cast<std::uint32_t>(index + 1));
}

void OpenAlDevice::BeginFade(Slot& s, Fade fade) {
    s.fade = fade;
    ALint offset = 0;
    alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
    s.mark = offset;
    s.mixes = 0;
    s.waited = 0;
    if (fade == Fade::ToPause) s.pausedAt = offset;
}

float OpenAlDevice::Heard(const Slot& s) const { return s.loop && ducked_ ? s.gain * kDuck : s.gain; }

void OpenAlDevice::Duck(bool ducked) {
    if (ducked == ducked_) return;
    ducked_ = ducked;
    for (Slot& s : slots_)
        if (s.busy && s.loop && s.fade == Fade::None) alSourcef(s.source, AL_GAIN, Heard(s));
}

void OpenAlDevice::Update() {
    // How many mixes a fade waits for: the first move of the offset may finish a mix that
    // began before the gain changed, the second is one that ramped. A fade in only needs
    // one mix at zero before its gain goes up. A device that stops mixing does not hold
    // a fade for ever.
    constexpr int kMixesOut = 2, kMixesIn = 1, kMostUpdates = 25;
    bool current = false, oneShots = false;
    for (Slot& s : slots_) {
        if (!s.busy && s.fade == Fade::None) continue;
        if (!current) {
            MakeCurrent();
            current = true;
        }
        if (!s.loop && !Idle(s)) oneShots = true;
        if (s.fade == Fade::None) continue;
        ALint state = AL_STOPPED, offset = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {  // it ran out while fading: nothing left to cut
            if (s.fade == Fade::ToStop) alSourceStop(s.source);
            s.fade = Fade::None;
            continue;
        }
        alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
        if (offset != s.mark) {
            s.mark = offset;
            ++s.mixes;
        }
        ++s.waited;
        if (s.mixes < (s.fade == Fade::In ? kMixesIn : kMixesOut) && s.waited < kMostUpdates) continue;
        switch (s.fade) {
            case Fade::In: alSourcef(s.source, AL_GAIN, Heard(s)); break;
            case Fade::ToStop: alSourceStop(s.source); break;
            case Fade::ToPause:
                alSourcePause(s.source);
                alSourcei(s.source, AL_SAMPLE_OFFSET, s.pausedAt);
                break;
            case Fade::None: break;
        }
        s.fade = Fade::None;
    }
    if (ducked_ && !oneShots) Duck(false);
}

OpenAlDevice::Slot* OpenAlDevice::Find(Voice voice) {
    if (voice <= 0) return nullptr;
    const int index = (voice & kSlotMask) - 1;
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[static_cast<size_t>(index)];
    if (!s.busy || s.generation != (static_cast<std::uint32_t>(voice) >> kSlotBits)) return nullptr;
    return &s;
}

void OpenAlDevice::Stop(Voice voice) {
    if (Slot* s = Find(voice)) {
        MakeCurrent();
        s->busy = false;
        ALint state = AL_STOPPED;
        alGetSourcei(s->source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {  // paused or finished: already silent
            alSourceStop(s->source);
            s->fade = Fade::None;
        } else if (s->fade == Fade::ToPause) {
            s->fade = Fade::ToStop;  // already on its way down: it stops instead of pausing
        } else {
            alSourcef(s->source, AL_GAIN, 0.0f);
            BeginFade(*s, Fade::ToStop);
        }
    }
}

void OpenAlDevice::SetPaused(Voice voice, bool paused) {
    Slot* s = Find(voice);
    if (!s) return;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING && s->fade != Fade::ToPause) {
        alSourcef(s->source, AL_GAIN, 0.0f);
        BeginFade(*s, Fade::ToPause);
    } else if (!paused && s->fade == Fade::ToPause) {
        // Asked back before the pause took hold: the gain turns round where it is.
        s->fade = Fade::None;
        alSourcef(s->source, AL_GAIN, Heard(*s));
    } else if (!paused && state == AL_PAUSED) {
        alSourcef(s->source, AL_GAIN, 0.0f);
        alSourcePlay(s->source);  // resumes where it paused
        BeginFade(*s, Fade::In);
    }
}

void OpenAlDevice::SetPitch(Voice voice, float pitch) {
    if (Slot* s = Find(voice)) {
        MakeCurrent();
        alSourcef(s->source, AL_PITCH, std::max(kMinPitch, pitch));
    }
}

void OpenAlDevice::SetVolume(Voice voice, float volume) {
    if (Slot* s = Find(voice)) {
        s->gain = std::max(0.0f, volume);
        if (s->fade != Fade::None) return;  // the fade sets it when it is done
        MakeCurrent();
        alSourcef(s->source, AL_GAIN, Heard(*s));
    }
}

bool OpenAlDevice::IsPlaying(Voice voice) {
    Slot* s = Find(voice);
    if (!s) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING && s->fade != Fade::ToPause;
}

int OpenAlDevice::busyVoices() const {
    MakeCurrent();
    int n = 0;
    for (const Slot& s : slots_)
        if (!Idle(s)) ++n;
    return n;
}

}  // namespace engine

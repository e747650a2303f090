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
    for (Slot& s : slots_) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlDevice::BufferFor(const AudioClip& clip) {
    // The clip's handle indexes this device's table; a handle from another device, or a
    // clip that reuses a freed one's address, does not match and uploads afresh.
    const unsigned h = clip.backendHandle;
    if (h > 0 && h <= buffers_.size()) {
        const Buffer& b = buffers_[h - 1];
        if (b.clip == &clip && b.samples == clip.samples.data() && b.count == clip.samples.size()) return b.buffer;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), std::max(1, clip.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(Buffer{&clip, clip.samples.data(), clip.samples.size(), buffer});
    clip.backendHandle = static_cast<unsigned>(buffers_.size());
    return buffer;
}

bool OpenAlDevice::Idle(const Slot& s) const {
    if (!s.busy) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

AudioDevice::Voice OpenAlDevice::Start(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.samples.empty()) return 0;
    MakeCurrent();
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return 0;
    // A free voice, else the one that has played longest gives way.
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (Idle(s)) {
            slot = &s;
            break;
        }
    if (!slot) slot = &*std::min_element(slots_.begin(), slots_.end(),
                                         [](const Slot& a, const Slot& b) { return a.started < b.started; });
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(slot->source, AL_GAIN, std::max(0.0f, volume));
    alSourcef(slot->source, AL_PITCH, std::max(kMinPitch, pitch));
    alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(slot->source);
    slot->busy = true;
    slot->started = ++startCount_;
    slot->generation = (slot->generation + 1) & kGenerationMask;
    const int index = static_cast<int>(slot - slots_.data());
    return static_cast<Voice>((slot->generation << kSlotBits) | static_cast<std::uint32_t>(index + 1));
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
        alSourceStop(s->source);
        s->busy = false;
    }
}

void OpenAlDevice::SetPaused(Voice voice, bool paused) {
    Slot* s = Find(voice);
    if (!s) return;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s->source);
    else if (!paused && state == AL_PAUSED) alSourcePlay(s->source);  // resumes where it paused
}

void OpenAlDevice::SetPitch(Voice voice, float pitch) {
    if (Slot* s = Find(voice)) {
        MakeCurrent();
        alSourcef(s->source, AL_PITCH, std::max(kMinPitch, pitch));
    }
}

void OpenAlDevice::SetVolume(Voice voice, float volume) {
    if (Slot* s = Find(voice)) {
        MakeCurrent();
        alSourcef(s->source, AL_GAIN, std::max(0.0f, volume));
    }
}

bool OpenAlDevice::IsPlaying(Voice voice) {
    Slot* s = Find(voice);
    if (!s) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int OpenAlDevice::busyVoices() const {
    MakeCurrent();
    int n = 0;
    for (const Slot& s : slots_)
        if (!Idle(s)) ++n;
    return n;
}

}  // namespace engine

#pragma once
// Procedural sound clips: 22050 Hz mono 16-bit, deterministic, normalised below full scale.
#include "engine/audio/AudioClip.h"

namespace app {

inline constexpr int kSynthSampleRate = 22050;

engine::AudioClip SynthEngineLoop();          // "engine_loop", 1 s, seamless loop
engine::AudioClip SynthSkid(int variant);      // "skid_0" / "skid_1", 0.6 s, seamless loop
engine::AudioClip SynthCrash();               // "crash", 1.2 s
engine::AudioClip SynthChirp(int variant);     // "chirp_0" / "chirp_1", 0.2 s
engine::AudioClip SynthReward();              // "reward", 0.6 s rising arpeggio
engine::AudioClip SynthAccelerator();         // "accelerator", 0.8 s rising whoosh
engine::AudioClip SynthButton();              // "button", 0.06 s click
engine::AudioClip SynthMusicLoop();           // "music_loop", 16 s, seamless loop
inline constexpr int kMusicLoopSamples = 5512 * 64;  // its length: 64 eighth notes
engine::AudioClip SynthSpeedDown();           // "speed_down", falling jingle
engine::AudioClip SynthParkingSpace();        // "parking_space", chime
engine::AudioClip SynthEgg();                 // "egg", sparkling jingle

}  // namespace app

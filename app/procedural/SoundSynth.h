#pragma once
// Procedural sound clips: 22050 Hz mono 16-bit, deterministic, normalised below full scale.
#include "engine/audio/AudioClip.h"

namespace app {

inline constexpr int kSynthSampleRate = 22050;

// How loud every sound plays, in one place: each clip's peak as synthesis leaves it (a share
// of full scale) and the volume of the source that plays it. Set for a phone's speaker: the
// music near -16 LUFS and the engine a little under, so a session comes out about -16 LUFS,
// the skids under the engine, the one-shots a few LU over it (the loops duck under them),
// and true peaks, overlaps included, under -1 dBTP. The music and the engine sit near full
// scale and their sources turn them down; the one-shots share one source at full volume,
// so their peaks set them.
struct SoundLevels {
    float musicPeak, enginePeak, skidPeak;
    float musicVolume, driveVolume, skidVolume, oneShotVolume;
    float crashPeak, chirpPeak, rewardPeak, acceleratorPeak, buttonPeak, speedDownPeak, parkingSpacePeak, eggPeak;
};
inline constexpr SoundLevels kSoundLevels{
    .musicPeak = 0.9f,
    .enginePeak = 0.9f,
    .skidPeak = 0.6f,
    .musicVolume = 0.84f,
    .driveVolume = 0.69f,
    .skidVolume = 0.39f,
    .oneShotVolume = 1.0f,
    .crashPeak = 0.8f,
    .chirpPeak = 0.75f,
    .rewardPeak = 0.6f,
    .acceleratorPeak = 0.64f,
    .buttonPeak = 0.7f,
    .speedDownPeak = 0.32f,
    .parkingSpacePeak = 0.52f,
    .eggPeak = 0.46f,
};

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

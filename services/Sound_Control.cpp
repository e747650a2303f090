/*
 * Plays the game's sounds on sources that may be unset, in which case the call does nothing. Short
 * effects go through OneShot and share Sound_Audio, while skids, engine and music each have their
 * own source. The sound and music switches are read at each call, so turning one off silences a
 * running loop only when its method is called again.
 */
#include "services/Sound_Control.h"

#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "run/GameRules.h"

#include <algorithm>
#include <array>

namespace {
bool SoundOn() { return Data::SoundOn == 1; }
bool MusicOn() { return Data::MusicOn == 1; }

void StopIfPlaying(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}

void PlayUnlessPlaying(engine::AudioSource* source) {
    if (source && !source->isPlaying()) source->Play();
}

// A loop that already plays keeps playing; off stops it; a switched-off channel stays silent.
void SwitchLoop(engine::AudioSource* source, bool switchOn, bool onValue) {
    if (switchOn && onValue)
        PlayUnlessPlaying(source);
    else
        StopIfPlaying(source);
}

// Skids pitch up with the car's speed rating: the slowest rating and below give 0.5, the
// fastest 1.2.
float SkidPitch(float carSpeed) {
    // A rating 35 above the slowest gives 35 * 0.02 + 0.5 = 1.2. There is no upper clamp, so a
    // higher rating would pitch higher still.
    constexpr auto kSlowest = static_cast<float>(rules::kMinSpeedRating);
    return (std::max(carSpeed, kSlowest) - kSlowest) * 0.02f + 0.5f;
}
}  // namespace

// The table is static, so the returned span stays valid after the call. The two skid methods that
// take a car speed are not in it.
std::span<const engine::Operation> Sound_Control::Operations() const {
    static constexpr std::array ops{
        QM_OP(Sound_Control, ButtonPushSound_Play),
        QM_OP(Sound_Control, ButtonSound_Play),
        QM_OP(Sound_Control, GetSomething_Play),
        QM_OP(Sound_Control, AcceleratorSound_Play),
        QM_OP(Sound_Control, SpeedDownSound_Play),
        QM_OP(Sound_Control, ParkingSpaceSound_Play),
        QM_OP(Sound_Control, EggCreate_Play),
        QM_OP(Sound_Control, CarCrashSound_Play),
        QM_OP(Sound_Control, CarChirpSound_Play),
        QM_OP(Sound_Control, CarSkidSound_00_Play),
        QM_OP(Sound_Control, CarSkidSound_01_Play),
        QM_OP(Sound_Control, DriveSound_Play),
        QM_OP(Sound_Control, MusicSound_Play),
    };
    return ops;
}

void Sound_Control::OneShot(const engine::AudioClipPtr& clip, float volume) {
    if (SoundOn() && Sound_Audio) Sound_Audio->PlayOneShot(clip, volume);
}

void Sound_Control::ButtonPushSound_Play() { OneShot(Button_Clip, 0.5f); }
void Sound_Control::ButtonSound_Play() { OneShot(Button_Clip, 1.0f); }
void Sound_Control::GetSomething_Play() { OneShot(FishCreate_True_Clip, 1.0f); }
void Sound_Control::AcceleratorSound_Play() { OneShot(AcceleratorSound_Clip, 1.0f); }
void Sound_Control::SpeedDownSound_Play() { OneShot(NewFish_Clip, 1.0f); }
void Sound_Control::ParkingSpaceSound_Play() { OneShot(LuckItemAppear_Clip, 1.0f); }
void Sound_Control::EggCreate_Play() { OneShot(EggCreate_Clip, 1.0f); }

void Sound_Control::CarCrashSound_Play() {
    // Whatever the switches, a crash silences the skids, the engine and any one-shot.
    StopIfPlaying(CarSkid_00_Audio);
    StopIfPlaying(CarSkid_01_Audio);
    StopIfPlaying(Drive_Audio);
    // This stop must come before OneShot: both use Sound_Audio, so the other order would cut off
    // the crash itself.
    StopIfPlaying(Sound_Audio);
    OneShot(CarCrashSound_Clip, 1.0f);
}

void Sound_Control::CarChirpSound_Play() {
    StopIfPlaying(CarSkid_00_Audio);
    StopIfPlaying(CarSkid_01_Audio);
    // The skids are stopped before this check, so they end even with sound off; the random number
    // is drawn only with sound on.
    if (!SoundOn()) return;
    const int r = engine::Engine::Current().random().Next(0, 100);
    OneShot(r >= 50 ? CarChirp2Sound_Clip : CarChirpSound_Clip, 1.0f);
}

void Sound_Control::CarSkidSound_00_Play() {
    if (SoundOn() && CarSkid_00_Audio) CarSkid_00_Audio->Play();
}

void Sound_Control::CarSkidSound_01_Play() {
    if (SoundOn() && CarSkid_01_Audio) CarSkid_01_Audio->Play();
}

// Works whatever the sound switch says, and changes only the pitch: it neither starts nor stops
// the loop.
void Sound_Control::CarSkidSound_Pitch_Set(float carSpeed, bool leftCar) {
    engine::AudioSource* skid = leftCar ? CarSkid_00_Audio : CarSkid_01_Audio;
    if (skid) skid->SetPitch(SkidPitch(carSpeed));
}

void Sound_Control::CarSkidSound_Play(float carSpeed) {
    if (!SoundOn() || !CarSkid_00_Audio) return;
    // The pitch is set first, so the skid does not start at the previous car's pitch.
    CarSkid_00_Audio->SetPitch(SkidPitch(carSpeed));
    CarSkid_00_Audio->Play();
}

void Sound_Control::DriveSound_Play(bool onValue) {
    StopIfPlaying(Sound_Audio);  // a run start or end cuts any one-shot
    SwitchLoop(Drive_Audio, SoundOn(), onValue);
}

void Sound_Control::MusicSound_Play(bool onValue) { SwitchLoop(Music_Audio, MusicOn(), onValue); }

#pragma once
// The game's sounds: music, the engine loop, one skid loop per car and a channel for
// one-shot effects. Every effect obeys the sound switch, the music its own switch.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <span>

namespace engine {
class AudioSource;
}

class Sound_Control : public engine::Behaviour<Sound_Control> {
public:
    // Sources (scene).
    engine::AudioSource* Music_Audio = nullptr;
    engine::AudioSource* Drive_Audio = nullptr;
    engine::AudioSource* CarSkid_00_Audio = nullptr;
    engine::AudioSource* CarSkid_01_Audio = nullptr;
    engine::AudioSource* Sound_Audio = nullptr;  // one-shot effects

    // Clips (scene).
    engine::AudioClipPtr AcceleratorSound_Clip;
    engine::AudioClipPtr CarCrashSound_Clip;
    engine::AudioClipPtr CarChirpSound_Clip;
    engine::AudioClipPtr CarChirp2Sound_Clip;
    engine::AudioClipPtr FishCreate_True_Clip;
    engine::AudioClipPtr NewFish_Clip;
    engine::AudioClipPtr LuckItemAppear_Clip;
    engine::AudioClipPtr EggCreate_Clip;
    engine::AudioClipPtr Button_Clip;

    std::span<const engine::Operation> Operations() const override;

    void ButtonPushSound_Play();
    void ButtonSound_Play();
    void GetSomething_Play();
    void AcceleratorSound_Play();
    void SpeedDownSound_Play();
    void ParkingSpaceSound_Play();
    void EggCreate_Play();
    void CarCrashSound_Play();
    void CarChirpSound_Play();
    void CarSkidSound_00_Play();
    void CarSkidSound_01_Play();
    void CarSkidSound_Pitch_Set(float carSpeed, bool leftCar);
    void CarSkidSound_Play(float carSpeed);
    void DriveSound_Play(bool onValue);
    void MusicSound_Play(bool onValue);

private:
    void OneShot(const engine::AudioClipPtr& clip, float volume);
};

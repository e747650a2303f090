// The sound controller with its looping sources, its one-shot source and its clips.
#include "app/procedural/SoundSynth.h"
#include "app/scene/SceneContext.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "services/Sound_Control.h"

namespace app {

namespace {
// The source sits on its own child object of `parent`. The caller keeps the address of the
// returned component, so that object has to live as long as the controller uses it. `clip` may be
// null, as it is for the one-shot source.
engine::AudioSource& Source(engine::Engine& engine, engine::GameObject& parent, const char* name,
                            engine::AudioClipPtr clip, bool loop, float volume) {
    engine::GameObject& o = engine.CreateObject(name, &parent);
    auto& s = o.AddComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.SetVolume(volume);
    return s;
}
}  // namespace

void BuildSound(SceneContext& ctx) {
    const SceneAssets& a = ctx.assets;
    const SoundLevels& level = kSoundLevels;
    engine::GameObject& soundObj = ctx.engine.CreateObject("Sound_Control");
    auto& sound = soundObj.AddComponent<Sound_Control>();
    // Builders such as BuildShopMenu copy this pointer while they run, so the sound controller has
    // to be built before them.
    ctx.scene.sound = &sound;
    sound.Music_Audio = &Source(ctx.engine, soundObj, "Music", a.music, true, level.musicVolume);
    sound.Drive_Audio = &Source(ctx.engine, soundObj, "Drive", a.engineLoop, true, level.driveVolume);
    sound.CarSkid_00_Audio = &Source(ctx.engine, soundObj, "Skid_00", a.skid0, true, level.skidVolume);
    sound.CarSkid_01_Audio = &Source(ctx.engine, soundObj, "Skid_01", a.skid1, true, level.skidVolume);
    sound.Sound_Audio = &Source(ctx.engine, soundObj, "Sound", nullptr, false, level.oneShotVolume);
    sound.AcceleratorSound_Clip = a.accelerator;
    sound.CarCrashSound_Clip = a.crash;
    sound.CarChirpSound_Clip = a.chirp0;
    sound.CarChirp2Sound_Clip = a.chirp1;
    // Field and asset names part ways here: the reward sound goes into FishCreate_True_Clip, the
    // speed-down sound into NewFish_Clip and the parking-space sound into LuckItemAppear_Clip.
    // Follow the assignments, not the names, when changing a clip.
    sound.FishCreate_True_Clip = a.reward;
    sound.NewFish_Clip = a.speedDown;
    sound.LuckItemAppear_Clip = a.parkingSpace;
    sound.EggCreate_Clip = a.egg;
    sound.Button_Clip = a.button;
}

}  // namespace app

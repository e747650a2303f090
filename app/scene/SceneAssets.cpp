/*
 * Turns the content tables into meshes, sprites and audio clips and keeps the finished set for
 * later callers. SharedSceneAssets is the way in: under one lock it either returns a cached set or
 * has Generate build one, wrapping what the procedural builders return in shared pointers. Two
 * cached pointers separate the set for silent scenes from the one with real music. Callers share
 * ownership, so a set replaced in the cache lives on until its last holder lets go.
 */
#include "app/scene/SceneAssets.h"

#include "app/procedural/BoxMesh.h"
#include "app/procedural/CarMeshBuilder.h"
#include "app/procedural/RoadMeshBuilder.h"
#include "app/procedural/SoundSynth.h"
#include "app/procedural/SpriteBuilder.h"
#include "engine/core/Threads.h"

#include <future>
#include <mutex>

namespace app {

namespace {

engine::MeshPtr MakeMesh(engine::MeshData data) {
    auto m = std::make_shared<engine::Mesh>();
    m->data = std::move(data);
    return m;
}

engine::SpritePtr MakeSprite(const char* name, engine::ImageData image) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->image = std::move(image);
    return s;
}

engine::AudioClipPtr MakeClip(engine::AudioClip clip) { return std::make_shared<engine::AudioClip>(std::move(clip)); }

RoadPieceAssets MakePiece(const RoadPieceDesc& desc, float length) {
    RoadPieceMeshes meshes = BuildRoadPieceMeshes(desc, length);
    return RoadPieceAssets{MakeMesh(std::move(meshes.surface)), MakeMesh(std::move(meshes.blocks))};
}

engine::AudioClip SilentMusic() {
    engine::AudioClip clip;
    clip.name = "music_loop";
    clip.sampleRate = kSynthSampleRate;
    clip.samples.assign(static_cast<size_t>(kMusicLoopSamples), 0);
    return clip;
}

std::shared_ptr<const SceneAssets> Generate(const ContentTables& content, bool audible) {
    // The music is the longest to make: it is synthesised beside everything else, where
    // there are threads.
    std::future<engine::AudioClip> music =
        audible ? std::async(engine::kThreads ? std::launch::async : std::launch::deferred, SynthMusicLoop)
                : std::future<engine::AudioClip>();
    auto a = std::make_shared<SceneAssets>();
    // Pushed in table order, which is what makes a car's index here its level.
    for (const CarModel& car : content.cars) a->carMeshes.push_back(MakeMesh(BuildCarMesh(car)));
    for (const RoadPieceDesc& p : content.linePieces) a->linePieces.push_back(MakePiece(p, content.pieceLength));
    for (const RoadPieceDesc& p : content.crossPieces) a->crossPieces.push_back(MakePiece(p, content.pieceLength));
    engine::MeshData ground;
    AppendQuadUp(ground, glm::vec3(0.0f, -0.05f, 0.0f), 900.0f, 900.0f, glm::vec4(0.36f, 0.62f, 0.3f, 1.0f));
    a->ground = MakeMesh(std::move(ground));
    static const char* kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; ++d) a->digits.push_back(MakeSprite(kDigitNames[d], BuildDigitSprite(d)));
    a->coin = MakeSprite("coin", BuildCoinSprite());
    a->ruby = MakeSprite("ruby", BuildRubySprite());
    a->diamond = MakeSprite("diamond", BuildDiamondSprite());
    a->lock = MakeSprite("lock", BuildLockSprite());
    a->disc = MakeSprite("disc", BuildDiscSprite());
    a->ring = MakeSprite("ring", BuildRingSprite());
    a->engineLoop = MakeClip(SynthEngineLoop());
    a->skid0 = MakeClip(SynthSkid(0));
    a->skid1 = MakeClip(SynthSkid(1));
    a->crash = MakeClip(SynthCrash());
    a->chirp0 = MakeClip(SynthChirp(0));
    a->chirp1 = MakeClip(SynthChirp(1));
    a->reward = MakeClip(SynthReward());
    a->accelerator = MakeClip(SynthAccelerator());
    a->button = MakeClip(SynthButton());
    a->speedDown = MakeClip(SynthSpeedDown());
    a->parkingSpace = MakeClip(SynthParkingSpace());
    a->egg = MakeClip(SynthEgg());
    // A deferred task runs only now, inside get(), on this thread. Without sound the future holds
    // no task and get() must not be called on it, so this test has to match the one that started
    // the music.
    a->music = MakeClip(audible ? music.get() : SilentMusic());
    return a;
}

}  // namespace

std::shared_ptr<const SceneAssets> SharedSceneAssets(const ContentTables& content, bool audible) {
    static std::mutex mutex;
    static std::shared_ptr<const SceneAssets> cached;  // the music silent when not audible
    static std::shared_ptr<const SceneAssets> withMusic;
    static const ContentTables* cachedFor = nullptr;
    // Held through generation too, so a second caller waits and then finds the finished set.
    std::lock_guard<std::mutex> lock(mutex);
    // Tables are told apart by address, not content: a change made in place does not rebuild the
    // assets.
    if (!cached || cachedFor != &content) {
        cached = Generate(content, audible);
        // Clearing this for a silent set stops music assets of earlier tables from being returned
        // for the new ones.
        withMusic = audible ? cached : nullptr;
        cachedFor = &content;
    }
    if (!audible) return cached;
    if (!withMusic) {
        // Everything else is shared with the silent set.
        auto a = std::make_shared<SceneAssets>(*cached);
        // The copy duplicates only pointers, so replacing its music leaves the silent set as its
        // holders know it. Calls with audible false, true, false generate once, copy once, then
        // return the first set again.
        a->music = MakeClip(SynthMusicLoop());
        withMusic = std::move(a);
    }
    return withMusic;
}

}  // namespace app

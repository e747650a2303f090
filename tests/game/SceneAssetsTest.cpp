// What the scene's generated assets hold for a scene nobody hears and for one somebody does.
#include "app/procedural/SoundSynth.h"
#include "app/scene/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool Silent(const engine::AudioClip& clip) {
    return std::all_of(clip.samples.begin(), clip.samples.end(), [](std::int16_t s) { return s == 0; });
}

// A silent scene keeps the music's length (its source's clock runs by it) and none of its
// sound; an audible one afterwards gets the music itself and shares everything else.
TEST(SceneAssets, MusicIsMadeOnlyForAScenePlayedAloud) {
    const app::ContentTables& content = app::SharedContent();
    const auto silent = app::SharedSceneAssets(content, false);
    EXPECT_EQ(silent->music->name, "music_loop");
    EXPECT_EQ(silent->music->samples.size(), static_cast<size_t>(app::kMusicLoopSamples));
    EXPECT_FLOAT_EQ(silent->music->length(), app::SynthMusicLoop().length());
    EXPECT_TRUE(Silent(*silent->music));
    EXPECT_EQ(app::SharedSceneAssets(content, false), silent) << "made once per process";

    const auto aloud = app::SharedSceneAssets(content, true);
    EXPECT_EQ(aloud->music->samples.size(), static_cast<size_t>(app::kMusicLoopSamples));
    EXPECT_FALSE(Silent(*aloud->music));
    EXPECT_EQ(aloud->carMeshes, silent->carMeshes);
    EXPECT_EQ(aloud->digits, silent->digits);
    EXPECT_EQ(aloud->engineLoop, silent->engineLoop);
    EXPECT_EQ(app::SharedSceneAssets(content, true), aloud);
    EXPECT_EQ(app::SharedSceneAssets(content, false), silent);
}

}  // namespace

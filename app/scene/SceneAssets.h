#pragma once
// Models, sprites and sounds generated from the content tables. They are made once
// per process and shared, so every scene (and every test fixture) reuses them.
#include "app/content/ContentTables.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace app {

struct RoadPieceAssets {
    engine::MeshPtr surface;
    engine::MeshPtr blocks;
};

struct SceneAssets {
    std::vector<engine::MeshPtr> carMeshes;  // index = level
    std::vector<RoadPieceAssets> linePieces;
    std::vector<RoadPieceAssets> crossPieces;
    engine::MeshPtr ground;
    std::vector<engine::SpritePtr> digits;  // "0" to "9"
    engine::SpritePtr coin, ruby, diamond, lock, disc, ring;
    engine::AudioClipPtr engineLoop, skid0, skid1, crash, chirp0, chirp1, reward, accelerator, button, music,
        speedDown, parkingSpace, egg;
};

// Generates the assets for these tables the first time, then returns the same set. Nobody
// hears the music of a scene that is not audible (headless, muted): its clip then keeps the
// music's length, which its source's clock runs by, with every sample silent, and the 16 s
// of synthesis are left out. An audible scene after one that was not gets the real music.
std::shared_ptr<const SceneAssets> SharedSceneAssets(const ContentTables& content, bool audible);

}  // namespace app

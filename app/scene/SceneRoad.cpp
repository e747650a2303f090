// The two pools of road pieces (crossings and plain stretches), hidden until a level lays
// them, and the shared material whose colour the level sets on the roadside blocks.
#include "app/scene/SceneContext.h"
#include "app/scene/SceneMeshes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderLayers.h"
#include "run/MainCamera.h"

#include <string>
#include <vector>

namespace app {

namespace {
void BuildPieces(SceneContext& ctx, const std::vector<RoadPieceAssets>& pieces, const char* prefix,
                 std::vector<engine::GameObject*>& pool) {
    const engine::MaterialPtr& blockMaterial = ctx.scene.mainCamera->BlockMaterial;
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::GameObject& piece = ctx.engine.CreateObject(std::string(prefix) + std::to_string(i));
        piece.tag = "Load";
        piece.layer = engine::kLayerLit;
        AddMesh(piece, pieces[i].surface, NewMaterial());
        auto& box = piece.AddComponent<engine::BoxCollider>();
        box.center = glm::vec3(0.0f, -0.5f, 0.0f);
        box.size = glm::vec3(ctx.content.roadHalfWidth * 2.0f, 1.0f, ctx.content.pieceLength);
        box.ground = true;  // the player cars ride over it until they crash
        engine::GameObject& blocks = ctx.engine.CreateObject("Blocks", &piece);
        blocks.layer = engine::kLayerLit;
        AddMesh(blocks, pieces[i].blocks, blockMaterial);
        piece.SetActive(false);
        pool.push_back(&piece);
    }
}
}  // namespace

void BuildRoadPools(SceneContext& ctx) {
    MainCamera& main = *ctx.scene.mainCamera;
    // Must come before both BuildPieces calls, which read this pointer; one colour change then
    // reaches the blocks of crossings and stretches alike.
    main.BlockMaterial = NewMaterial();
    for (const glm::vec3& c : ctx.content.blockColors) main.Block_MaterialColor_List.push_back(glm::vec4(c, 1.0f));
    BuildPieces(ctx, ctx.assets.crossPieces, "Load_Cross_", main.Load_Cross_List);
    BuildPieces(ctx, ctx.assets.linePieces, "Load_Line_", main.Load_Line_List);
}

}  // namespace app

// The recycled road on the assembled scene: the ring of eleven pieces a set-up lays, the
// recycle ahead of the left car, the pattern of cross and line pieces, the road after a
// continue or a crash, the level title and the block colour.
#include "data/Data.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/game/RunStaging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSlots = MainCamera::kLoadSlotCount;
constexpr float kPiece = 31.5f;

class RoadTest : public RunStaging {
protected:
    engine::GameObject* Slot(int i) { return main().LoadActive_List[static_cast<size_t>(i)]; }
    engine::GameObject* Newest() { return Slot((main().Load_Create_Index + kSlots - 1) % kSlots); }

    bool IsCross(const engine::GameObject* piece) {
        const auto& pool = main().Load_Cross_List;
        return std::find(pool.begin(), pool.end(), piece) != pool.end();
    }

    int ActivePieces() {
        int n = 0;
        for (auto* list : {&main().Load_Cross_List, &main().Load_Line_List})
            for (engine::GameObject* piece : *list) n += piece->activeSelf() ? 1 : 0;
        return n;
    }

    // Every slot holds its own shown piece, 31.5 apart from the oldest slot on.
    void ExpectIntactRing() {
        std::set<engine::GameObject*> seen;
        const float oldest = Slot(main().Load_Create_Index)->transform().position().z;
        for (int k = 0; k < kSlots; ++k) {
            engine::GameObject* piece = Slot((main().Load_Create_Index + k) % kSlots);
            ASSERT_NE(piece, nullptr);
            ASSERT_TRUE(seen.insert(piece).second) << piece->name << " is in two slots";
            ASSERT_TRUE(piece->activeSelf());
            const glm::vec3 p = piece->transform().position();
            ASSERT_NEAR(p.z, oldest + kPiece * static_cast<float>(k), 1e-3f);
            ASSERT_EQ(p.x, 0.0f);
            ASSERT_EQ(p.y, 0.0f);
        }
        ASSERT_EQ(ActivePieces(), kSlots);
    }

    // The kinds of the slots 0 to 10 of a fresh road: true for a cross piece.
    std::vector<bool> Kinds() {
        std::vector<bool> kinds;
        for (int i = 0; i < kSlots; ++i) kinds.push_back(IsCross(Slot(i)));
        return kinds;
    }
};

TEST_F(RoadTest, SetUpLaysElevenPiecesFromTheStartLine) {
    StartUp();
    for (int level : {rules::kChampionshipLevel, 5, rules::kChampionshipLevel}) {
        if (level != rules::kChampionshipLevel) {
            StartLevel(level);
            Frames(FramesIn(3.0f));  // some recycling first
        }
        main().Load_First_Set(level, false);
        for (int i = 0; i < kSlots; ++i) {
            ASSERT_NE(Slot(i), nullptr);
            EXPECT_FLOAT_EQ(Slot(i)->transform().position().z, 1000.0f + kPiece * static_cast<float>(i));
            // Every piece lies one way or the other along the road.
            const float yaw = std::abs(engine::YawDegrees(Slot(i)->transform().rotation()));
            EXPECT_TRUE(yaw < 1e-3f || std::abs(yaw - 180.0f) < 1e-3f) << yaw;
        }
        EXPECT_EQ(main().Load_Create_Index, 0);
        EXPECT_EQ(main().CreateCheckPosition_Index, 3);
        EXPECT_FLOAT_EQ(main().load_CreateCheckPosition.z, 1094.5f);
        EXPECT_FLOAT_EQ(main().load_NowPosition.z, 1315.0f);
        ExpectIntactRing();
    }
}

TEST_F(RoadTest, FirstRecycleComesWhenTheLeftCarPassesHalfAPieceBeforeTheCheckPiece) {
    StartUp();
    engine::GameObject* first = Slot(0);
    float zBefore = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (main().Load_Create_Index != 0) return true;
            zBefore = main().GameCarPosition_00.z;
            return false;
        },
        200));
    const float z = main().GameCarPosition_00.z;
    EXPECT_LE(zBefore, 1078.75f);
    EXPECT_GT(z, 1078.75f);
    EXPECT_EQ(main().Load_Create_Index, 1);
    EXPECT_FLOAT_EQ(Slot(0)->transform().position().z, 1346.5f);
    // The piece from z = 1000 went back to its pool (or is the one now placed ahead).
    if (Slot(0) != first) {
        EXPECT_FALSE(first->activeSelf());
    }
    EXPECT_FLOAT_EQ(main().load_CreateCheckPosition.z, 1126.0f);
    // The newest piece is eight and a half pieces ahead of the left car.
    EXPECT_NEAR(1346.5f - z, 267.75f, 1.1f);
    ExpectIntactRing();

    // From then on one piece for each 31.5 the car drives.
    for (int n = 1; n <= 20; ++n) {
        const float check = main().load_CreateCheckPosition.z;
        const int index = main().Load_Create_Index;
        ASSERT_TRUE(FramesUntil([&] { return main().Load_Create_Index != index; }, 40));
        EXPECT_GT(main().GameCarPosition_00.z, check - kPiece * 0.5f);
        EXPECT_LE(main().GameCarPosition_00.z, check - kPiece * 0.5f + 1.1f + 1e-3f);
        EXPECT_FLOAT_EQ(Newest()->transform().position().z, 1346.5f + kPiece * static_cast<float>(n));
        ExpectIntactRing();
    }
}

TEST_F(RoadTest, FirstRunOfLinePiecesPlacesTheFirstCrossPiece) {
    StartUp();
    std::set<int> runs;
    for (int i = 0; i < 300 && !(runs.count(1) && runs.count(8)); ++i) {
        // The set-up draws the first run from the engine's shared generator.
        engine::Random draw = engine().random();
        const int run = draw.Next(1, 9);
        main().Load_First_Set(i % 2 ? rules::kChampionshipLevel : 12, false);
        runs.insert(run);

        const std::vector<bool> kinds = Kinds();
        for (int s = 0; s < run; ++s) ASSERT_FALSE(kinds[static_cast<size_t>(s)]) << "run " << run;
        ASSERT_TRUE(kinds[static_cast<size_t>(run)]) << "run " << run;
        EXPECT_FLOAT_EQ(Slot(run)->transform().position().z, 1000.0f + kPiece * static_cast<float>(run));
        // Later runs hold 4 to 7 line pieces.
        int last = run;
        for (int s = run + 1; s < kSlots; ++s) {
            if (!kinds[static_cast<size_t>(s)]) continue;
            EXPECT_GE(s - last - 1, 4);
            EXPECT_LE(s - last - 1, 7);
            last = s;
        }
        EXPECT_LE(kSlots - 1 - last, 7);
    }
    // Both ends of the first run came up: a run of 8 puts the cross piece at 1252, of 1 at 1031.5.
    EXPECT_EQ(runs.count(8), 1u);
    EXPECT_EQ(runs.count(1), 1u);
}

TEST_F(RoadTest, StartTapMakesTheNextPieceACrossPieceEvenAfterACrossPiece) {
    StartUp();
    Data::GameOn = true;
    main().Load_First_Set(6, false);
    // Cruise in preview until the newest piece is a cross piece.
    ASSERT_TRUE(FramesUntil([&] { return IsCross(Newest()); }, 600));
    const float newestZ = Newest()->transform().position().z;
    ASSERT_GE(main().Load_Line_Count, 4);

    ClickStartPanel();
    EXPECT_EQ(main().Load_Line_Count, 0);
    const int index = main().Load_Create_Index;
    // The first recycle of a road waits for the car to reach the check piece.
    ASSERT_TRUE(FramesUntil([&] { return main().Load_Create_Index != index; }, 80));
    EXPECT_TRUE(IsCross(Newest()));
    EXPECT_FLOAT_EQ(Newest()->transform().position().z, newestZ + kPiece);
    EXPECT_GE(main().Load_Line_Count, 4);
    EXPECT_LE(main().Load_Line_Count, 7);
    ExpectIntactRing();
}

TEST_F(RoadTest, ContinueLaysANewRoadAndKeepsDistanceAndColour) {
    StartUp();
    ASSERT_NO_FATAL_FAILURE(CrashedRunAt(rules::kChampionshipLevel, 700));
    const glm::vec4 colour = main().BlockMaterial->color;
    const int changeAt = main().championShip_CarChange_Distance;

    StartLevel(rules::kChampionshipLevel, true);
    for (int i = 0; i < kSlots; ++i)
        EXPECT_FLOAT_EQ(Slot(i)->transform().position().z, 1000.0f + kPiece * static_cast<float>(i));
    ExpectIntactRing();
    EXPECT_EQ(MainCamera::running_Distance, 700);
    EXPECT_EQ(MainCamera::goal_Target_Z_Distance, std::numeric_limits<int>::max());
    EXPECT_EQ(main().championShip_CarChange_Distance, changeAt);
    EXPECT_EQ(main().BlockMaterial->color, colour);
    EXPECT_FLOAT_EQ(PlayerPosition(true).z, 1000.0f);

    // A new championship run draws its colour again: in a few set-ups it changes.
    bool changed = false;
    for (int i = 0; i < 10 && !changed; ++i) {
        main().Load_First_Set(rules::kChampionshipLevel, false);
        changed = main().BlockMaterial->color != colour;
    }
    EXPECT_TRUE(changed);
}

class RoadAfterCrashTest : public RoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoadAfterCrashTest, RoadGrowsOnePieceAFrameAtMostAndNotAtAllAfterACrash) {
    const bool crashed = GetParam();
    StartUp();
    StartLevel(6);
    GhostPlayerCars();
    Frames(10);
    if (crashed) {
        PlayerCar(false).gameObject().GetComponent<engine::BoxCollider>()->enabled = true;
        CrashCar(false);
        ASSERT_TRUE(main().GameCarCrash_Bool);
    }
    // Far past the check piece: every frame's test calls for a piece.
    main().GameCarPosition_00.z += 200.0f;
    const std::array<engine::GameObject*, kSlots> ring = main().LoadActive_List;
    const glm::vec3 newest = main().load_NowPosition;
    const int index = main().Load_Create_Index;
    Frames(3);
    if (crashed) {
        EXPECT_EQ(main().LoadActive_List, ring);
        EXPECT_EQ(main().load_NowPosition, newest);
        EXPECT_EQ(main().Load_Create_Index, index);
    } else {
        EXPECT_EQ(main().Load_Create_Index, (index + 3) % kSlots);
        EXPECT_FLOAT_EQ(main().load_NowPosition.z, newest.z + 3.0f * kPiece);
    }
    ExpectIntactRing();
}

INSTANTIATE_TEST_SUITE_P(Road, RoadAfterCrashTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Crashed" : "Driving"; });

TEST_F(RoadTest, NoPieceIsEverPlacedTwice) {
    StartUp();
    // A long preview cruise with set-ups, starts and continues in between.
    for (int f = 0; f < FramesIn(60.0f); ++f) {
        if (f % 700 == 350) main().Load_First_Set(f % 3 == 0 ? rules::kChampionshipLevel : f / 100, f % 1400 == 350);
        Frames(1);
        ASSERT_NO_FATAL_FAILURE(ExpectIntactRing()) << "frame " << f;
    }
}

// --- title and colour ------------------------------------------------------------------------------

struct TitleCase {
    int level;
    const char* tens;  // nullptr: the championship title
    const char* units;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "level " << c.level; }

class LevelTitleTest : public RoadTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(LevelTitleTest, SetUpShowsTheLevelAsTwoDigitsOrTheChampionshipTitle) {
    const TitleCase c = GetParam();
    StartUp();
    main().Load_First_Set(c.tens ? rules::kChampionshipLevel : 34, false);  // start from the other title
    main().Load_First_Set(c.level, false);
    const bool championship = c.tens == nullptr;
    EXPECT_EQ(main().ChampionshipTitle_Object->activeSelf(), championship);
    EXPECT_EQ(main().LevelTitle_Object->activeSelf(), !championship);
    EXPECT_EQ(main().DistancePersent_Image->gameObject().activeSelf(), !championship);
    EXPECT_FALSE(main().ArrowObject->activeSelf());
    if (championship) return;
    ASSERT_NE(main().LevelTitle_00_Image->sprite, nullptr);
    ASSERT_NE(main().LevelTitle_0_Image->sprite, nullptr);
    EXPECT_EQ(main().LevelTitle_00_Image->sprite->name, c.tens);
    EXPECT_EQ(main().LevelTitle_0_Image->sprite->name, c.units);
}

INSTANTIATE_TEST_SUITE_P(Road, LevelTitleTest,
                         ::testing::Values(TitleCase{7, "0", "7"}, TitleCase{0, "0", "0"}, TitleCase{42, "4", "2"},
                                           TitleCase{88, "8", "8"}, TitleCase{rules::kChampionshipLevel, nullptr, nullptr},
                                           TitleCase{150, nullptr, nullptr}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

class BlockColourTest : public RoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlockColourTest, LevelColoursTheSharedBlockMaterialByItsNumber) {
    const int level = GetParam();
    StartUp();
    const auto& colours = main().Block_MaterialColor_List;
    ASSERT_EQ(colours.size(), 10u);
    main().Load_First_Set((level + 1) % rules::kLevelCount, false);  // another colour first
    main().Load_First_Set(level, false);
    EXPECT_EQ(main().BlockMaterial->color, colours[static_cast<size_t>(level) % colours.size()]);
    // The road's blocks share the one material, so every piece wears the colour.
    for (int i = 0; i < kSlots; ++i) {
        auto* blocks = Slot(i)->children().front()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(blocks, nullptr);
        EXPECT_EQ(blocks->material, main().BlockMaterial);
    }
}

INSTANTIATE_TEST_SUITE_P(Road, BlockColourTest, ::testing::Values(0, 9, 10, 12, 88));

}  // namespace

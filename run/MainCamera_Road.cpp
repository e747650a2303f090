// The recycled road: a ring of eleven placed pieces; the oldest slot is reused at the
// front each time the left car nears the check piece.
#include "run/MainCamera.h"

#include "engine/core/GameObject.h"
#include "run/FreeSlotProbe.h"

void MainCamera::Insert_Load() {
    engine::GameObject*& slot = LoadActive_List[static_cast<size_t>(Load_Create_Index)];
    if (slot) slot->SetActive(false);  // back to its pool

    if (Load_Line_Count != 0) {
        LoadObject = LoadObject_Get(true);
        load_NowPosition.z += loadGapDistance;
        --Load_Line_Count;
    } else {
        LoadObject = LoadObject_Get(false);
        load_NowPosition.z += loadGapDistance;
        Load_Line_Count_Set();
    }

    if (LoadObject) LoadObject->transform().SetPosition(load_NowPosition);
    slot = LoadObject;

    // Seven slots behind the newest piece in the ring of eleven.
    CreateCheckPosition_Index = Load_Create_Index - 7;
    if (CreateCheckPosition_Index < 0) CreateCheckPosition_Index = Load_Create_Index + 4;
    if (engine::GameObject* check = LoadActive_List[static_cast<size_t>(CreateCheckPosition_Index)])
        load_CreateCheckPosition = check->transform().position();

    ++Load_Create_Index;
    if (Load_Create_Index > kLoadSlotCount - 1) Load_Create_Index = 0;
}

engine::GameObject* MainCamera::LoadObject_Get(bool LineCheck) {
    const std::vector<engine::GameObject*>& pool = LineCheck ? Load_Line_List : Load_Cross_List;
    const int size = static_cast<int>(pool.size());
    if (size == 0) return nullptr;

    LoadIndex = freeslot::Probe(gameRandom.Next(0, size), size,
                                [&pool](int i) { return pool[static_cast<size_t>(i)]->activeSelf(); });

    engine::GameObject* piece = pool[static_cast<size_t>(LoadIndex)];
    piece->SetActive(true);
    piece->transform().SetRotation(gameRandom.Next(0, 100) >= 50 ? RoadRotation_180 : RoadRotation_00);
    return piece;
}

void MainCamera::Load_Line_Count_Set() { Load_Line_Count = gameRandom.Next(4, 8); }

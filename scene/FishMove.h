#pragma once
// Marks a moving decoration; it has no fields and does nothing of its own.
#include "engine/core/Component.h"

class FishMove : public engine::Behaviour<FishMove> {};

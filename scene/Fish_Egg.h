#pragma once
// Marks a decorative object; it has no fields and does nothing of its own.
#include "engine/core/Component.h"

class Fish_Egg : public engine::Behaviour<Fish_Egg> {};

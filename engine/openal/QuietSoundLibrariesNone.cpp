/*
 * A do-nothing version of the quietening step.
 */
#include "engine/openal/QuietSoundLibraries.h"

namespace engine {

// OpenAlDevice's constructor calls this unconditionally, so linking needs a definition.
void QuietenSoundLibraries() {}

}  // namespace engine

#pragma once
// Keeps the sound libraries under OpenAL from writing lines of their own (OpenAL Soft and
// ALSA on the desktop; the browser's OpenAL says nothing, so there it does nothing).

namespace engine {

void QuietenSoundLibraries();

}  // namespace engine

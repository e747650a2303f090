#include "engine/openal/QuietSoundLibraries.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

namespace {
// ALSA's error reporter, as libasound declares it: a printf-like callback.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void AlsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// OpenAL Soft and the ALSA library it opens write their own lines to standard error when
// there is no sound card; the game says it in one line of its own, so both are told to
// keep quiet. A log level given in the environment still wins, for whoever debugs sound.
void QuietenSoundLibraries() {
    static const bool done = [] {
        setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
        // Loaded here and kept: OpenAL Soft's own load of the library then finds this one,
        // with the handler set. No ALSA on the machine: nothing to quieten.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            if (auto set = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&AlsaSaysNothing);
        }
        return true;
    }();
    (void)done;
}

}  // namespace engine

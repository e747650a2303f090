/*
 * Stands in for the real window: opening one always throws.
 */
#include "app/window/Window.h"

#include <stdexcept>

namespace app {

std::unique_ptr<Window> OpenWindow(engine::Engine&, const Options&) {
    throw std::runtime_error("this build has no window support; run with --headless");
}

}  // namespace app

#pragma once
// Whether the build may start threads of its own. The browser build runs on the page's one
// thread (threads there need a cross-origin isolated page, which a phone opening a plain
// local address never has); work meant to run beside the rest runs in line there instead.

namespace engine {

#ifdef QUILLMERE_NO_THREADS
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace engine

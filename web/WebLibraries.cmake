# The browser build's libraries. Compiled ones (SDL2, SDL2_ttf, SDL2_image, FreeType,
# Bullet, SQLite) are in the web cache's prefixes, given as CMAKE_PREFIX_PATH, and found
# through their pkg-config files. Header-only ones are the system's: a folder of links to
# just their include folders, so no other host header is seen by the compiler.
set(QUILLMERE_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${QUILLMERE_HOST_HEADERS}")
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (the system's header-only library)")
  endif()
  if(NOT EXISTS "${QUILLMERE_HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${QUILLMERE_HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()
# The desktop finds them in /usr/include without asking; here every target sees the links.
include_directories(SYSTEM "${QUILLMERE_HOST_HEADERS}")
foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QUILLMERE_HOST_HEADERS}")
endforeach()
set(QUILLMERE_TESTS OFF CACHE BOOL "" FORCE)
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH ON)
# pkg-config's -l flags are left as they are (the toolchain's look-ups stay inside
# Emscripten's own sysroot), so the linker is told where the prefixes' libraries are.
foreach(prefix ${CMAKE_PREFIX_PATH})
  link_directories("${prefix}/lib")
endforeach()
# The game throws and catches exceptions (a bad file, a refused store): Emscripten's
# default would abort on the first throw.
add_compile_options(-fexceptions)
# -O2 rather than CMake's -O3: nearly as fast, and smaller to download.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
add_link_options(-fexceptions)
# One thread: the page is not cross-origin isolated (engine/core/Threads.h).
add_compile_definitions(QUILLMERE_NO_THREADS)
# Emscripten's ports would download; none may be used.
add_link_options("SHELL:-s ERROR_ON_UNDEFINED_SYMBOLS=1")

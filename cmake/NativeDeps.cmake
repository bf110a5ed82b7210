# The desktop's SDL2_mixer and SDL2_image: the static archives made by scripts/lib/native-deps.sh
# (WAV and OGG, PNG: the formats the game reads) when QUORVIN_NATIVE_DEPS names their folder, else
# the system's shared libraries found through pkg-config, which load every codec Debian builds in.
set(QUORVIN_NATIVE_DEPS "" CACHE PATH "folder made by scripts/lib/native-deps.sh (empty: the system's SDL2_mixer and SDL2_image)")

if(QUORVIN_NATIVE_DEPS)
  foreach(archive libSDL2_mixer.a libSDL2_image.a)
    if(NOT EXISTS "${QUORVIN_NATIVE_DEPS}/lib/${archive}")
      message(FATAL_ERROR "QUORVIN_NATIVE_DEPS (${QUORVIN_NATIVE_DEPS}) has no lib/${archive}: "
                          "make it with scripts/lib/native-deps.sh, or leave it empty for the system's libraries")
    endif()
  endforeach()
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  # The headers are copied to one place in the build tree, rewritten only when they change: the
  # archives' folder is named by a key, and a new key must not recompile every file that includes SDL.
  set(include_dir "${CMAKE_BINARY_DIR}/native-deps/include")
  foreach(header SDL_mixer.h SDL_image.h)
    configure_file("${QUORVIN_NATIVE_DEPS}/include/SDL2/${header}" "${include_dir}/${header}" COPYONLY)
  endforeach()
  function(quorvin_native_library name archive)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${QUORVIN_NATIVE_DEPS}/lib/${archive}")
    # Before the system's SDL2 folder, which may hold another version of the same headers.
    target_include_directories(${name} SYSTEM BEFORE INTERFACE "${include_dir}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endfunction()
  quorvin_native_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2 m)
  quorvin_native_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2 PkgConfig::PNG)
  message(STATUS "SDL2_mixer and SDL2_image: static archives in ${QUORVIN_NATIVE_DEPS}")
else()
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  message(STATUS "SDL2_mixer and SDL2_image: the system's shared libraries (pkg-config)")
endif()

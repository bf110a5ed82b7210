# The web build's libraries: static archives made by web/build-deps.sh from Debian's source
# packages, standing in for the targets the desktop build finds through pkg-config and CMake.
# Linked by path, never as -l flags or -sUSE_* options (those make emscripten download ports).
if(NOT QUORVIN_WEB_DEPS OR NOT EXISTS "${QUORVIN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVIN_WEB_DEPS must name a folder made by web/build-deps.sh (use scripts/web)")
endif()
if(NOT QUORVIN_WEB_HEADERS)
  message(FATAL_ERROR "QUORVIN_WEB_HEADERS must name the folder of header-only libraries (use scripts/web)")
endif()

function(quorvin_web_library name archive)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${QUORVIN_WEB_DEPS}/lib/${archive}")
  target_include_directories(${name} SYSTEM INTERFACE "${QUORVIN_WEB_DEPS}/include" "${QUORVIN_WEB_DEPS}/include/SDL2")
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

quorvin_web_library(PkgConfig::SDL2 libSDL2.a)
quorvin_web_library(quorvin_web_freetype libfreetype.a)
quorvin_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a quorvin_web_freetype PkgConfig::SDL2)
quorvin_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)
quorvin_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
quorvin_web_library(SQLite::SQLite3 libsqlite3.a)
quorvin_web_library(pugixml::pugixml libpugixml.a)

# The toolchain searches only emscripten's sysroot: name the header-only libraries' folder.
set(TWEENY_INCLUDE_DIR "${QUORVIN_WEB_HEADERS}/tweeny" CACHE PATH "tweeny's headers" FORCE)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${QUORVIN_WEB_HEADERS}")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions: the content loaders and services catch what the JSON reader throws.
add_compile_options(-fexceptions)
# libc++ 13 has coroutines only as <experimental/coroutine>, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The page around the game: web/shell.html, the start-up script web/pre.js, the saves'
# web/saves.js, the updates' web/update.js, and the assets preloaded into one data file at /assets:
# the web copy scripts/web makes (web/web-assets.py: the font cut to the game's texts, Ogg effects),
# or assets/ itself when built without it.
set(QUORVIN_WEB_ASSETS "${CMAKE_CURRENT_SOURCE_DIR}/assets" CACHE PATH "the assets folder the web build preloads")
# The packs the page fetches once the engine runs (web/web-assets.py writes them), copied beside
# the link's output for web/assemble.py; none when the whole assets folder is preloaded.
set(QUORVIN_WEB_PACKS "" CACHE PATH "the folder of asset packs fetched after the start")
file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/packs")
if(QUORVIN_WEB_PACKS)
  file(GLOB web_packs "${QUORVIN_WEB_PACKS}/*")
  foreach(pack IN LISTS web_packs)
    get_filename_component(pack_name "${pack}" NAME)
    configure_file("${pack}" "${CMAKE_BINARY_DIR}/packs/${pack_name}" COPYONLY)
  endforeach()
endif()
function(quorvin_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/saves.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/update.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/packs.js"
    "SHELL:--preload-file ${QUORVIN_WEB_ASSETS}@/assets"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sMINIFY_HTML=0
    -sEXIT_RUNTIME=0
    # SDL's audio needs these with this emscripten; a file, since '$' does not survive the shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_quorvin_probe']")
  # The data file is written by the link: an edited, added or removed asset must relink.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${QUORVIN_WEB_ASSETS}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html" "${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/saves.js"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/update.js" "${CMAKE_CURRENT_SOURCE_DIR}/web/packs.js"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json" ${assets})
endfunction()

# Code that runs at start-up or on an event, never in every frame, is built for size: the page
# downloads every byte of it before the first frame. The frame's own code stays at -O2.
set(QUORVIN_WEB_SIZE_DIRS services bridge app/boot engine/content engine/prefs data)
foreach(dir IN LISTS QUORVIN_WEB_SIZE_DIRS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp)
  set_property(SOURCE ${sources} APPEND PROPERTY COMPILE_OPTIONS -Oz)
endforeach()

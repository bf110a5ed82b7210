#!/usr/bin/env bash
# Builds the web build's libraries from Debian's source packages with emcc, once: SDL2, freetype,
# SDL2_ttf, SDL2_image (PNG through stb_image), SDL2_mixer (WAV, OGG through stb_vorbis), SQLite
# and pugixml. The result goes to build/web-deps/<key>/ (include/, lib/, versions.txt), the key
# being the source package versions and this script's own hash, so later builds skip all of it.
#
#   web/build-deps.sh ROOT JOBS     prints the cache folder on its last line of stdout
#
# Sources come through a private apt configuration (deb-src lines copied from the machine's
# own), so no system file changes and no root is needed for this step.
set -euo pipefail

root="$1"
jobs="$2"
work="$root/build/web-work"
apt_dir="$work/apt"
packages=(libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype pugixml sqlite3)

say() { echo "scripts/web: $*" >&2; }
fail() { say "$*"; exit 1; }

# ---- the private apt configuration ----------------------------------------------------------
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
sources="$apt_dir/sources.sources"
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
  sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sources"
elif [[ -f /etc/apt/sources.list ]]; then
  # One-line format: turn "deb URL ..." into "deb-src URL ...".
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list"
  sources="$apt_dir/sources.list"
else
  fail "no apt sources found (/etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list)"
fi
apt_opts=(-o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=-" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1" -q)

# The lists are fetched once a day at most: versions only change with them.
if [[ ! -f "$apt_dir/lists.stamp" ]] || [[ -n "$(find "$apt_dir/lists.stamp" -mmin +1440 2>/dev/null)" ]]; then
  say "fetching the source package lists (private apt configuration in build/web-work/apt)"
  apt-get "${apt_opts[@]}" update >"$work/apt-update.log" 2>&1 || {
    cat "$work/apt-update.log" >&2
    fail "apt-get update for the source packages failed (see above)"
  }
  touch "$apt_dir/lists.stamp"
fi

versions=""
for p in "${packages[@]}"; do
  v="$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)"
  [[ -n "$v" ]] || fail "no source package '$p' in the apt sources"
  versions+="$p $v"$'\n'
done
script_hash="$(cat "$0" | sha256sum | cut -c1-12)"
key="$(printf '%s%s' "$versions" "$script_hash" | sha256sum | cut -c1-16)"
out="$root/build/web-deps/$key"
if [[ -f "$out/done" ]]; then
  say "libraries cached in build/web-deps/$key"
  echo "$out"
  exit 0
fi

say "building the libraries once (key $key):"
printf '%s' "$versions" | sed 's/^/  /' >&2
t0=$SECONDS
rm -rf "$out" "$work/x"
mkdir -p "$out/include" "$out/lib" "$work/x"
(
  cd "$work/src"
  for p in "${packages[@]}"; do
    v="$(grep "^$p " <<<"$versions" | cut -d' ' -f2 | sed 's/^[0-9]*://')"
    [[ -f "${p}_${v}.dsc" ]] && continue
    apt-get "${apt_opts[@]}" source --download-only "$p" >>"$work/apt-source.log" 2>&1 ||
      { cat "$work/apt-source.log" >&2; exit 1; }
  done
) || fail "apt-get source failed (see above)"

# The upstream tarballs alone: Debian's patches only concern its own packaging.
unpack() {  # unpack PACKAGE: prints the unpacked folder
  local p="$1" v tarball
  v="$(grep "^$p " <<<"$versions" | cut -d' ' -f2 | sed 's/^[0-9]*://; s/-[^-]*$//')"
  tarball="$(ls "$work/src/${p}_${v}.orig.tar."* | head -n1)"
  [[ -f "$tarball" ]] || fail "no upstream tarball for $p $v in build/web-work/src"
  tar -xf "$tarball" -C "$work/x"
  { tar -tf "$tarball" || true; } | head -n1 | cut -d/ -f1 | sed "s|^|$work/x/|"
}

objects_of() {  # objects_of OBJDIR FLAGS... -- SOURCES...: compiles in parallel with emcc
  local objdir="$1"
  shift
  local flags=()
  while [[ "$1" != -- ]]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'f="$1"; shift; o="$0/$(echo "$f" | md5sum | cut -c1-10)_$(basename "$f" .c).o"; emcc "$@" -c "$f" -o "$o" || { echo "failed: $f" >&2; exit 255; }' \
    "$objdir" {} "${flags[@]}"
}

archive() {  # archive LIB OBJDIR
  emar rcs "$out/lib/$1" "$2"/*.o
}

# ---- SDL2: its sources compiled directly (its configure takes minutes) ----------------------
sdl="$(unpack libsdl2)"
s="$sdl/src"
sdl_sources=(
  "$s"/*.c "$s"/atomic/*.c "$s"/audio/*.c "$s"/audio/emscripten/*.c "$s"/audio/dummy/*.c "$s"/audio/disk/*.c
  "$s"/cpuinfo/*.c "$s"/events/*.c "$s"/file/*.c "$s"/filesystem/emscripten/*.c
  "$s"/haptic/*.c "$s"/haptic/dummy/*.c "$s"/hidapi/SDL_hidapi.c "$s"/joystick/*.c "$s"/joystick/emscripten/*.c
  "$s"/joystick/virtual/*.c "$s"/libm/*.c "$s"/loadso/dlopen/*.c "$s"/locale/*.c "$s"/locale/emscripten/*.c
  "$s"/misc/*.c "$s"/misc/emscripten/*.c "$s"/power/*.c "$s"/power/emscripten/*.c
  "$s"/render/*.c "$s"/render/opengles2/*.c "$s"/render/software/*.c "$s"/sensor/*.c "$s"/sensor/dummy/*.c
  "$s"/stdlib/*.c "$s"/thread/*.c "$s"/thread/generic/*.c "$s"/timer/*.c "$s"/timer/unix/*.c
  "$s"/video/*.c "$s"/video/emscripten/*.c "$s"/video/yuv2rgb/*.c "$s"/dynapi/*.c
)
mkdir -p "$out/include/SDL2"
cp "$sdl"/include/*.h "$out/include/SDL2/"
# Without iconv SDL converts text with its own UTF-8/16/32 code: the libc's iconv brings 150 KB
# of CJK code-page tables the game never asks for.
sed 's|^#define HAVE_ICONV 1$|/* HAVE_ICONV: SDL'"'"'s own converters suffice */|' \
  "$sdl/include/SDL_config_emscripten.h" >"$out/include/SDL2/SDL_config.h"
grep -q '^#define HAVE_ICONV ' "$out/include/SDL2/SDL_config.h" && fail "SDL_config_emscripten.h: HAVE_ICONV not switched off"
# No YUV textures (video) and no RLE-coded surfaces in the game: their converters are dead weight.
objects_of "$work/o/sdl" -O2 -I"$out/include/SDL2" -I"$s" -DUSING_GENERATED_CONFIG_H -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 \
  -Wno-everything -- "${sdl_sources[@]}"
archive libSDL2.a "$work/o/sdl"

# ---- freetype (for SDL2_ttf): its own CMake, no optional codecs -----------------------------
ft="$(unpack freetype)"
# Only what the game's TrueType font needs: its outlines (truetype, sfnt), the light hinting it is
# drawn with (autofit: the font carries no hinting programs, so the bytecode interpreter never
# runs) and the anti-aliased rasteriser. The other font formats would be linked for nothing.
cat >"$ft/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
# Nor does it carry bitmaps, colour layers, variations or BDF properties.
for option in BYTECODE_INTERPRETER EMBEDDED_BITMAPS COLOR_LAYERS GX_VAR_SUPPORT BDF; do
  grep -q "^#define TT_CONFIG_OPTION_$option\$" "$ft/include/freetype/config/ftoption.h" ||
    fail "freetype's ftoption.h: TT_CONFIG_OPTION_$option not found"
  sed -i "s|^#define TT_CONFIG_OPTION_$option\$|/* TT_CONFIG_OPTION_$option off for the web */|" \
    "$ft/include/freetype/config/ftoption.h"
done
emcmake cmake -S "$ft" -B "$work/ft-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-O2 \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DCMAKE_INSTALL_PREFIX="$work/ft-install" >"$work/ft.log" 2>&1 || { cat "$work/ft.log" >&2; fail "configuring freetype failed"; }
cmake --build "$work/ft-build" -j "$jobs" >>"$work/ft.log" 2>&1 || { tail -n 40 "$work/ft.log" >&2; fail "building freetype failed"; }
cp "$work/ft-build/libfreetype.a" "$out/lib/"
ft_inc=(-I"$ft/include" -I"$work/ft-build/include")

# ---- SDL2_ttf, SDL2_image, SDL2_mixer: a few files each ---------------------------------------
ttf="$(unpack libsdl2-ttf)"
cp "$ttf/SDL_ttf.h" "$out/include/SDL2/"
objects_of "$work/o/ttf" -O2 -I"$out/include/SDL2" "${ft_inc[@]}" -Wno-everything -- "$ttf/SDL_ttf.c"
archive libSDL2_ttf.a "$work/o/ttf"

img="$(unpack libsdl2-image)"
cp "$img/SDL_image.h" "$out/include/SDL2/"
objects_of "$work/o/img" -O2 -I"$out/include/SDL2" -I"$img" -DLOAD_PNG -DUSE_STBIMAGE -Wno-everything -- \
  $(ls "$img"/IMG*.c | grep -v IMG_WIC)
archive libSDL2_image.a "$work/o/img"

mix="$(unpack libsdl2-mixer)"
cp "$mix/include/SDL_mixer.h" "$out/include/SDL2/"
objects_of "$work/o/mix" -O2 -I"$out/include/SDL2" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" \
  -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -Wno-everything -- "$mix"/src/*.c "$mix"/src/codecs/*.c
archive libSDL2_mixer.a "$work/o/mix"

# ---- SQLite: the amalgamation, no threads, no extensions -------------------------------------
sq="$(unpack sqlite3)"
command -v tclsh >/dev/null || fail "tclsh is needed to make sqlite3.c (apt-get install tcl)"
# The preferences store runs a handful of statements (a table with a CHECK, an upsert, deletes,
# the locking_mode, quick_check, journal_mode and synchronous pragmas), WAL checkpoints and a
# backup: the rest of SQL is left out. The omit options go to configure too, so the parser made
# with sqlite3.c leaves out their grammar.
sqlite_options=(-DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_UNTESTABLE)
for omit in LOAD_EXTENSION ALTERTABLE ANALYZE AUTHORIZATION AUTOINCREMENT AUTOVACUUM COMPLETE \
  COMPOUND_SELECT CTE DATETIME_FUNCS DECLTYPE DEPRECATED DESERIALIZE EXPLAIN FOREIGN_KEY GENERATED_COLUMNS \
  GET_TABLE INCRBLOB INTROSPECTION_PRAGMAS JSON LOCALTIME PROGRESS_CALLBACK REINDEX SHARED_CACHE \
  TCL_VARIABLE TRACE TRIGGER UTF16 VIEW VIRTUALTABLE WINDOWFUNC XFER_OPT; do
  sqlite_options+=("-DSQLITE_OMIT_$omit")
done
(cd "$sq" && ./configure CFLAGS="${sqlite_options[*]}" >"$work/sqlite-configure.log" 2>&1 &&
  make sqlite3.c >"$work/sqlite-make.log" 2>&1) ||
  { tail -n 30 "$work/sqlite-make.log" "$work/sqlite-configure.log" >&2 2>/dev/null; fail "making sqlite3.c failed"; }
cp "$sq/sqlite3.h" "$out/include/"
# -Oz: the store runs a few statements at start and one per saved change, never in a frame, and
# SQLite is the biggest library in the wasm (76 KB less gzip than at -O2).
objects_of "$work/o/sqlite" -Oz "${sqlite_options[@]}" -Wno-everything -- "$sq/sqlite3.c"
archive libsqlite3.a "$work/o/sqlite"

# ---- pugixml ------------------------------------------------------------------------------------
pg="$(unpack pugixml)"
cp "$pg"/src/pugixml.hpp "$pg"/src/pugiconfig.hpp "$out/include/"
objects_of "$work/o/pugi" -O2 -std=c++17 -Wno-everything -- "$pg/src/pugixml.cpp"
archive libpugixml.a "$work/o/pugi"

printf '%s' "$versions" >"$out/versions.txt"
touch "$out/done"
rm -rf "$work/x" "$work/o" "$work/ft-build"
say "libraries built in $((SECONDS - t0)) s"
echo "$out"

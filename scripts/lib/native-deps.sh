#!/usr/bin/env bash
# Builds SDL2_mixer (WAV, OGG through its bundled stb_vorbis) and SDL2_image (PNG through libpng)
# as small static archives for the desktop, from Debian's source packages, once. Debian's shared
# builds pull in every codec they know (fluidsynth, glib, pulse, tiff, webp, ...): some sixty
# libraries whose pages a running game keeps resident for formats it never reads. The archives
# link against the system's SDL2 and libpng. The result goes to build/native-deps/<key>/
# (include/SDL2/, lib/, versions.txt), the key being the source package versions and this
# script's own hash, so later builds skip all of it.
#
#   scripts/lib/native-deps.sh ROOT JOBS    prints the folder on its last line of stdout
#
# Exits non-zero with a message when the sources cannot be fetched or built; the callers then
# build against the system's shared SDL2_mixer and SDL2_image.
set -euo pipefail

root="$1"
jobs="$2"
work="$root/build/native-work"
packages=(libsdl2-mixer libsdl2-image)
cc="${CC:-cc}"

# shellcheck source=scripts/lib/source-packages.sh
source "$root/scripts/lib/source-packages.sh"
fail() { srcpkg_say "$*"; exit 1; }

srcpkg_init "$work" native-deps || exit 1
srcpkg_versions "${packages[@]}" || exit 1
key="$(srcpkg_cache_key "${BASH_SOURCE[0]}")"
out="$root/build/native-deps/$key"
if [[ -f "$out/done" ]]; then
  srcpkg_say "SDL2_mixer and SDL2_image cached in build/native-deps/$key"
  echo "$out"
  exit 0
fi

command -v "$cc" >/dev/null 2>&1 || fail "no C compiler ($cc)"
pkg-config --exists sdl2 libpng || fail "pkg-config finds no sdl2 or libpng (libsdl2-dev, libpng-dev)"
srcpkg_say "building SDL2_mixer and SDL2_image once (key $key):"
printf '%s' "$srcpkg_versions_text" | sed 's/^/  /' >&2
t0=$SECONDS
srcpkg_fetch "${packages[@]}" || exit 1
rm -rf "$out" "$work/x" "$work/o"
mkdir -p "$out/include/SDL2" "$out/lib" "$work/x"
# -fPIC: the game is a position-independent executable.
read -r -a base_flags <<<"-O2 -fPIC -w $(pkg-config --cflags sdl2)"

mix="$(srcpkg_unpack libsdl2-mixer "$work/x")" || exit 1
cp "$mix/include/SDL_mixer.h" "$out/include/SDL2/"
srcpkg_compile "$work/o/mix" "$jobs" "$cc" "${base_flags[@]}" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" \
  -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -- "$mix"/src/*.c "$mix"/src/codecs/*.c || fail "compiling SDL2_mixer failed"
ar rcs "$out/lib/libSDL2_mixer.a" "$work/o/mix"/*.o

img="$(srcpkg_unpack libsdl2-image "$work/x")" || exit 1
cp "$img/SDL_image.h" "$out/include/SDL2/"
read -r -a png_flags <<<"$(pkg-config --cflags libpng)"
img_sources=()
for f in "$img"/IMG*.c; do [[ "$f" == */IMG_WIC.c ]] || img_sources+=("$f"); done
srcpkg_compile "$work/o/img" "$jobs" "$cc" "${base_flags[@]}" "${png_flags[@]}" -I"$img" -DLOAD_PNG -- \
  "${img_sources[@]}" || fail "compiling SDL2_image failed"
ar rcs "$out/lib/libSDL2_image.a" "$work/o/img"/*.o

printf '%s' "$srcpkg_versions_text" >"$out/versions.txt"
touch "$out/done"
rm -rf "$work/x" "$work/o"
srcpkg_say "built in $((SECONDS - t0)) s"
echo "$out"

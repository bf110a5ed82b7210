# shellcheck shell=bash
# Sourced by scripts/lib/native-deps.sh to build libraries from Debian's source packages, the way
# web/build-deps.sh does for the web build: a private apt configuration (deb-src lines copied from
# the machine's own), so no system file changes and no root is needed.
#
#   srcpkg_init WORK WHO        the apt state lives in WORK/apt, sources in WORK/src; WHO prefixes
#                               messages. Fetches the source lists once a day at most.
#   srcpkg_versions PKG...      sets srcpkg_versions_text: "PKG VERSION" lines, the newest of each
#   srcpkg_cache_key FILE       a key of the versions and FILE's hash (the building script)
#   srcpkg_fetch PKG...         downloads the source packages not yet in WORK/src
#   srcpkg_unpack PKG DEST      unpacks PKG's upstream tarball in DEST; prints the folder
#   srcpkg_compile OBJDIR JOBS COMPILER FLAGS... -- SOURCES...
#                               compiles SOURCES into OBJDIR, JOBS at a time
#
# Each returns non-zero with a message on stderr when it fails; the caller decides what that means.

srcpkg_work=""
srcpkg_who=""
srcpkg_versions_text=""
srcpkg_apt_opts=()

srcpkg_say() { echo "$srcpkg_who: $*" >&2; }

srcpkg_init() {
  srcpkg_work="$1"
  srcpkg_who="$2"
  local apt_dir="$srcpkg_work/apt" sources
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$srcpkg_work/src"
  sources="$apt_dir/sources.sources"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sources"
  elif [[ -f /etc/apt/sources.list ]]; then
    # One-line format: turn "deb URL ..." into "deb-src URL ...".
    sources="$apt_dir/sources.list"
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$sources"
  else
    srcpkg_say "no apt sources found (/etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list)"
    return 1
  fi
  command -v apt-get >/dev/null 2>&1 || { srcpkg_say "apt-get not found"; return 1; }
  srcpkg_apt_opts=(-o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=-" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1" -q)
  # The lists are fetched once a day at most: versions only change with them.
  if [[ ! -f "$apt_dir/lists.stamp" ]] || [[ -n "$(find "$apt_dir/lists.stamp" -mmin +1440 2>/dev/null)" ]]; then
    srcpkg_say "fetching the source package lists (private apt configuration in ${apt_dir#"$PWD"/})"
    if apt-get "${srcpkg_apt_opts[@]}" update >"$srcpkg_work/apt-update.log" 2>&1; then
      touch "$apt_dir/lists.stamp"
    elif [[ -f "$apt_dir/lists.stamp" ]]; then
      srcpkg_say "apt-get update for the source packages failed; going on with the lists of $(date -r "$apt_dir/lists.stamp" +%F)"
    else
      cat "$srcpkg_work/apt-update.log" >&2
      srcpkg_say "apt-get update for the source packages failed (see above)"
      return 1
    fi
  fi
}

srcpkg_versions() {
  local p v
  srcpkg_versions_text=""
  for p in "$@"; do
    v="$(apt-cache "${srcpkg_apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)"
    [[ -n "$v" ]] || { srcpkg_say "no source package '$p' in the apt sources"; return 1; }
    srcpkg_versions_text+="$p $v"$'\n'
  done
}

srcpkg_cache_key() {
  local script_hash
  script_hash="$(sha256sum <"$1" | cut -c1-12)"
  printf '%s%s' "$srcpkg_versions_text" "$script_hash" | sha256sum | cut -c1-16
}

srcpkg_version_of() {  # srcpkg_version_of PKG: the Debian version without its epoch
  grep "^$1 " <<<"$srcpkg_versions_text" | cut -d' ' -f2 | sed 's/^[0-9]*://'
}

srcpkg_fetch() {
  local p
  for p in "$@"; do
    [[ -f "$srcpkg_work/src/${p}_$(srcpkg_version_of "$p").dsc" ]] && continue
    if ! (cd "$srcpkg_work/src" && apt-get "${srcpkg_apt_opts[@]}" source --download-only "$p") \
        >>"$srcpkg_work/apt-source.log" 2>&1; then
      tail -n 20 "$srcpkg_work/apt-source.log" >&2
      srcpkg_say "apt-get source $p failed (see above)"
      return 1
    fi
  done
}

# The upstream tarballs alone: Debian's patches only concern its own packaging.
srcpkg_unpack() {
  local p="$1" dest="$2" v tarball
  v="$(srcpkg_version_of "$p" | sed 's/-[^-]*$//')"
  tarball="$(ls "$srcpkg_work/src/${p}_${v}.orig.tar."* 2>/dev/null | head -n1)"
  [[ -f "$tarball" ]] || { srcpkg_say "no upstream tarball for $p $v in $srcpkg_work/src"; return 1; }
  tar -xf "$tarball" -C "$dest" || return 1
  { tar -tf "$tarball" || true; } | head -n1 | cut -d/ -f1 | sed "s|^|$dest/|"
}

srcpkg_compile() {
  local objdir="$1" jobs="$2" compiler="$3"
  shift 3
  local flags=()
  while [[ "$1" != -- ]]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$objdir"
  # Objects are named by their source's path too: two folders may hold files of the same name.
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'o="$0"; c="$1"; f="$2"; shift 2; o="$o/$(echo "$f" | md5sum | cut -c1-10)_$(basename "$f" .c).o"; $c "$@" -c "$f" -o "$o" || { echo "failed: $f" >&2; exit 255; }' \
    "$objdir" "$compiler" {} "${flags[@]}"
}

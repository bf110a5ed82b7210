# shellcheck shell=bash
# Sourced by scripts/setup-deps, play, web and fuzz: the one way they look for Debian packages,
# install the missing ones and pick a job count.
#
#   is_installed PKG           true if dpkg has PKG installed
#   missing_of PKG...          prints the ones not installed, one a line
#   can_install                true as root or through sudo; otherwise says how to install, false
#   install_missing PKG...     installs the missing ones (quiet; the log's tail on failure)
#   build_jobs                 CMAKE_BUILD_PARALLEL_LEVEL, else the number of cores
#   use_native_deps            sets native_deps_args to the CMake option naming the desktop's
#                              SDL2_mixer and SDL2_image (scripts/lib/native-deps.sh), or to the
#                              system's with a note when those cannot be built here
#
# Set deps_who (the prefix of messages) before calling; deps_log keeps apt's output in that file.

deps_who="${deps_who:-$(basename "$0")}"
deps_log="${deps_log:-}"
deps_sudo=()
native_deps_args=()

is_installed() {
  [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" == ii* ]]
}

missing_of() {
  local p
  for p in "$@"; do is_installed "$p" || printf '%s\n' "$p"; done
}

build_jobs() {
  echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
}

can_install() {  # can_install [PKG...]: PKG only names what the hint prints
  deps_sudo=()
  [[ "$(id -u)" == 0 ]] && return 0
  # sudo without a password, or one that can ask for it.
  if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    deps_sudo=(sudo)
    return 0
  fi
  echo "$deps_who: not root and sudo is not available; run this as root, then try again:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends $*" >&2
  return 1
}

install_missing() {  # install_missing PKG...: true when all of them are installed afterwards
  local missing=() log tries rc=1
  mapfile -t missing < <(missing_of "$@")
  ((${#missing[@]})) || return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$deps_who: apt-get not found; install by hand: ${missing[*]}" >&2
    return 1
  fi
  can_install "${missing[@]}" || return 1
  echo "$deps_who: installing ${missing[*]}"
  log="${deps_log:-$(mktemp -t quorvin-apt.XXXXXX)}"
  : >"$log"
  # Installing first spares the update when the lists are fresh; a fresh machine has none, and
  # stale ones name versions the mirror has dropped. The lock timeout waits for another apt.
  for tries in 1 2 3; do
    if "${deps_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 \
        -o Dpkg::Use-Pty=0 -y -q --no-install-recommends install "${missing[@]}" >>"$log" 2>&1; then
      rc=0
      break
    fi
    ((tries < 3)) || break
    echo "$deps_who: apt-get update"
    "${deps_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -q update >>"$log" 2>&1 || true
  done
  if ((rc)); then
    tail -n 30 "$log" >&2
    echo "$deps_who: could not install ${missing[*]}; the command was:" >&2
    echo "  ${deps_sudo[*]}${deps_sudo[*]:+ }apt-get install -y --no-install-recommends ${missing[*]}" >&2
    [[ -n "$deps_log" ]] && echo "$deps_who: apt's log: $deps_log" >&2
  fi
  [[ -n "$deps_log" ]] || rm -f "$log"
  return "$rc"
}

use_native_deps() {
  local root out rc=0 log
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  mkdir -p "$root/build"
  log="$root/build/native-deps.log"
  out="$(bash "$root/scripts/lib/native-deps.sh" "$root" "$(build_jobs)" 2>"$log")" || rc=$?
  out="${out##*$'\n'}"
  if ((rc == 0)) && [[ -f "$out/done" ]]; then
    sed -n "s|^native-deps: |$deps_who: |p" "$log" >&2
    native_deps_args=("-DQUORVIN_NATIVE_DEPS=$out")
  else
    tail -n 5 "$log" | sed 's/^/  /' >&2
    echo "$deps_who: note: the small SDL2_mixer and SDL2_image could not be built (build/native-deps.log);" \
      "using the system's shared ones" >&2
    native_deps_args=("-DQUORVIN_NATIVE_DEPS=")
  fi
}

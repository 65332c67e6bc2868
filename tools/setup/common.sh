# Sourced by the scripts in tools/: sets a Debian 12 machine up, builds, and runs Wine.
# Afterwards the current folder is the project's.
set -euo pipefail
setup=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
cd "$setup/../.."
cache=${XDG_CACHE_HOME:-$HOME/.cache}/qmcnt32

step() { printf '\n== %s\n' "$*" >&2; }

fail() {
  printf 'error: %s\n' "$*" >&2
  exit 1
}

# quietly MESSAGE COMMAND...: shows the command's output only when it fails, and then fails with the message.
quietly() {
  local output
  output=$("${@:2}" 2>&1) || {
    printf '%s\n' "$output" >&2
    fail "$1"
  }
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_packages() {
  command -v apt-get >/dev/null || fail "This script needs Debian 12. These are the packages it uses: $*"
  local package missing=()
  for package; do
    [[ $(dpkg-query --show --showformat '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0

  step "Installing ${missing[*]}"
  as_root true 2>/dev/null || fail "Installing needs root or sudo. Ask for: apt-get install ${missing[*]}"
  quietly "The Debian mirror cannot be reached." as_root apt-get update
  quietly "These packages could not be installed: ${missing[*]}" \
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "${missing[@]}"
}

# provide NAME INPUT...: links build/NAME to a cached folder that setup/make-NAME fills. The folder is named after
# the files that decide its content, and counts only once it is marked complete.
provide() {
  local folder
  folder=$cache/$1-$(cat "$setup/make-$1" "${@:2}" | sha256sum | cut -c1-12)
  mkdir -p "$cache" build || fail "Cannot write to $cache or $PWD/build."
  (
    flock 9
    [[ ! -e $folder/.complete ]] || exit 0
    step "Setting up the $1 in $folder (once)"
    rm -rf "$folder"
    quietly "Setting up the $1 failed." "$setup/make-$1" "$folder"
    touch "$folder/.complete"
  ) 9>"$cache/lock"
  ln -sfn "$folder" "build/$1"
}

set_up() {
  install_packages ca-certificates clang cmake debian-archive-keyring g++ g++-mingw-w64-i686-posix googletest \
    libboost-dev libgmock-dev lld mingw-w64-tools ninja-build xz-utils
  provide runtime "$setup/qemu_fixes.c"
  provide dependencies "$setup/make-runtime" "$setup/qemu_fixes.c" cmake/mingw-i686.cmake
}

# build PRESET [TARGET...]
build() {
  step "Building $1"
  [[ -e build/$1/build.ninja ]] || quietly "Configuring the $1 build failed." cmake --preset "$1"
  cmake --build "build/$1" ${2:+--target "${@:2}"} >&2 || fail "The $1 build failed."
}

# Starts Wine, and stops it on every way out of the script.
start_wine() {
  step "Starting Wine"
  trap 'tools/wine --stop' EXIT
  trap 'exit 130' INT TERM HUP
  tools/wine --start || {
    cat build/wine.log >&2
    fail "Wine does not start."
  }
}

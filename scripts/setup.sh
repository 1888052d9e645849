#!/usr/bin/env bash
# Installs the Debian packages OHMWISE needs, if any are missing:
#   setup.sh --run    what building and running the program need
#   setup.sh --deb    those and what making its Debian package needs
#   setup.sh --test   all of those and the test tools (the default)
#   setup.sh --list [--run|--deb|--test]   prints the packages of a set, one a line
set -euo pipefail

# Building and running: the compiler and build tools, the terminal library, and
# the headers of the libraries the program opens while it runs.
run_packages=(g++ make cmake ninja-build pkg-config libncurses-dev
              libchafa-dev libglib2.0-dev libpng-dev)
# The package: dpkg-shlibdeps, and file, with which CPack finds the programs.
deb_packages=(dpkg-dev file)
# The tests, benchmarks and fuzzers: GoogleTest, Google Benchmark, libvterm,
# clang's fuzzer runtime, the terminals and tools the stories run, the Linux
# console's fonts and key maps, the manual page formatter, python3 for the
# CSV check, and fast_float, against whose reading the number reader is
# checked.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libfast-float-dev
               clang libclang-rt-14-dev tmux xterm xvfb xdotool kitty-terminfo
               console-data console-setup-linux groff-base python3)

set_name=test
list=no
for arg in "$@"; do
  case "$arg" in
    --run) set_name=run ;;
    --deb) set_name=deb ;;
    --test) set_name=test ;;
    --list) list=yes ;;
    *) echo "usage: $0 [--run|--deb|--test] [--list]" >&2; exit 2 ;;
  esac
done
packages=("${run_packages[@]}")
[ "$set_name" = run ] || packages+=("${deb_packages[@]}")
[ "$set_name" != test ] || packages+=("${test_packages[@]}")

if [ "$list" = yes ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  as_root=(sudo)
else
  echo "Cannot install packages: not root and sudo is not available." >&2
  echo "Ask an administrator to run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

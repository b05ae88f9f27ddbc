#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into build/ (or QUINTROCE_BUILD, a directory under
# the project): everything, or only the targets named as arguments. Quick
# when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}"

build=${QUINTROCE_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"${JOBS:-$(nproc)}" ${1:+--target "$@"}

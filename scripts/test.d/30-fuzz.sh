#!/usr/bin/env bash
# Every libFuzzer harness in fuzz/ (fuzz/NAME_fuzz.cpp), built with Debian's
# clang into build-fuzz and run for about 20 s (FUZZ_SECONDS) over its
# committed seeds in fuzz/corpus/NAME. Inputs it finds on the way stay in
# build-fuzz/corpus/NAME; an input that crashes a harness fails the stage and
# is kept in build-fuzz/crashes/NAME for a regression test.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
ensure_packages clang libclang-rt-14-dev cmake make pkg-config libsdl2-dev libfreetype-dev libpng-dev \
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonttools

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build build-fuzz -j"${JOBS:-$(nproc)}"

seconds="${FUZZ_SECONDS:-20}"
failed=0
for harness in build-fuzz/*_fuzz; do
  name=$(basename "$harness" _fuzz)
  found=build-fuzz/corpus/$name crashes=build-fuzz/crashes/$name
  mkdir -p "$found" "$crashes"
  corpora=("$found")
  [ -d "fuzz/corpus/$name" ] && corpora+=("fuzz/corpus/$name")
  log=build-fuzz/$name.log
  if "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$crashes/" "${corpora[@]}" >"$log" 2>&1; then
    echo "$name: $(grep -Eo '^#[0-9]+.*(DONE|pulse).*' "$log" | tail -1)"
  else
    echo "$name: FAILED; the input is in $crashes"
    tail -n 40 "$log"
    failed=1
  fi
done
exit "$failed"

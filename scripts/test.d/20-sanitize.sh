#!/usr/bin/env bash
# A second build of the same code with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan, and the whole suite run there:
# a memory error, a leak or undefined behaviour fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
# The main build's packages; GCC's sanitizer runtimes come with g++ itself.
ensure_packages "${BUILD_PACKAGES[@]}"

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="-O1 -fno-omit-frame-pointer $sanitizers" \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers"
fi
cmake --build build-asan -j"${JOBS:-$(nproc)}"

# Any report ends the process with a failure, with the stack of the fault.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure -j"${JOBS:-$(nproc)}"

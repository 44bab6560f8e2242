#!/usr/bin/env bash
# Builds everything once with clang, AddressSanitizer and UBSan (and libFuzzer's
# coverage instrumentation), runs every test, then runs each fuzz target of the
# same build briefly.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
JOBS=$(nproc)

# A clone in another folder reuses the compiler cache for every object built
# without a precompiled header: paths below the clone are hashed relative to
# it, and the working directory is not hashed. Objects built against a test
# program's precompiled header are reused by later builds in the same folder.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# A miss is hashed from the compiler's own dependency list, without running
# the preprocessor a second time.
export CCACHE_DEPEND=true

CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_SANITIZE=ON -DGAME_FUZZ=ON -DGAME_BENCH=ON -DGAME_UNITY_BUILD=ON
# The build runs its own tools (asset generators, test listings) dozens of
# times each; their leak check at exit, a large share of a short run's time,
# is left to the tools' own tests below.
ASAN_OPTIONS=detect_leaks=0 cmake --build build/asan -j "$JOBS"
# The runtime's record of each thread's dynamic TLS blocks goes stale when a
# GL driver that holds such blocks is unloaded with its window; the leak
# check's scan at exit then reads freed records and crashes. Without the
# record, dynamic TLS is simply not a root of the scan (a block only it holds
# would be reported, never hidden).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
# Graphics drivers stay loaded to the end of a run, so the blocks they keep
# are named by module in the leak report and suppressed there; ours are not.
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$JOBS" --timeout 600

tools/fuzz.sh build/asan/fuzz "${FUZZ_SECONDS:-15}"
echo "All tests passed."

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test headless, three ways:
#   1. the test suite in ./build ($BUILD_DIR), then the Debian package packed
#      from that build and checked (lintian, desktop-file-validate,
#      appstreamcli), and every source file's licence line;
#   2. the libFuzzer targets, built with clang in ./build-fuzz ($FUZZ_BUILD_DIR),
#      each run for $FUZZ_SECONDS (60) on a copy of its corpus;
#   3. the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
#      in ./build-asan ($ASAN_BUILD_DIR).
# Stops at the first part that fails, with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
fuzz_dir=${FUZZ_BUILD_DIR:-build-fuzz}
asan_dir=${ASAN_BUILD_DIR:-build-asan}
export QT_QPA_PLATFORM=offscreen

echo "== Test suite ($build_dir)"
scripts/setup.sh
# The serial server that the network tests start in front of the simulated
# board, and the openssl command that makes its TLS key and certificate.
scripts/install-packages.sh ser2net openssl
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
# The benchmarks are not run here, only kept building.
scripts/build.sh "$build_dir" --target benchmarks

echo "== Package and licence lines"
scripts/install-packages.sh lintian desktop-file-utils appstream
scripts/check-package.sh "$build_dir"
scripts/add-spdx.sh --check

echo "== Fuzzing ($fuzz_dir, ${FUZZ_SECONDS:-60} s per target)"
# clang with libFuzzer, the sanitizer runtimes of the clang release that
# "clang" stands for, and llvm-symbolizer for readable reports.
scripts/install-packages.sh clang libclang-rt-dev llvm
scripts/fuzz.sh "$fuzz_dir" "${FUZZ_SECONDS:-60}"

echo "== Test suite under the sanitizers ($asan_dir)"
scripts/build.sh "$asan_dir" -DZUNRO_SANITIZE=ON
(
    source scripts/sanitizers.sh
    ctest --test-dir "$asan_dir" --output-on-failure -j"$(nproc)"
)

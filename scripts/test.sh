#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test headless, three ways:
#   1. the test suite in ./build ($BUILD_DIR), with every benchmark run once
#      in short (ctest label "bench": small counts, figures printed, no
#      target judged; scripts/bench.sh makes the full runs), then the Debian
#      package packed from that build and checked (lintian,
#      desktop-file-validate, appstreamcli), and every source file's licence
#      line;
#   2. the libFuzzer targets, built with clang in ./build-fuzz ($FUZZ_BUILD_DIR),
#      each run for $FUZZ_SECONDS (60) on a copy of its corpus;
#   3. the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
#      in ./build-asan ($ASAN_BUILD_DIR);
#   4. the Windows programs under Wine (scripts/windows.sh --check), where a
#      Windows build was made here ($WINDOWS_BUILD_DIR, ./build-windows);
#      otherwise listed as skipped: CI never builds Qt for Windows.
# Stops at the first part that fails, with a non-zero status. Whatever the
# end, the last lines list every test case that was skipped (QSKIP), with its
# reason, part by part: a skip is never a pass.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
fuzz_dir=${FUZZ_BUILD_DIR:-build-fuzz}
asan_dir=${ASAN_BUILD_DIR:-build-asan}
export QT_QPA_PLATFORM=offscreen

# One block per part that ran: its name, how many cases it skipped, and
# QtTest's line for each ("SKIP   : Class::case(row) reason").
skips=$(mktemp)
print_skips() {
    local status=$?
    if [ -s "$skips" ]; then
        echo
        echo "== Skipped test cases"
        cat "$skips"
    fi
    rm -f "$skips"
    return "$status"
}
trap print_skips EXIT

# ctest in DIR, then its skips under NAME; the status is ctest's.
run_suite() {
    local name=$1 dir=$2 status=0 log found
    log="$dir/Testing/Temporary/LastTest.log"
    rm -f "$log"
    ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" || status=$?
    # The benchmarks' short runs: their figures, for a look, whatever the end.
    if grep -q '^| ' "$log" 2>/dev/null; then
        echo
        echo "Benchmarks, short run (figures only, no target judged):"
        grep -h '^| ' "$log" || true
    fi
    found=$(grep -h '^SKIP   :' "$log" 2>/dev/null | sed 's/^SKIP   : */  /' || true)
    if [ -n "$found" ]; then
        echo "$name: $(wc -l <<<"$found") skipped" >>"$skips"
        echo "$found" >>"$skips"
    else
        echo "$name: none skipped" >>"$skips"
    fi
    return "$status"
}

echo "== Test suite ($build_dir)"
scripts/setup.sh
# The serial servers that the network tests start in front of the simulated
# board (ser2net, and socat as a bridge), and the openssl command that makes
# ser2net's TLS key and certificate.
scripts/install-packages.sh ser2net openssl socat
run_suite "Test suite ($build_dir)" "$build_dir"

echo "== Package and licence lines"
scripts/install-packages.sh lintian desktop-file-utils appstream
scripts/check-package.sh "$build_dir"
scripts/add-spdx.sh --check

echo "== Fuzzing ($fuzz_dir, ${FUZZ_SECONDS:-60} s per target)"
# clang with libFuzzer, the sanitizer runtimes of the clang release that
# "clang" stands for, and llvm-symbolizer for readable reports.
scripts/install-packages.sh clang libclang-rt-dev llvm
scripts/fuzz.sh "$fuzz_dir" "${FUZZ_SECONDS:-60}"
echo "Fuzzing ($fuzz_dir): none skipped, every target ran for its time" >>"$skips"

echo "== Test suite under the sanitizers ($asan_dir)"
scripts/build.sh "$asan_dir" -DZUNRO_SANITIZE=ON
(
    source scripts/sanitizers.sh
    run_suite "Test suite under the sanitizers ($asan_dir)" "$asan_dir"
)

windows_dir=${WINDOWS_BUILD_DIR:-build-windows}
if [ -f "$windows_dir/stage/zunro-cli.exe" ]; then
    echo "== Windows programs under Wine ($windows_dir)"
    ZUNRO_WINDOWS_BUILD=$(realpath "$windows_dir") ZUNRO_LINUX_BUILD=$build_dir scripts/windows.sh --check
    echo "Windows programs under Wine ($windows_dir): none skipped" >>"$skips"
else
    echo "Windows programs under Wine: skipped, no Windows build in $windows_dir (make it with scripts/windows.sh)" >>"$skips"
fi

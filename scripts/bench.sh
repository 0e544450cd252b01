#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its benchmarks in Release into ./build-bench
# ($BENCH_BUILD_DIR) and prints one table, in Markdown: start-up time and
# peak memory against the main window's design shown alone (and, for
# context, against an empty Qt window), the cost of appending to the
# serial log as it grows, the link's two latencies, the same through ser2net
# on loopback (raw and RFC 2217) against a local port, connecting through
# ser2net's TLS against its plain port, zunro-cli's backups of
# many boards on the network against one, and the serial soak's figures.
# Runs on a virtual X display (xvfb-run, Debian package xvfb) when there is
# one, offscreen otherwise; the line above the table says which.
# Progress and details go to BENCH_BUILD_DIR/bench.log. Each benchmark is
# bounded to $BENCH_TIMEOUT seconds (900). scripts/test.sh runs the same
# benchmarks in short, through ctest, with no target judged.
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$0")/.."

build_dir=${BENCH_BUILD_DIR:-build-bench}

if [ -z "${ZUNRO_BENCH_PLATFORM:-}" ]; then
    BUILD_DIR=$build_dir CMAKE_ARGS=-DCMAKE_BUILD_TYPE=Release scripts/setup.sh
    scripts/install-packages.sh ser2net openssl # the remote rows' serial server, and its TLS
    cmake --build "$build_dir" -j"$(nproc)" --target benchmarks tst_soak
    echo
    if command -v xvfb-run >/dev/null; then
        # One display for every run, so that each probe meets the same server.
        ZUNRO_BENCH_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x1024x24" "$self"
    fi
    ZUNRO_BENCH_PLATFORM=offscreen exec "$self"
fi

export QT_QPA_PLATFORM=$ZUNRO_BENCH_PLATFORM
case $QT_QPA_PLATFORM in
    xcb) display="X11 (xcb) on Xvfb" ;;
    *) display="offscreen (no xvfb-run found)" ;;
esac
bench=$build_dir/bench
log=$build_dir/bench.log
: >"$log"

# Each benchmark has a bound well above its usual time on a busy two-core
# machine: one that hangs ends the script instead of holding it.
bound=${BENCH_TIMEOUT:-900}
step() {
    local status=0
    timeout --kill-after=10 "$bound" "$@" 2>>"$log" || status=$?
    if [ "$status" -ne 0 ]; then
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "$* did not end within $bound s; the end of $log:" >&2
        else
            echo "$* failed (exit $status); the end of $log:" >&2
        fi
        tail -n 30 "$log" >&2
        exit 1
    fi
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "\`scripts/bench.sh\`, $(date -u '+%Y-%m-%d'), $cpu, $(nproc) cores, Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), $display"
echo
echo "| Figure | Measured | Baseline | Ratio | Target | Result |"
echo "|---|---|---|---|---|---|"
# Each with its full counts; the test suite runs the same programs with
# --short.
step "$bench/bench_startup"
step "$bench/bench_log"
step "$bench/bench_link"
step "$bench/bench_remote"
step "$bench/bench_tls"
step "$bench/bench_cli" "$build_dir/cli/zunro-cli"
step "$bench/bench_network" "$build_dir/cli/zunro-cli"
soak_out=$(mktemp)
trap 'rm -f "$soak_out"' EXIT
if ! timeout --kill-after=10 "$bound" "$build_dir/tests/app/tst_soak" >"$soak_out" 2>&1; then
    echo "tst_soak failed or did not end within $bound s:" >&2
    cat "$soak_out" >&2
    exit 1
fi
cat "$soak_out" >>"$log"
grep -o 'soak: .*' "$soak_out" | sed -E 's/^soak: ([^:]*): (.*)$/| soak: \1 | \2 | – | – | – | – |/'

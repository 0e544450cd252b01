#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its benchmarks in Release into ./build-bench
# ($BENCH_BUILD_DIR) and prints one table, in Markdown: start-up time and
# peak memory against a bare Qt Widgets program, the cost of appending to the
# serial log as it grows, the link's two latencies, the same through ser2net
# on loopback (raw and RFC 2217) against a local port, connecting through
# ser2net's TLS against its plain port, zunro-cli's backups of
# many boards on the network against one, and the serial soak's figures.
# Runs on a virtual X display (xvfb-run, Debian package xvfb) when there is
# one, offscreen otherwise; the line above the table says which.
# Progress and details go to BENCH_BUILD_DIR/bench.log.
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

step() {
    if ! "$@" 2>>"$log"; then
        echo "$* failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "\`scripts/bench.sh\`, $(date -u '+%Y-%m-%d'), $cpu, $(nproc) cores, Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), $display"
echo
echo "| Figure | Measured | Baseline | Ratio | Target | Result |"
echo "|---|---|---|---|---|---|"
step "$bench/bench_startup" 21
step "$bench/bench_log" 100
step "$bench/bench_link" 10
step "$bench/bench_remote" 10
step "$bench/bench_tls" 20
step "$bench/bench_cli" "$build_dir/cli/zunro-cli" 11
step "$bench/bench_network" "$build_dir/cli/zunro-cli" 3
soak_out=$(mktemp)
trap 'rm -f "$soak_out"' EXIT
if ! "$build_dir/tests/app/tst_soak" >"$soak_out" 2>&1; then
    echo "tst_soak failed:" >&2
    cat "$soak_out" >&2
    exit 1
fi
cat "$soak_out" >>"$log"
grep -o 'soak: .*' "$soak_out" | sed -E 's/^soak: ([^:]*): (.*)$/| soak: \1 | \2 | – | – | – | – |/'

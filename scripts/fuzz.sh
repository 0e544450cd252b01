#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (ZUNRO_FUZZ) and runs each for a bounded
# time, side by side, on a copy of its committed corpus (what a run finds
# stays out of the repository):
#   scripts/fuzz.sh [BUILD_DIR [SECONDS]]
# A target is a folder of tests/fuzz/corpus/ with an executable fuzz_<name>.
# Fails when a target crashes, leaks, breaks an invariant or gets a sanitizer
# report; the input that did it is kept under BUILD_DIR/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers.sh

build_dir=${1:-build-fuzz}
seconds=${2:-${FUZZ_SECONDS:-60}}
targets=()
for corpus in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
done
scripts/build.sh "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DZUNRO_FUZZ=ON \
    --target "${targets[@]/#/fuzz_}"

out="$build_dir/fuzz"
rm -rf "$out/corpus" "$out/logs"
mkdir -p "$out/corpus" "$out/logs" "$out/artifacts"

for t in "${targets[@]}"; do
    [ -x "$build_dir/tests/fuzz/fuzz_$t" ] || { echo "no fuzz target fuzz_$t was built" >&2; exit 1; }
done

pids=()
for t in "${targets[@]}"; do
    cp -r "tests/fuzz/corpus/$t" "$out/corpus/$t"
    mkdir -p "$out/artifacts/$t"
    "$build_dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" > "$out/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$t: $(grep -m1 '^Done ' "$out/logs/$t.log" || echo 'done')"
    else
        echo "fuzz_$t FAILED (log: $out/logs/$t.log, inputs: $out/artifacts/$t/):" >&2
        tail -n 60 "$out/logs/$t.log" >&2
        failed=1
    fi
done
exit "$failed"

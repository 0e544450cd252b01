#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one build directory:
#   scripts/build.sh DIR [CMAKE_ARG...] [--target TARGET...]
# Arguments before --target go to the configure step, those after it name the
# targets to build (all when none).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:?usage: scripts/build.sh DIR [CMAKE_ARG...] [--target TARGET...]}
shift
configure_args=()
targets=()
while (($#)); do
    if [ "$1" = --target ]; then
        shift
        targets=("$@")
        break
    fi
    configure_args+=("$1")
    shift
done

cmake -S . -B "$build_dir" -G Ninja "${configure_args[@]}"
if ((${#targets[@]})); then
    cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
else
    cmake --build "$build_dir" -j"$(nproc)"
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Release Debian package from a clean tree: the committed sources
# of HEAD (nothing uncommitted gets in), configured afresh without the tests,
# in ./build-release ($RELEASE_BUILD_DIR). Prints the package's path and its
# SHA-256.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: the working tree has uncommitted changes; commit or stash them first" >&2
    exit 1
fi

release_dir=$(realpath -m "${RELEASE_BUILD_DIR:-build-release}")
rm -rf "$release_dir"
mkdir -p "$release_dir/src"
git archive --format=tar HEAD | tar -x -C "$release_dir/src"

cmake -S "$release_dir/src" -B "$release_dir/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DZUNRO_TESTS=OFF >"$release_dir/configure.log"
cmake --build "$release_dir/build" -j"$(nproc)" >"$release_dir/build.log"
(cd "$release_dir/build" && cpack -G DEB >"$release_dir/cpack.log" 2>&1)

debs=("$release_dir"/build/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "release.sh: no package was made" >&2; exit 1; }
echo "${debs[0]}"
sha256sum "${debs[0]}" | cut -d' ' -f1

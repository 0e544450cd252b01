#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running need (only those
# missing), then configures and builds into ./build (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh \
    cmake ninja-build g++ pkg-config libssl-dev \
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev libqt6serialport6 \
    libgl-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core \
    qt6-l10n-tools qt6-tools-dev

# shellcheck disable=SC2086 # CMAKE_ARGS holds several words on purpose
scripts/build.sh "${BUILD_DIR:-build}" ${CMAKE_ARGS:-}

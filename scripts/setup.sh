#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those
# missing), then configures and builds into ./build (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6
          libgl-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core
          # fuzzing: clang with libFuzzer and the sanitizer runtimes, and
          # llvm-symbolizer for readable reports
          clang libclang-rt-14-dev llvm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# shellcheck disable=SC2086 # CMAKE_ARGS holds several words on purpose
scripts/build.sh "${BUILD_DIR:-build}" ${CMAKE_ARGS:-}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs on Debian: a static Qt cross-built from Debian's
# own qt6-base source with mingw-w64, then the window and zunro-cli against
# it, an NSIS installer and a portable zip.
#   scripts/windows.sh            build into build-windows/
#   scripts/windows.sh --qt-only  only the cached Qt (the slow part)
# The cross-built Qt lives in $ZUNRO_WINDOWS_CACHE (default
# /var/cache/zunro-windows), in a folder named after a hash of everything that
# shapes it, so a second run takes minutes. Heavy steps run at nice 19 on
# $ZUNRO_JOBS cores (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

cache_root=${ZUNRO_WINDOWS_CACHE:-/var/cache/zunro-windows}
jobs=${ZUNRO_JOBS:-2}
build_dir=${ZUNRO_WINDOWS_BUILD:-$source_dir/build-windows}
mode=build
case "${1:-}" in
    '') ;;
    --qt-only) mode=qt ;;
    *) echo "usage: scripts/windows.sh [--qt-only]" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
toolchain=$source_dir/packaging/windows/mingw-toolchain.cmake
qt_patches=("$source_dir"/packaging/windows/qt-patches/*.patch)
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis xvfb zip
          dpkg-dev qt6-base-dev qt6-base-dev-tools cmake ninja-build perl)

# Runs one named step and prints how long it took.
step() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

# apt's lock is shared with anything else installing on the machine: wait
# for it rather than fail.
install_missing() {
    local try
    for try in $(seq 1 60); do
        if scripts/install-packages.sh "${packages[@]}"; then
            return 0
        fi
        echo "apt is busy; trying again in 10 s ($try)"
        sleep 10
    done
    return 1
}

# Debian's qt6-base source, fetched once through a deb-src entry that lives
# only as long as the download.
qt_source_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}
fetch_qt_source() {
    local version dir list
    version=$(qt_source_version)
    dir=$cache_root/sources
    if compgen -G "$dir/qt6-base_${version#*:}.dsc" >/dev/null; then
        return 0
    fi
    mkdir -p "$dir"
    list=/etc/apt/sources.list.d/zunro-windows-source.sources
    trap 'rm -f "$list"' EXIT
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types: deb$/Types: deb-src/' >"$list"
    apt_retry apt-get update -q
    (cd "$dir" && apt-get source --download-only "qt6-base=${version}")
    rm -f "$list"
    trap - EXIT
    apt_retry apt-get update -q
}
apt_retry() {
    local try
    for try in $(seq 1 60); do
        "$@" && return 0
        echo "apt is busy; trying again in 10 s ($try)"
        sleep 10
    done
    return 1
}

qt_flags=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_libpng=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_openssl=OFF
    -DFEATURE_schannel=ON
)

# The cache folder's name: a hash of the compiler, the source's version, the
# flags, the toolchain file and the patches.
qt_key() {
    {
        "$triplet-g++-posix" --version | head -n 1
        qt_source_version
        printf '%s\n' "${qt_flags[@]}"
        cat "$toolchain" "${qt_patches[@]}"
    } | sha256sum | cut -c1-16
}

build_qt() {
    local key work src dsc
    key=$(qt_key)
    qt_prefix=$cache_root/qt-$key
    if [ -f "$qt_prefix/.complete" ]; then
        echo "Qt for Windows: cached in $qt_prefix"
        return 0
    fi
    step "Qt source" fetch_qt_source
    work=$cache_root/work-$key
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    dsc=$(ls "$cache_root"/sources/qt6-base_"$(qt_source_version | sed 's/^[0-9]*://')".dsc)
    # Debian's own patches (its security fixes among them) apply, then ours.
    step "Qt unpack" dpkg-source --no-check -x "$dsc" "$work/src"
    src=$work/src
    local p
    for p in "${qt_patches[@]}"; do
        patch -d "$src" -p1 --forward <"$p"
    done
    # Qt's installed toolchain file loads this one by its path: keep a copy
    # beside the Qt it built.
    cp "$toolchain" "$qt_prefix/mingw-toolchain.cmake"
    step "Qt configure" nice -n 19 cmake -S "$src" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_flags[@]}"
    step "Qt build" nice -n 19 cmake --build "$work/build" -j"$jobs"
    step "Qt install" cmake --install "$work/build"
    touch "$qt_prefix/.complete"
    rm -rf "$work"
    du -sh "$qt_prefix"
}

total_start=$SECONDS
step "packages" install_missing
build_qt
if [ "$mode" = qt ]; then
    echo "== total: $((SECONDS - total_start)) s"
    exit 0
fi
echo "== total: $((SECONDS - total_start)) s"

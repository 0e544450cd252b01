#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs on Debian: a static Qt cross-built from Debian's
# own qt6-base source with mingw-w64, then the window and zunro-cli against
# it, an NSIS installer and a portable zip.
#   scripts/windows.sh            build into build-windows/, packages in
#                                 build-windows/dist/
#   scripts/windows.sh --qt-only  only the cached Qt and libcrypto (the slow part)
# The cross-built Qt and OpenSSL's libcrypto live in $ZUNRO_WINDOWS_CACHE
# (default /var/cache/zunro-windows), each in a folder named after a hash of
# everything that shapes it, so a second run takes minutes. Heavy steps run
# at nice 19 on $ZUNRO_JOBS cores (default 2).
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
          dpkg-dev qt6-base-dev qt6-base-dev-tools libssl-dev cmake ninja-build perl make)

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
# The newest that the registry serves: the source of older point releases
# may be gone from it.
openssl_source_version() {
    apt-cache policy libssl-dev | sed -n 's/^ *Candidate: //p'
}
# Downloads the source package PACKAGE=VERSION into the cache once.
fetch_source() {
    local package=$1 version=$2 dir list
    dir=$cache_root/sources
    if compgen -G "$dir/${package}_${version#*:}*.debian.tar.*" >/dev/null; then
        return 0
    fi
    mkdir -p "$dir"
    list=/etc/apt/sources.list.d/zunro-windows-source.sources
    trap 'rm -f "$list"' EXIT
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types: deb$/Types: deb-src/' >"$list"
    apt_retry apt-get update -q
    (cd "$dir" && apt-get source --download-only "$package=$version")
    rm -f "$list"
    trap - EXIT
    apt_retry apt-get update -q
}
# Unpacks a fetched source package into DIR with Debian's patches applied;
# where the registry served no .dsc, the original tarball and the patches of
# Debian's series file by hand.
unpack_source() {
    local package=$1 version=${2#*:} dir=$3 upstream patch
    if [ -f "$cache_root/sources/${package}_$version.dsc" ]; then
        dpkg-source --no-check -x "$cache_root/sources/${package}_$version.dsc" "$dir"
        return 0
    fi
    upstream=${version%-*}
    mkdir -p "$dir"
    tar -xf "$cache_root/sources/${package}_$upstream.orig.tar".* -C "$dir" --strip-components=1
    tar -xf "$cache_root/sources/${package}_$version.debian.tar".* -C "$dir"
    if [ -f "$dir/debian/patches/series" ]; then
        while read -r patch _; do
            case "$patch" in ''|'#'*) continue ;; esac
            patch -d "$dir" -p1 --forward --quiet <"$dir/debian/patches/$patch"
        done <"$dir/debian/patches/series"
    fi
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
    local key work src
    key=$(qt_key)
    qt_prefix=$cache_root/qt-$key
    if [ -f "$qt_prefix/.complete" ]; then
        echo "Qt for Windows: cached in $qt_prefix"
        return 0
    fi
    work=$cache_root/work-$key
    src=$work/src
    # A build that was stopped (the machine's session ended) goes on where it
    # was: its folder was configured with the same key.
    if [ -f "$work/.configured" ]; then
        echo "Qt for Windows: resuming the build in $work"
    else
        step "Qt source" fetch_source qt6-base "$(qt_source_version)"
        rm -rf "$work" "$qt_prefix"
        mkdir -p "$work" "$qt_prefix"
        # Debian's own patches (its security fixes among them) apply, then ours.
        step "Qt unpack" unpack_source qt6-base "$(qt_source_version)" "$src"
        local p
        for p in "${qt_patches[@]}"; do
            patch -d "$src" -p1 --forward <"$p"
        done
        # Qt's installed toolchain file loads this one by its path: keep a
        # copy beside the Qt it built.
        cp "$toolchain" "$qt_prefix/mingw-toolchain.cmake"
        step "Qt configure" nice -n 19 cmake -S "$src" -B "$work/build" \
            -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-toolchain.cmake" \
            -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_flags[@]}"
        touch "$work/.configured"
    fi
    step "Qt build" nice -n 19 cmake --build "$work/build" -j"$jobs"
    step "Qt install" cmake --install "$work/build"
    touch "$qt_prefix/.complete"
    rm -rf "$work"
    du -sh "$qt_prefix"
}

# OpenSSL's libcrypto, static, from Debian's own source: it makes this
# computer's key and certificate for TLS, as on Linux. Qt's TLS itself is
# Windows' own (Schannel).
openssl_flags=(
    mingw64
    no-shared
    no-asm
    no-tests
    no-engine
    no-module
    no-dso
    --cross-compile-prefix=$triplet-
)
openssl_key() {
    {
        "$triplet-gcc" --version | head -n 1
        openssl_source_version
        printf '%s\n' "${openssl_flags[@]}"
    } | sha256sum | cut -c1-16
}

build_openssl() {
    local key work
    key=$(openssl_key)
    openssl_prefix=$cache_root/openssl-$key
    if [ -f "$openssl_prefix/.complete" ]; then
        echo "libcrypto for Windows: cached in $openssl_prefix"
        return 0
    fi
    step "OpenSSL source" fetch_source openssl "$(openssl_source_version)"
    work=$cache_root/work-openssl-$key
    if [ -f "$work/.configured" ]; then
        echo "libcrypto for Windows: resuming the build in $work"
    else
        rm -rf "$work" "$openssl_prefix"
        step "OpenSSL unpack" unpack_source openssl "$(openssl_source_version)" "$work"
        (cd "$work" && step "OpenSSL configure" nice -n 19 ./Configure "${openssl_flags[@]}" \
            --prefix="$openssl_prefix" --libdir=lib)
        touch "$work/.configured"
    fi
    (
        cd "$work"
        step "OpenSSL build" nice -n 19 make -j"$jobs" build_libs
        step "OpenSSL install" make install_dev
    )
    touch "$openssl_prefix/.complete"
    rm -rf "$work"
}

project_version() {
    sed -n 's/^project(ZunroProgrammer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

build_programs() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    step "configure" cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZUNRO_TESTS=OFF \
        -DOPENSSL_ROOT_DIR="$openssl_prefix" -DOPENSSL_USE_STATIC_LIBS=ON
    step "build" nice -n 19 cmake --build "$build_dir" -j"$jobs" --target zunro-programmer zunro-cli
}

# Text files for Windows' own editors: CRLF line ends.
crlf() {
    sed 's/\r*$/\r/' "$1" >"$2"
}

# The installer and the portable zip, from one folder of what both hold.
package() {
    local version stage dist portable
    version=$(project_version)
    stage=$build_dir/stage
    dist=$build_dir/dist
    rm -rf "$stage" "$dist"
    mkdir -p "$stage" "$dist"
    "$triplet-strip" -o "$stage/zunro-programmer.exe" "$build_dir/app/zunro-programmer.exe"
    "$triplet-strip" -o "$stage/zunro-cli.exe" "$build_dir/cli/zunro-cli.exe"
    crlf LICENSE "$stage/LICENSE.txt"
    crlf packaging/windows/LEIAME.txt "$stage/LEIAME.txt"
    step "installer" makensis -V2 -DVERSION="$version" -DSTAGE="$stage" \
        -DOUTFILE="$dist/zunro-programmer-$version-setup.exe" packaging/windows/installer.nsi
    # The zip is the portable copy: its marker keeps the data beside it.
    portable=$build_dir/zunro-programmer-$version
    rm -rf "$portable"
    cp -r "$stage" "$portable"
    crlf packaging/windows/portatil.txt "$portable/portatil.txt"
    step "portable zip" bash -c 'cd "$1" && zip -qrX "$2" "$3"' _ "$build_dir" \
        "$dist/zunro-programmer-$version-portable.zip" "zunro-programmer-$version"
    rm -rf "$portable"
    ls -l "$dist"
}

total_start=$SECONDS
step "packages" install_missing
build_qt
build_openssl
if [ "$mode" = qt ]; then
    echo "== total: $((SECONDS - total_start)) s"
    exit 0
fi
build_programs
package
echo "== total: $((SECONDS - total_start)) s"

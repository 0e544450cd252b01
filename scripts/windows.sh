#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs on Debian: a static Qt cross-built from Debian's
# own qt6-base source with mingw-w64, then the window and zunro-cli against
# it, an NSIS installer and a portable zip.
#   scripts/windows.sh            build into build-windows/, packages in
#                                 build-windows/dist/
#   scripts/windows.sh --qt-only  only the cached Qt and libcrypto (the slow part)
#   scripts/windows.sh --check    runs what the last build made under Wine,
#                                 against the board simulator of the Linux
#                                 build in build/ ($ZUNRO_LINUX_BUILD)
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
    --check) mode=check ;;
    *) echo "usage: scripts/windows.sh [--qt-only | --check]" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
toolchain=$source_dir/packaging/windows/mingw-toolchain.cmake
qt_patches=("$source_dir"/packaging/windows/qt-patches/*.patch)
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis xvfb zip
          dpkg-dev qt6-base-dev qt6-base-dev-tools libssl-dev cmake ninja-build perl make
          qt6-l10n-tools qt6-tools-dev)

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

# Under Wine: zunro-cli.exe against a simulated board on a pseudo-terminal,
# which Wine's registry maps to COM1 (Wine makes its own COM links anew at
# every start, from that key).
wine=/usr/lib/wine/wine64
checks_passed=0
checks_failed=0
wine_run() {
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 "$wine" "$@"
}
# NAME EXPECTED_STATUS COMMAND...: runs it and counts a pass or a failure.
expect_status() {
    local name=$1 expected=$2 status=0
    shift 2
    "$@" >"$check_dir/out" 2>"$check_dir/err" || status=$?
    if [ "$status" = "$expected" ]; then
        echo "PASS   : $name"
        checks_passed=$((checks_passed + 1))
    else
        echo "FAIL!  : $name: status $status, expected $expected"
        sed 's/^/    /' "$check_dir/err"
        checks_failed=$((checks_failed + 1))
    fi
}
expect_same() {
    local name=$1
    if cmp -s "$2" "$3"; then
        echo "PASS   : $name"
        checks_passed=$((checks_passed + 1))
    else
        echo "FAIL!  : $name: $2 and $3 differ"
        checks_failed=$((checks_failed + 1))
    fi
}
windows_path() {
    wine_run winepath.exe -w "$1" | tr -d '\r'
}

check_cli() {
    local cli=$build_dir/stage/zunro-cli.exe pty try
    local simulator=${ZUNRO_LINUX_BUILD:-build}/tests/support/zunro-board-sim
    [ -x "$simulator" ] || { echo "No board simulator: build the Linux programs first (scripts/build.sh build)"; exit 1; }
    [ -f "$cli" ] || { echo "No Windows build: make it with scripts/windows.sh"; exit 1; }
    check_dir=$(mktemp -d)
    export WINEPREFIX=$build_dir/wine
    step "Wine prefix" wine_run wineboot -i
    # COM1 leads to a link of ours that is pointed at the board only once
    # Wine has started: Wine looks at its ports when it starts, and a board
    # that greets that look would greet no one.
    local link=$check_dir/com1
    wine_run reg add 'HKLM\Software\Wine\Ports' /v COM1 /t REG_SZ /d "$link" /f >/dev/null
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -p 300 2>/dev/null
    wine_run cmd.exe /c exit
    # A real board greets a moment after the port opens, once it has reset;
    # Wine sets the line up after opening it and drops what came before.
    "$simulator" --keep-writes --delay 300 >"$check_dir/board" 2>"$check_dir/board.log" &
    board_pid=$!
    trap 'kill "$board_pid" 2>/dev/null; /usr/lib/wine/wineserver64 -k 2>/dev/null; rm -rf "$check_dir"' EXIT
    for try in $(seq 1 50); do
        pty=$(head -n 1 "$check_dir/board")
        [ -n "$pty" ] && break
        sleep 0.2
    done
    [ -n "$pty" ] || { echo "The board simulator did not start"; exit 1; }
    ln -sfn "$pty" "$link"

    local read1 changed read2 backups list
    read1=$(windows_path "$check_dir/lido.ro")
    changed=$check_dir/alterado.ro
    read2=$(windows_path "$check_dir/relido.ro")
    backups=$check_dir/copias
    list=$check_dir/lista.txt
    mkdir -p "$backups"
    printf 'estacao COM1\n' >"$list"

    expect_status "zunro-cli --version" 0 wine_run "$cli" --version
    expect_status "ler COM1" 0 wine_run "$cli" ler COM1 -o "$read1"
    expect_same "ler COM1: the board's bytes" "$check_dir/lido.ro" tests/data/padrao.ro
    cp tests/data/padrao.ro "$changed"
    expect_status "alterar a file" 0 wine_run "$cli" alterar "$(windows_path "$changed")" indicativo=PY2ZZZ
    expect_status "alterar COM1 --simular" 0 wine_run "$cli" alterar COM1 indicativo=PY2ZZZ --simular
    expect_status "gravar COM1, checked" 0 wine_run "$cli" gravar COM1 "$(windows_path "$changed")"
    expect_status "ler COM1 after gravar" 0 wine_run "$cli" ler COM1 -o "$read2"
    expect_same "the board holds what was written" "$check_dir/relido.ro" "$changed"
    expect_status "backup" 0 wine_run "$cli" backup "$(windows_path "$list")" --pasta "$(windows_path "$backups")"
    expect_same "backup: the board's bytes" "$(ls "$backups"/estacao-*.ro | head -n 1)" "$changed"
    echo "$checks_passed passed, $checks_failed failed"
    [ "$checks_failed" = 0 ]
}

total_start=$SECONDS
if [ "$mode" = check ]; then
    step "packages" install_missing
    check_cli
    exit $?
fi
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

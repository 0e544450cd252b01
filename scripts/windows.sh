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
# Downloads the source package PACKAGE=VERSION into the cache once. The
# registry may serve a security release's upstream tarball without Debian's
# own files: that tarball is kept and used as it is.
fetch_source() {
    local package=$1 version=$2 dir list upstream
    dir=$cache_root/sources
    upstream=${version#*:}
    upstream=${upstream%-*}
    if compgen -G "$dir/${package}_${version#*:}*.debian.tar.*" >/dev/null; then
        return 0
    fi
    mkdir -p "$dir"
    list=/etc/apt/sources.list.d/zunro-windows-source.sources
    # The entry goes however the download ends.
    trap "rm -f '$list'" EXIT
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types: deb$/Types: deb-src/' >"$list"
    apt_retry apt-get update -q
    (cd "$dir" && apt-get source --download-only "$package=$version") ||
        compgen -G "$dir/${package}_$upstream.orig.tar.*" >/dev/null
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
    local tarball
    for tarball in "$cache_root/sources/${package}_$upstream.orig.tar".*; do
        case "$tarball" in *.asc) continue ;; esac
        tar -xf "$tarball" -C "$dir" --strip-components=1
    done
    if ! compgen -G "$cache_root/sources/${package}_$version.debian.tar.*" >/dev/null; then
        echo "$package $version: the registry served only the upstream source; building it without Debian's patches"
        return 0
    fi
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

# libcrypto is named by its files: the toolchain searches only under Qt's
# own prefix, and CMake's FindOpenSSL names a MinGW libcrypto LIB_EAY.
build_programs() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    step "configure" cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZUNRO_TESTS=OFF -DZUNRO_WINE_CHECKS=ON \
        -DOPENSSL_USE_STATIC_LIBS=ON -DOPENSSL_INCLUDE_DIR="$openssl_prefix/include" \
        -DLIB_EAY="$openssl_prefix/lib/libcrypto.a" -DSSL_EAY="$openssl_prefix/lib/libssl.a"
    # Qt puts every Windows program at the top of the build folder.
    step "build" nice -n 19 cmake --build "$build_dir" -j"$jobs" \
        --target zunro-programmer zunro-cli wine_window wine_files bench_startup_app bench_startup_bare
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
    "$triplet-strip" -o "$stage/zunro-programmer.exe" "$build_dir/zunro-programmer.exe"
    "$triplet-strip" -o "$stage/zunro-cli.exe" "$build_dir/zunro-cli.exe"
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
known_limits=0
wine_run() {
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 "$wine" "$@"
}
# NAME EXPECTED_STATUS COMMAND...: runs it and counts a pass or a failure.
expect_status() {
    local name=$1 expected=$2 status=0
    shift 2
    "$@" >"$check_dir/out" 2>"$check_dir/err" || status=$?
    count_status "$name" "$expected" "$status"
}
# NAME EXPECTED STATUS: counts a command already run (its output in
# $check_dir/out and err).
count_status() {
    local name=$1 expected=$2 status=$3
    if [ "$status" = "$expected" ]; then
        echo "PASS   : $name"
        checks_passed=$((checks_passed + 1))
    else
        echo "FAIL!  : $name: status $status, expected $expected"
        tail -n 30 "$check_dir/out" | sed 's/^/    /'
        sed 's/^/    /' "$check_dir/err"
        checks_failed=$((checks_failed + 1))
    fi
}
# NAME EXE [ARG...]: a QtTest program under Wine, its report in the output
# (a Windows program without a console writes it nowhere else).
expect_qtest() {
    local name=$1 exe=$2 report=$check_dir/report.txt failed=$checks_failed
    shift 2
    rm -f "$report"
    expect_status "$name" 0 wine_run "$exe" -o "$(windows_path "$report"),txt" "$@"
    if [ "$checks_failed" != "$failed" ]; then
        grep -v '^PASS\|^QWARN\|^QDEBUG' "$report" 2>/dev/null | sed 's/^/    /'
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

# A board simulator of the Linux build: its port on the first line it
# prints, with --server the server's address on the second and, with TLS,
# its fingerprint on the third. Sets sim_pid; waits until LINES lines came.
start_simulator() {
    local out=$1 lines=$2 try
    shift 2
    "$simulator" --keep-writes "$@" >"$out" 2>"$out.log" &
    sim_pid=$!
    sim_pids+=("$sim_pid")
    for try in $(seq 1 100); do
        [ "$(wc -l <"$out")" -ge "$lines" ] && return 0
        kill -0 "$sim_pid" 2>/dev/null || break
        sleep 0.2
    done
    echo "The board simulator did not start: $(cat "$out.log")"
    return 1
}

stop_checks() {
    local pid
    for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$check_dir"
}

# zunro-cli.exe against the board on COM1.
check_com1() {
    local read1 read2 backups list
    read1=$(windows_path "$check_dir/lido.ro")
    read2=$(windows_path "$check_dir/relido.ro")
    backups=$check_dir/copias
    list=$check_dir/lista.txt
    mkdir -p "$backups"
    printf 'estacao COM1\n' >"$list"
    cp tests/data/padrao.ro "$changed"

    expect_status "zunro-cli --version" 0 wine_run "$cli" --version
    expect_status "portas lists COM1" 0 wine_run "$cli" portas
    expect_found "portas lists COM1: COM1 named" "COM1" "$check_dir/out"
    expect_status "ler COM1" 0 wine_run "$cli" ler COM1 -o "$read1"
    expect_same "ler COM1: the board's bytes" "$check_dir/lido.ro" tests/data/padrao.ro
    expect_status "alterar a file" 0 wine_run "$cli" alterar "$(windows_path "$changed")" indicativo=PY2ZZZ
    expect_status "alterar COM1 --simular: would change" 1 wine_run "$cli" alterar COM1 indicativo=PY2ZZZ --simular
    expect_status "gravar COM1, checked" 0 wine_run "$cli" gravar COM1 "$(windows_path "$changed")"
    expect_status "ler COM1 after gravar" 0 wine_run "$cli" ler COM1 -o "$read2"
    expect_same "the board holds what was written" "$check_dir/relido.ro" "$changed"
    expect_status "backup" 0 wine_run "$cli" backup "$(windows_path "$list")" --pasta "$(windows_path "$backups")"
    expect_same "backup: the board's bytes" "$(ls "$backups"/estacao-*.ro | head -n 1)" "$changed"
}

# The window on COM1: its controls where the Linux build puts them, a
# change written to the board, a .ro file saved and loaded back. The
# pictures stay in $build_dir/check for a person to look at.
check_window() {
    local shots=$build_dir/check status=0
    rm -rf "$shots"
    mkdir -p "$shots/linux" "$shots/windows"
    ZUNRO_CHECK_OUT=$shots/linux QT_QPA_PLATFORM=offscreen \
        "${ZUNRO_LINUX_BUILD:-build}/tests/wine/wine_window" designedWindow >"$check_dir/linux.log" 2>&1 ||
        { echo "The Linux window check failed:"; cat "$check_dir/linux.log"; }
    # Wine hands the environment on to the Windows program.
    export ZUNRO_CHECK_PORT=COM1 ZUNRO_CHECK_OUT
    ZUNRO_CHECK_OUT=$(windows_path "$shots/windows")
    expect_qtest "the window under Wine" "$build_dir/wine_window.exe"
    unset ZUNRO_CHECK_PORT ZUNRO_CHECK_OUT
    expect_same "the window's controls where the Linux build puts them" \
        "$shots/windows/geometry.txt" "$shots/linux/geometry.txt"
    expect_status "ler COM1 after the window's write" 0 wine_run "$cli" ler COM1 -o "$(windows_path "$check_dir/janela-placa.ro")"
    expect_found "the board holds the window's callsign" "PY2WIN" "$check_dir/janela-placa.ro"
    expect_found "the window's .ro file holds it too" "PY2WIN" "$shots/windows/janela.ro"
    echo "       pictures: $shots/windows/window.png against $shots/linux/window.png"
}

# zunro-cli.exe against a board behind a real ser2net on loopback.
check_server() {
    local scheme=$1 out=$check_dir/server-${1/+/-} address
    local args=(--server "$scheme")
    if [[ $scheme == *+tls ]]; then
        expect_status "$scheme: certificado" 0 wine_run "$cli" certificado
        cp "$check_dir/out" "$check_dir/certificado.pem"
        args+=(--allow "$check_dir/certificado.pem")
    fi
    start_simulator "$out" $([[ $scheme == *+tls ]] && echo 3 || echo 2) "${args[@]}" || {
        checks_failed=$((checks_failed + 1))
        return
    }
    address=$(sed -n 2p "$out")
    if [[ $scheme == *+tls ]]; then
        # Wine's Schannel cannot take the PKCS#12 that Qt's Schannel backend
        # makes of this computer's key (Wine's crypt32 hands it to GnuTLS,
        # which refuses it), so no TLS handshake with a client certificate
        # gets under way under Wine. Known, and told; a pass once Wine
        # takes it.
        local status=0
        wine_run "$cli" confiar "$address" --impressao "$(sed -n 3p "$out")" >"$check_dir/out" 2>"$check_dir/err" ||
            status=$?
        if grep -q 'GnuTLS error' "$check_dir/err"; then
            echo "KNOWN  : $scheme: Wine cannot import the client key's PKCS#12 (\"$(grep -m1 'GnuTLS error' "$check_dir/err")\"); not checked under Wine"
            known_limits=$((known_limits + 1))
            kill "$sim_pid" 2>/dev/null || true
            return
        fi
        count_status "$scheme: confiar" 0 "$status"
    fi
    expect_status "$scheme: ler" 0 wine_run "$cli" ler "$address" -o "$(windows_path "$out.ro")"
    expect_same "$scheme: the board's bytes" "$out.ro" tests/data/padrao.ro
    expect_status "$scheme: alterar --simular" 1 wine_run "$cli" alterar "$address" indicativo=PY2ZZZ --simular
    expect_status "$scheme: gravar, checked" 0 wine_run "$cli" gravar "$address" "$(windows_path "$changed")"
    expect_status "$scheme: ler after gravar" 0 wine_run "$cli" ler "$address" -o "$(windows_path "$out-2.ro")"
    expect_same "$scheme: the board holds what was written" "$out-2.ro" "$changed"
    kill "$sim_pid" 2>/dev/null || true
}

# Start-up to first paint under Wine: the program against an empty static
# Qt window built the same way, medians over rounds in turns. A figure for
# people, judged by nobody: Wine's own start-up is in both.
bench_wine_startup() {
    local rounds=${ZUNRO_WINE_BENCH_ROUNDS:-5} round probe start line
    declare -A times=()
    for round in $(seq 0 "$rounds"); do
        for probe in bench_startup_app bench_startup_bare; do
            start=$(date +%s%N)
            line=$(wine_run "$build_dir/$probe.exe" 2>/dev/null | tr -d '\r' | grep -m1 '^painted') || true
            [ -n "$line" ] || { echo "FAIL!  : $probe did not paint"; checks_failed=$((checks_failed + 1)); return; }
            # The first round warms Wine's caches up.
            [ "$round" = 0 ] || times[$probe]+="$(( ($(date +%s%N) - start) / 1000000 )) "
        done
    done
    local app bare
    app=$(printf '%s\n' ${times[bench_startup_app]} | sort -n | sed -n "$(( (rounds + 1) / 2 ))p")
    bare=$(printf '%s\n' ${times[bench_startup_bare]} | sort -n | sed -n "$(( (rounds + 1) / 2 ))p")
    echo "| start-up to first paint under Wine, against an empty window | $app ms | $bare ms | $(awk -v a="$app" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')× |"
}

expect_found() {
    local name=$1
    if grep -q -- "$2" "$3" 2>/dev/null; then
        echo "PASS   : $name"
        checks_passed=$((checks_passed + 1))
    else
        echo "FAIL!  : $name: no \"$2\" in $3"
        checks_failed=$((checks_failed + 1))
    fi
}

check_windows_build() {
    cli=$build_dir/stage/zunro-cli.exe
    simulator=${ZUNRO_LINUX_BUILD:-build}/tests/support/zunro-board-sim
    [ -x "$simulator" ] || { echo "No board simulator: build the Linux programs first (scripts/build.sh build)"; exit 1; }
    [ -f "$cli" ] || { echo "No Windows build: make it with scripts/windows.sh"; exit 1; }
    check_dir=$(mktemp -d)
    changed=$check_dir/alterado.ro
    sim_pids=()
    trap stop_checks EXIT
    # The window needs a display: a virtual one of its own.
    exec 9>"$check_dir/display"
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    local try
    for try in $(seq 1 50); do
        [ -s "$check_dir/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n 1 "$check_dir/display")
    # A fresh prefix each time: a new user's profile, with no key or book
    # of an earlier run.
    export WINEPREFIX=$build_dir/wine
    rm -rf "$WINEPREFIX"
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
    start_simulator "$check_dir/board" 1 --delay 300 || exit 1
    ln -sfn "$(head -n 1 "$check_dir/board")" "$link"

    step "the file layer" expect_qtest "the file layer under Wine" "$build_dir/wine_files.exe"
    step "zunro-cli on COM1" check_com1
    step "the window on COM1" check_window
    local scheme
    for scheme in socket rfc2217 rfc2217+tls; do
        step "zunro-cli through ser2net ($scheme)" check_server "$scheme"
    done
    step "start-up under Wine" bench_wine_startup
    echo "$checks_passed passed, $checks_failed failed, $known_limits known limits of Wine"
    [ "$checks_failed" = 0 ]
}

total_start=$SECONDS
if [ "$mode" = check ]; then
    step "packages" install_missing
    check_windows_build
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

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Debian package from an already built build directory and checks
# it as a packager would: lintian (no errors, no warnings), the menu entry
# with desktop-file-validate and the AppStream metadata with appstreamcli.
#   scripts/check-package.sh [BUILD_DIR]
# Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
out_dir="$build_dir/package"
rm -rf "$out_dir"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out_dir" >"$out_dir.log" 2>&1 || {
    cat "$out_dir.log" >&2
    exit 1
}
debs=("$out_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one .deb in $out_dir" >&2; exit 1; }

desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml
# Tags are listed whatever their level; errors and warnings fail the check.
lintian --fail-on error,warning "${debs[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "${debs[0]}"

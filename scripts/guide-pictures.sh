#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of the user's guide (docs/guia.md) from the program's
# real windows, on a virtual X display, with a simulated board on a
# pseudo-terminal: run it again whenever a window changes.
#   scripts/guide-pictures.sh [OUT_DIR]      (default: docs/images)
# Needs xvfb-run (Debian package xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/images}
if ! command -v xvfb-run >/dev/null; then
    echo "guide-pictures.sh: xvfb-run is missing; install the package xvfb" >&2
    exit 1
fi
scripts/build.sh build --target zunro-window-pictures >/dev/null
# The desktop font at 9 points, the usual default, for the message box; in
# Portuguese, the guide's language, whatever this machine's.
LANGUAGE= LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/tests/support/zunro-window-pictures --font-pt 9 --out "$out"

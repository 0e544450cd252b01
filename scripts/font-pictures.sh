#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the windows and dialogs with the desktop's default font at 9 to
# 16 points, on a virtual X display, to look for clipped captions and
# overlapping controls:
#   scripts/font-pictures.sh [OUT_DIR]      (default: build/font-pictures)
# Each size goes to OUT_DIR/<points>pt/. The windows speak the environment's
# language: LANGUAGE=en scripts/font-pictures.sh shows them in English.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/font-pictures}
scripts/build.sh build --target zunro-window-pictures >/dev/null
for points in 9 10 11 12 13 14 15 16; do
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        build/tests/support/zunro-window-pictures --font-pt "$points" --out "$out/${points}pt"
done

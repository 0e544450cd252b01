#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's pictures from their SVG sources into the PNGs that the
# build embeds. Run it after changing an SVG and commit the PNGs: the build
# itself never needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../app/resources"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
render() { rsvg-convert -w "$2" -h "$2" "$1.svg" -o "$1.png"; }
render zunro 64
render abrir 32
render salvar 32

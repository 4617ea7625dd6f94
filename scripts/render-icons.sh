#!/usr/bin/env bash
# Renders the program's PNG icons from their drawings, after a drawing changed: the 16-pixel icon from its own
# drawing on the pixel grid, the larger ones from the scalable icon. Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
mkdir -p png
rsvg-convert -w 16 -h 16 kestrilo-16.svg -o png/kestrilo-16.png
for size in 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" kestrilo.svg -o "png/kestrilo-$size.png"
done

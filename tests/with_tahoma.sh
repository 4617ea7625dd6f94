#!/usr/bin/env bash
# Runs a test that measures the window under Tahoma, the design's font, where fontconfig finds a font of that
# family, in its own folders or in Wine's (which Wine keeps out of them); elsewhere (Debian testing has had no Wine
# at times) it says so and ends with status 77, which CTest counts as skipped. The regular face found is linked where
# the case's fonts take it from: a folder of the case's fontconfig configuration, or a data folder's wine/fonts, where
# the program looks for Wine's copy.
#   with_tahoma.sh <fc-list> <fontconfig file that searches for it> <link to make> <test> [arguments...]
set -euo pipefail
fc_list=$1 search=$2 link=$3
shift 3
# The regular face by fontconfig's own values: weight 80, slant 0 (roman).
found=$(FONTCONFIG_FILE=$search "$fc_list" -f '%{file}\n' 'Tahoma:weight=80:slant=0')
tahoma=${found%%$'\n'*}
if [ -z "$tahoma" ]; then
    echo "Precondition not met: this case measures the window under Tahoma, and fontconfig finds no regular face of" \
        "the family Tahoma, in its folders or in Wine's ($search)."
    exit 77
fi
echo "Tahoma: $tahoma"
mkdir -p "$(dirname "$link")"
ln -sfn "$tahoma" "$link"
exec "$@"

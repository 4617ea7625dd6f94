#!/usr/bin/env bash
# The window's size on denser screens, under a window manager as desktops run one (openbox): with Qt's scaling off
# (QT_ENABLE_HIGHDPI_SCALING=0) and the X resources' Xft.dpi at 120, 144 and 192, the window grows by the screen's
# logical DPI as Qt's own scaling would grow it; at Qt's scale factor 1.5, back from the list mode it is as high as
# it first was; and the window's icon carries every size the program ships.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
program=$1
X11_TOOLS=$2
OUT=$3
x11_start_display

# openbox keeps its files in the test's folder. It also holds the display, so that the X resources set below stay:
# Xvfb resets them whenever its last client leaves.
wm=
XDG_CONFIG_HOME="$OUT/config" XDG_CACHE_HOME="$OUT/cache" openbox --sm-disable >"$OUT/openbox.log" 2>&1 &
wm=$!
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; x11_cleanup' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && echo yes || echo no; }
require "openbox manages the display" test "$(wait_for yes wm_running)" = yes

set_dpi() { # set_dpi <dpi>: the X resources' Xft.dpi, which Qt reads when the program starts
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$1")"
}
resources() { xprop -root RESOURCE_MANAGER; }
end_program() { # end_program <what>
    kill "$app"
    check "$1: the program ends" gone "$(wait_for gone program_state)"
    app=
}
# The sizes of the window's icon for the task bar, in the window's pixels: Qt scales them with its scale factor.
icon_sizes() { "$X11_TOOLS/x11_icon_sizes" "$window"; }
scaled() { echo $((($1 * $2 + 48) / 96)); } # scaled <pixels> <dpi>: the design's pixels at that dpi, rounded

design=$(design_size single)
width=${design%x*} height=${design#*x}
for dpi in 120 144 192; do
    set_dpi "$dpi"
    require "Xft.dpi is $dpi" test "$(resources | grep -c "Xft.dpi:.*$dpi")" = 1
    QT_ENABLE_HIGHDPI_SCALING=0 x11_start_program "$program"
    expected="$(scaled "$width" "$dpi")x$(scaled "$height" "$dpi")"
    check "at $dpi dpi without Qt's scaling: the window's design grown by $dpi / 96" "$expected" \
        "$(wait_for "$expected" window_size)"
    screenshot "$OUT/unscaled_$dpi.png" "$window"
    # Every size of the icon the program ships, the design's 32 x 32 among them.
    check "at $dpi dpi: the window's icon in every size" "16x16 32x32 48x48 64x64 128x128 256x256" "$(icon_sizes)"
    end_program "at $dpi dpi"
done
xprop -root -remove RESOURCE_MANAGER

# At Qt's scale factor 1.5 Qt asks the window manager for sizes in steps of 2 pixels, so openbox makes the list mode's
# 497 x 309 into 496 x 308; back in the single mode the window is 234 high again, not that less the growth.
QT_SCALE_FACTOR=1.5 x11_start_program "$program"
check "at 150 %: the window is 497 x 234" 497x234 "$(wait_for 497x234 window_size)"
list_height() { window_size | cut -dx -f2; }
click 345 49 # лист паролей, at 150 %
require "at 150 %: the list mode is shown" test "$(wait_for 308 list_height)" -ge 308
click 187 49 # один пароль
check "at 150 %: back in the single mode the window is 234 high" 234 "$(wait_for 234 list_height)"

end_program "at 150 %"

finish_checks

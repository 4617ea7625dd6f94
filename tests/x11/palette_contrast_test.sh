#!/usr/bin/env bash
# The window under four palettes, given through qt6ct as a user would choose them: Fusion's own (no platform theme),
# qt6ct's "darker" scheme, and a black and a white high-contrast scheme. From screenshots, the contrast (WCAG's
# relative luminance) of every field's, list's, check box's and radio button's frame against what lies either side
# of it, and of the keyboard focus against what it is drawn over: at least 3 : 1. The table is printed as it is
# measured.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_start_display_only() { program=$1 X11_TOOLS=$2 OUT=$3; x11_start_display; }
x11_start_display_only "$@"
palettes=$(dirname "$0")/palettes

contrast() { "$X11_TOOLS/png_contrast" "$@"; }
# at_least_3 <ratio>: yes where the ratio, with the two decimals png_contrast prints, is 3 or more.
at_least_3() { [[ $1 =~ ^[0-9]+\.[0-9]{2}$ ]] && ((10#${1/./} >= 300)) && echo yes || echo no; }
colour_at() { contrast row "$1" "$3" "$2" "$2" | cut -d: -f2 | tr -d ' '; } # colour_at <file> <x> <y>

# frame <palette> <shot> <control> <x0> <y0> <x1> <y1>: the frame crossed from outside (x0, y0) to inside (x1, y1)
frame() {
    local ratio
    ratio=$(contrast frame "$2" "$4" "$5" "$6" "$7")
    echo "TABLE: $1 | $3 frame | $ratio"
    check "$1: $3's frame at least 3 : 1 (measured $ratio)" yes "$(at_least_3 "$ratio")"
}

# focus <palette> <before> <after> <control>: how far the control's focus mark stands out from what it covers
focus() {
    local ratio x y w h
    read -r x y w h <<<"$(control_rect "$4")"
    ratio=$(contrast change "$2" "$3" "$x" "$y" $((x + w - 1)) $((y + h - 1)))
    echo "TABLE: $1 | $4 focus | $ratio"
    check "$1: $4's keyboard focus at least 3 : 1 (measured $ratio)" yes "$(at_least_3 "$ratio")"
}

shot() { # shot <name>: the window now
    sleep 0.3
    screenshot "$OUT/$palette_name-$1.png" "$window"
    echo "$OUT/$palette_name-$1.png"
}

# measure <name> <window colour> [<qt6ct colour scheme>]
measure() {
    palette_name=$1
    local home=$OUT/$1 scheme=${3:-}
    mkdir -p "$home/config/qt6ct"
    if [ -n "$scheme" ]; then
        printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
            >"$home/config/qt6ct/qt6ct.conf"
        HOME=$home XDG_CONFIG_HOME=$home/config QT_QPA_PLATFORMTHEME=qt6ct x11_start_program "$program"
    else
        HOME=$home XDG_CONFIG_HOME=$home/config QT_QPA_PLATFORMTHEME='' x11_start_program "$program"
    fi
    list_mode=0
    local single
    single=$(shot single)
    require "$1: the window's face is the palette's window colour" test "$(colour_at "$single" 330 40)" = "$2"

    frame "$1" "$single" PassLength 254 14 259 14
    frame "$1" "$single" Dict 330 70 325 70
    frame "$1" "$single" GnrtdPass 330 110 325 110
    frame "$1" "$single" "UCase (unticked)" 6 64 12 64
    frame "$1" "$single" "OwnPass (unticked)" 213 91 220 91
    frame "$1" "$single" "PassList (unselected)" 221 33 228 33

    # The keyboard focus, each against the window where the alphabet field, clicked, has it.
    click_on Dict
    local base
    base=$(shot focus-base)
    keys Tab
    focus "$1" "$base" "$(shot focus-OwnPass)" OwnPass
    keys Left
    focus "$1" "$base" "$(shot focus-UpDownBtn)" UpDownBtn
    keys Right Tab
    focus "$1" "$base" "$(shot focus-OnePass)" OnePass
    click_on Dict
    keys shift+Tab shift+Tab
    focus "$1" "$base" "$(shot focus-PassLength)" PassLength
    keys shift+Tab shift+Tab
    focus "$1" "$base" "$(shot focus-GenBtn)" GenBtn
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    focus "$1" "$base" "$(shot focus-Digits)" Digits

    click_on PassList
    require "$1: the list mode is shown" window_sized list
    list_mode=1
    local list
    list=$(shot list)
    frame "$1" "$list" GnrtdList 330 150 325 150
    frame "$1" "$list" PassCount 60 168 60 161
    frame "$1" "$list" "OnePass (unselected)" 117 33 124 33

    click_on ExitBtn
    check "$1: exit ends the program" gone "$(wait_for gone program_state)"
    app=
}

measure default efefef
measure dark 222020 /usr/share/qt6ct/colors/darker.conf
measure high_contrast_black 000000 "$(realpath "$palettes/high_contrast_black.conf")"
measure high_contrast_white ffffff "$(realpath "$palettes/high_contrast_white.conf")"

finish_checks

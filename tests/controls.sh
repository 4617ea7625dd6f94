# shellcheck shell=bash
# Where a person finds each control of the window: the one table of places the shell tests click by name.

list_mode=0 # 1 in the list mode: the window and the list 50 pixels taller, the buttons moved down with its bottom
scale=1     # the window's scale factor (QT_SCALE_FACTOR), a whole number

# The places of the window's design (window_design.txt), "left top width height" by name, in each mode.
declare -A single_place list_place
while read -r name left top width height list_left list_top list_width list_height _; do
    [[ -z $name || $name == "#"* ]] && continue
    single_place[$name]="$left $top $width $height"
    list_place[$name]="$list_left $list_top $list_width $list_height"
done <"$(dirname "${BASH_SOURCE[0]}")/window_design.txt"
unset name left top width height list_left list_top list_width list_height

# control_rect <control>: "x y w h", the control's place and size in window pixels at scale 1, in the current mode.
# SpinUp and SpinDown are the spin button's halves; "output" is the output place of the current mode.
control_rect() {
    local name=$1 place x y w h
    case $name in
    SpinUp | SpinDown) name=UpDownBtn ;;
    output) name=GnrtdList ;; # the list's place in the list mode, the field's in the single mode
    esac
    if ((list_mode)); then place=${list_place[$name]:-}; else place=${single_place[$name]:-}; fi
    if [ -z "$place" ]; then
        echo "no control named [$1]" >&2
        return 1
    fi
    read -r x y w h <<<"$place"
    case $1 in
    SpinUp) h=$((h / 2)) ;;
    SpinDown) y=$((y + h / 2)) h=$((h - h / 2)) ;;
    esac
    echo "$x $y $w $h"
}

# design_size <single|list>: WIDTHxHEIGHT of the window in that mode, at the window's scale.
design_size() {
    local place=${single_place[window]} width height
    [ "$1" = list ] && place=${list_place[window]}
    read -r _ _ width height <<<"$place"
    echo "$((width * scale))x$((height * scale))"
}

# control_at <control> [<dx> <dy>]: "x y", the point dx, dy from the control's top left corner, at the window's scale.
# Without dx and dy: the box of a check box or radio button, the middle of anything else.
control_at() {
    local rect x y w h dx=${2:-} dy=${3:-}
    rect=$(control_rect "$1") || return 1
    read -r x y w h <<<"$rect"
    if [ -z "$dx" ]; then
        case $1 in
        Digits | Words | UCase | Symbols | DictRedact | OnePass | PassList | OwnPass) dx=6 ;;
        *) dx=$((w / 2)) ;;
        esac
        dy=$((h / 2))
    fi
    echo "$(((x + dx) * scale)) $(((y + dy) * scale))"
}

# line_at <n>: "x y", a point on the list's line n (from 1), at the left of the text.
line_at() { control_at GnrtdList 38 $((6 + 13 * ($1 - 1))); }

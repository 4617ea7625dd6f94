# shellcheck shell=bash
# The Wayland paste tests' reading of the program's protocol log (WAYLAND_DEBUG=client, in $OUT/program.log), through
# protocol_log.py: its error boxes (the windows it captions with the application title), its requests to clipboard
# holders, their times, and what it read. It sources display_session.sh, where the test has not.

# shellcheck source=../display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../display_session.sh"

boxes() { "$protocol_log" boxes "$OUT/program.log" "$app_title"; } # how many error boxes it has made so far
# logged_box_state: shown while the program's last error box is up, by its log (its window made and not yet
# destroyed), else none.
logged_box_state() { "$protocol_log" box-state "$OUT/program.log" "$app_title"; }
# box_keyboard: yes while the compositor's keyboard is on the program's last error box, by its log, else no.
box_keyboard() { "$protocol_log" box-keyboard "$OUT/program.log" "$app_title"; }
# receives: how often it asked a holder for its text, through Qt's offer or either data-control protocol.
receives() { "$protocol_log" receives "$OUT/program.log"; }
# box_facts <n>: of the paste that ended with its n-th error box, "<ms> <asked> <pings> <unanswered>": the ms from its
# menu's closing to the box (-1 where the log does not time it), how often it asked a holder meanwhile, and during its
# wait for the holder, how many of the compositor's pings came and how many it left unanswered.
box_facts() { "$protocol_log" box-facts "$OUT/program.log" "$app_title" "$1"; }
# offers: how many texts the compositor has offered the program on its window's clipboard (Qt's data device).
offers() { "$protocol_log" offers "$OUT/program.log"; }

copy_folders() { compgen -G '/tmp/wl-copy-buffer-*' | sort; } # where wl-copy may keep a copy of its text
new_copy_folder() { comm -13 <(echo "$1") <(copy_folders) | head -n 1; } # new_copy_folder <folders before>

# paste_read_to_bound <n> <paste command...>: the paste from a holder that offers 160 MiB, and sends it fast, ends
# with the program's n-th error box, having read 128 MiB and no further. What the program read is root's to count (the
# test is held with --keep-sudo).
paste_read_to_bound() {
    local boxes_then=$1 before asked_before read_mib
    shift
    if ! root_available; then
        echo "SKIP: the 160 MiB holder: what the program read is root's to count, and sudo asks for a password"
        return 0
    fi
    before=$(bytes_read "$app")
    require "the program's reads are counted" not_empty "$before"
    asked_before=$(receives)
    "$@"
    require "the 160 MiB paste shows the error box" test "$(wait_for "$boxes_then" boxes)" = "$boxes_then"
    read_mib=$((($(bytes_read "$app") - before) >> 20))
    echo "a 160 MiB holder: $read_mib MiB read"
    require "the 160 MiB holder was asked" test "$(receives)" -gt "$asked_before"
    # The step the bound stands on: the holder sent the first 128 MiB within the paste's 2 s.
    require "the paste read up to the bound ($read_mib MiB)" test "$read_mib" -ge 128
    check "the paste stopped reading at 128 MiB (read $read_mib MiB)" yes \
        "$([ "$read_mib" -le 129 ] && echo yes || echo no)"
}

# The Wayland paste tests' reading of the program's protocol log (WAYLAND_DEBUG=client, in $OUT/program.log): its
# error boxes, its requests to clipboard holders, their times, and what it read. Sourced after display_session.sh.
box_title=".set_title(\"$app_title\")" # the request that captions an error box, in the log
# boxes: how many error boxes the program has made so far (each gets the application title).
boxes() { grep -- '-> xdg_toplevel[@#][0-9]*\.set_title(' "$OUT/program.log" | grep -cF -- "$box_title"; }
# The request that asks a holder for its text: through Qt's offer, or through either data-control protocol.
receive_request=' -> (wl_data_offer|ext_data_control_offer_v1|zwlr_data_control_offer_v1)[@#][0-9]+\.receive\('
receives() { grep -cE -- "$receive_request" "$OUT/program.log"; } # what it asked of holders
# box_facts <n>: from the program's log, of the paste that ended with its n-th error box: the ms from its menu's
# closing to the box, how often it asked a holder meanwhile, and during its wait for the holder, how many of the
# compositor's pings came and how many it left unanswered.
# The log names an object interface@id up to libwayland 1.22 (Debian 12) and interface#id from 1.23 (Debian 13).
# The log (WAYLAND_DEBUG) stamps each line in ms: up to libwayland 1.23 (Debian 13) "[%7u.%03u]", of a 32-bit clock of
# microseconds, padded with spaces below a million and back to 0 every 4295 s; in later ones (Debian testing's 1.26)
# "[%02u:%02u:%02u.%06u]", the time of day, back to 0 at midnight. A line without a stamp has the time -1, and so has
# a span that starts or ends on one.
log_times='
    function stamp(    s, hms) {
        if (match($0, /^\[[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+\]/)) {
            split(substr($0, 2, RLENGTH - 2), hms, ":")
            wrap = 86400000
            return ((hms[1] * 60 + hms[2]) * 60 + hms[3]) * 1000
        }
        if (match($0, /^\[ *[0-9]+\.[0-9]+\]/)) {
            s = substr($0, 2, RLENGTH - 2)
            gsub(/ /, "", s)
            wrap = 4294967.296
            return s + 0
        }
        return -1
    }
    function since(earlier, later) {
        if (earlier < 0 || later < 0)
            return -1
        return later >= earlier ? later - earlier : later + wrap - earlier
    }
    { time = stamp() }'
box_facts() {
    awk -v n="$1" -v box_title="$box_title" -v receive_request="$receive_request" "$log_times"'
        / -> xdg_popup[@#][0-9]+\.destroy\(\)/ { closed = time; asked = 0; pings = 0; pongs = 0 }
        $0 ~ receive_request { asked++ }
        / xdg_wm_base[@#][0-9]+\.ping\(/ && asked { pings++ }
        / -> xdg_wm_base[@#][0-9]+\.pong\(/ && asked { pongs++ }
        / -> xdg_toplevel[@#][0-9]+\.set_title\(/ && index($0, box_title) && ++boxes == n {
            printf "%d %d %d %d\n", since(closed, time), asked, pings, pings - pongs
            exit
        }' "$OUT/program.log"
}
# offers: how many texts the compositor has offered the program on its window's clipboard (Qt's data device).
offers() { grep -v -- ' -> ' "$OUT/program.log" | grep -- ' wl_data_device[@#][0-9]*\.selection(' | grep -cv 'nil)'; }

# What the program has read so far, pipes among them; root's to read (the test is held with --keep-sudo).
read_bytes() { "${as_root[@]}" cat "/proc/$app/io" | awk '/^rchar/ { print $2 }'; }
copy_folders() { ls -d /tmp/wl-copy-buffer-* 2>/dev/null | sort; } # where wl-copy may keep a copy of its text
# paste_read_to_bound <n> <paste command...>: the paste from a holder that offers 160 MiB, and sends it fast, ends
# with the program's n-th error box, having read 128 MiB and no further.
paste_read_to_bound() {
    local boxes_then=$1 before asked_before read_mib
    shift
    if ! root_available; then
        echo "SKIP: the 160 MiB holder: what the program read is root's to count, and sudo asks for a password"
        return 0
    fi
    before=$(read_bytes)
    require "the program's reads are counted" not_empty "$before"
    asked_before=$(receives)
    "$@"
    require "the 160 MiB paste shows the error box" test "$(wait_for "$boxes_then" boxes)" = "$boxes_then"
    read_mib=$((($(read_bytes) - before) >> 20))
    echo "a 160 MiB holder: $read_mib MiB read"
    require "the 160 MiB holder was asked" test "$(receives)" -gt "$asked_before"
    # The step the bound stands on: the holder sent the first 128 MiB within the paste's 2 s.
    require "the paste read up to the bound ($read_mib MiB)" test "$read_mib" -ge 128
    check "the paste stopped reading at 128 MiB (read $read_mib MiB)" yes \
        "$([ "$read_mib" -le 129 ] && echo yes || echo no)"
}

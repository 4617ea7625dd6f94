#!/usr/bin/python3
"""The Wayland protocol log's reader, over logs written in the suite (tests/samples: the program's under Weston, mutter
and KWin, and sway's own, on Debian 12, and the program's under KWin on Debian 13, with the lines no question reads
thinned out) and over the same logs as other libwayland releases write them: objects as name#id and the event queue
named (1.23, as Debian 13's), stamped with the time of day across a midnight (1.26), and with the 32-bit clock
starting again from 0 in the middle of a paste."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")
READER = os.path.join(HERE, "protocol_log.py")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written beside the sources
import protocol_log  # noqa: E402 (beside this file)

TITLE = "Kestrilo v3.0"  # the error boxes' caption in the samples
STAMP = re.compile(r"^\[ *(\d+)\.(\d{3})\]")

# What each sample says, whole: as the shell's readers read the same logs before this reader replaced them.
WHOLE = {
    "weston_paste.log": {
        "logs-pointer": True, "pointer-on": True, "focused": True, "configured": True, "geometry": "337 239",
        "pointer-events": "17 24 208 220", "boxes": 3, "box-state": "none", "box-keyboard": "no", "receives": 3,
        "offers": 12, "copies": 3, "box-facts": ["1008 1 1 0", "1 0 0 0", "297 1 1 0", None],
        "box-to-receive": 14301, "receive-to-copy": 1751,
    },
    "mutter_paste.log": {
        "logs-pointer": True, "pointer-on": True, "focused": True, "configured": True, "geometry": "331 206",
        "pointer-events": "17 57 205 190", "boxes": 5, "box-state": "none", "box-keyboard": "no", "receives": 5,
        "offers": 17, "copies": 6, "box-facts": ["1005 1 0 0", "1 0 0 0", "1002 1 0 0", "466 1 0 0", "1 0 0 0"],
        "box-to-receive": 12772, "receive-to-copy": 3196,
    },
    # libwayland 1.23's own: name#id, the queue named, events discarded.
    "kwin_paste_debian13.log": {
        "logs-pointer": True, "pointer-on": True, "focused": True, "configured": True, "geometry": "331 206",
        "pointer-events": "21 56 205 190", "boxes": 4, "box-state": "none", "box-keyboard": "no", "receives": 5,
        "offers": 98, "copies": 6, "box-facts": ["2006 1 0 0", "1 0 0 0", "248 1 0 0", "1 0 0 0", None],
        "box-to-receive": 13467, "receive-to-copy": 3410,
    },
    "kwin_paste.log": {
        "logs-pointer": True, "pointer-on": True, "focused": True, "configured": True, "geometry": "331 206",
        "pointer-events": "22 57 205 190", "boxes": 4, "box-state": "none", "box-keyboard": "no", "receives": 5,
        "offers": 83, "copies": 6, "box-facts": ["2007 1 1 0", "1 0 0 0", "227 1 1 0", "1 0 0 0", None],
        "box-to-receive": 12103, "receive-to-copy": 2986,
    },
}
# The first error box, as the log stands when it has been titled, when the keyboard has entered it, and when it has
# been destroyed (the keyboard still on it until it leaves): boxes, box-state, box-keyboard, pointer-events.
FIRST_BOX = {
    "weston_paste.log": [(1, "shown", "no", "5 6 187 43"), (1, "shown", "yes", "5 6 187 43"),
                         (1, "none", "yes", "5 6 187 43")],
    "mutter_paste.log": [(1, "shown", "no", "7 20 220 135"), (1, "shown", "yes", "7 20 220 135"),
                         (1, "none", "yes", "7 20 220 135")],
    "kwin_paste_debian13.log": [(1, "shown", "no", "7 15 220 135"), (1, "shown", "yes", "7 16 168 82"),
                                (1, "none", "yes", "7 16 168 82")],
    "kwin_paste.log": [(1, "shown", "no", "8 16 220 135"), (1, "shown", "yes", "8 17 160 73"),
                       (1, "none", "yes", "8 17 160 73")],
}


def sample(name):
    with open(os.path.join(SAMPLES, name), encoding="utf-8") as log:
        return log.read().splitlines()


def recorded_us(line):
    match = STAMP.match(line)
    return int(match.group(1)) * 1000 + int(match.group(2)) if match else None


def first_paste_midpoint(lines):
    """A time in the first paste that ended with an error box, between the menu's closing and the box; in a log
    without one, the middle of the log's times."""
    closed = box = None
    for line in lines:
        if re.search(r"xdg_popup[@#]\d+\.destroy\(\)", line):
            closed = recorded_us(line)
        if f'.set_title("{TITLE}")' in line:
            box = recorded_us(line)
            break
    if closed is None or box is None:
        times = [us for us in map(recorded_us, lines) if us is not None]
        closed, box = times[0], times[-1]
    return (closed + box) // 2


def restamped(lines, stamp):
    return [STAMP.sub(lambda match: stamp(recorded_us(line)), line, count=1) for line in lines]


def as_1_23(lines):
    """Objects as name#id, and the queue each line was read on named, where it is not."""
    renamed = [re.sub(r"(\b[A-Za-z_]\w*|\[unknown\])@(\d+)", r"\1#\2", line) for line in lines]
    return [re.sub(r"^(\[[^\]]*\]) (?!\{)", r"\1 {Default Queue} ", line) for line in renamed]


def as_1_26_across_midnight(lines):
    """Stamped with the time of day, midnight falling in the first paste."""
    midnight = first_paste_midpoint(lines)
    day = 86400 * 1000000

    def time_of_day(us):
        us = (us - midnight) % day
        return f"[{us // 3600000000:02d}:{us // 60000000 % 60:02d}:{us // 1000000 % 60:02d}.{us % 1000000:06d}]"
    return restamped(as_1_23(lines), time_of_day)


def with_the_clock_wrapping(lines):
    """The 32-bit clock of microseconds starting again from 0 in the first paste, padded with spaces below a
    million ms."""
    shift = (1 << 32) - first_paste_midpoint(lines)

    def clock(us):
        us = (us + shift) % (1 << 32)
        return f"[{us // 1000:7d}.{us % 1000:03d}]"
    return restamped(lines, clock)


FORMS = {
    "libwayland 1.21 (as recorded)": lambda lines: lines,
    "libwayland 1.23 (name#id, queue named)": as_1_23,
    "libwayland 1.26 (time of day, across midnight)": as_1_26_across_midnight,
    "the 32-bit clock starting again": with_the_clock_wrapping,
}


class Log:
    """A log written to a file of the test's own, as the program writes its own."""

    def __init__(self, lines):
        self.file = tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".log", delete=False)
        self.file.write("".join(line + "\n" for line in lines))
        self.file.close()
        self.path = self.file.name

    def __enter__(self):
        return self.path

    def __exit__(self, *_):
        os.unlink(self.path)


def answers(path, boxes_asked):
    """Every question's answer about the log, as WHOLE names them; box-facts of the first boxes_asked boxes."""
    return {
        "logs-pointer": protocol_log.logs_pointer(path), "pointer-on": protocol_log.pointer_on(path),
        "focused": protocol_log.focused(path), "configured": protocol_log.configured(path),
        "geometry": protocol_log.geometry(path), "pointer-events": protocol_log.pointer_events(path),
        "boxes": protocol_log.boxes(path, TITLE), "box-state": protocol_log.box_state(path, TITLE),
        "box-keyboard": protocol_log.box_keyboard(path, TITLE), "receives": protocol_log.receives(path),
        "offers": protocol_log.offers(path), "copies": protocol_log.copies(path),
        "box-facts": [protocol_log.box_facts(path, TITLE, n) for n in range(1, boxes_asked + 1)],
        "box-to-receive": protocol_log.box_to_receive(path, TITLE),
        "receive-to-copy": protocol_log.receive_to_copy(path),
    }


class RecordedLogsTest(unittest.TestCase):
    def test_every_answer_about_each_whole_log_in_every_form(self):
        for name, expected in WHOLE.items():
            for form, rewrite in FORMS.items():
                with self.subTest(log=name, form=form), Log(rewrite(sample(name))) as path:
                    self.assertEqual(answers(path, len(expected["box-facts"])), expected)

    def test_the_first_error_box_as_it_comes_up_and_goes(self):
        for name, moments in FIRST_BOX.items():
            lines = sample(name)
            titled = next(n for n, line in enumerate(lines) if f'.set_title("{TITLE}")' in line)
            entered = next(n for n in range(titled, len(lines)) if re.search(r"wl_keyboard[@#]\d+\.enter\(", lines[n]))
            destroyed = next(n for n in range(titled, len(lines)) if re.search(r"xdg_toplevel[@#]\d+\.destroy\(",
                                                                               lines[n]))
            for form, rewrite in FORMS.items():
                for cut, expected in zip((titled, entered, destroyed), moments):
                    with self.subTest(log=name, form=form, line=cut + 1), Log(rewrite(lines[:cut + 1])) as path:
                        self.assertEqual((protocol_log.boxes(path, TITLE), protocol_log.box_state(path, TITLE),
                                          protocol_log.box_keyboard(path, TITLE), protocol_log.pointer_events(path)),
                                         expected)

    def test_what_a_compositor_announced_sent_and_was_asked(self):
        # sway's own log (WAYLAND_DEBUG=server), of the keeper test on sway 1.7: it announces wlroots' data-control
        # only; a keeper's set_selection through the standard one added as sway would log it.
        lines = sample("sway_server.log")
        ext = "[ 449999.100] ext_data_control_device_v1@11.set_selection(ext_data_control_source_v1@12)"
        for form, rewrite in FORMS.items():
            with self.subTest(form=form), Log(rewrite(lines)) as path, Log(rewrite(lines + [ext])) as with_ext:
                self.assertTrue(protocol_log.announces(path, "wl_seat"))
                self.assertTrue(protocol_log.announces(path, "zwlr_data_control_manager_v1"))
                self.assertFalse(protocol_log.announces(path, "ext_data_control_manager_v1"))
                self.assertEqual((protocol_log.button_releases(path), protocol_log.copies_asked(path)), (87, 5))
                self.assertEqual(protocol_log.selections(path), ["zwlr"])
                self.assertEqual(protocol_log.selections(with_ext), ["ext", "zwlr"])
                self.assertEqual(protocol_log.selections(with_ext, len(lines) + 1), ["ext"])
                self.assertEqual(protocol_log.selections(with_ext, len(lines) + 2), [])


class TimesTest(unittest.TestCase):
    def span(self, earlier, later):
        return protocol_log.since(protocol_log.Stamp.of(earlier), protocol_log.Stamp.of(later))

    def test_spans_in_both_stamps_across_a_restart_of_their_clocks(self):
        cases = [("[2782277.628] x", "[2783285.939] x", 1008), ("[   1000.000] x", "[   1000.999] x", 0),
                 ("[4294966.296] x", "[   1000.000] x", 1001), ("[23:59:59.900000] x", "[00:00:00.150000] x", 250),
                 ("[12:00:00.000001] x", "[12:00:02.000000] x", 1999), ("[00:00:01.5] x", "[00:00:02.75] x", 1250)]
        for earlier, later, ms in cases:
            with self.subTest(earlier=earlier, later=later):
                self.assertEqual(self.span(earlier, later), ms)

    def test_a_span_on_a_line_without_a_stamp_or_without_a_start_is_untimed(self):
        self.assertEqual(self.span("wl_display@1.sync()", "[   1000.000] x"), -1)
        lines = [' -> xdg_popup@17.destroy()', '[2782277.721]  -> wl_data_offer@42.receive("UTF8_STRING", fd 17)',
                 f'[2783285.939]  -> xdg_toplevel@39.set_title("{TITLE}")']
        with Log(lines) as path:
            self.assertEqual(protocol_log.box_facts(path, TITLE, 1), "-1 1 0 0")
        # No menu closed before the box; no box before the holder was asked; nothing copied after it was.
        with Log(lines[1:]) as path:
            self.assertEqual(protocol_log.box_facts(path, TITLE, 1), "-1 1 0 0")
            self.assertEqual(protocol_log.receive_to_copy(path), -1)
        with Log(lines[:2]) as path:
            self.assertEqual(protocol_log.box_to_receive(path, TITLE), -1)
        with Log(lines + ['[2783300.000]  -> wl_data_offer@43.receive("UTF8_STRING", fd 18)']) as path:
            self.assertEqual(protocol_log.box_to_receive(path, TITLE), 14)


class BoxFactsTest(unittest.TestCase):
    def test_pings_count_from_the_first_request_to_a_holder(self):
        lines = ['[   1000.000]  -> xdg_popup@17.destroy()', '[   1000.100] xdg_wm_base@3.ping(7)',
                 '[   1000.200]  -> xdg_wm_base@3.pong(7)',
                 '[   1000.300]  -> zwlr_data_control_offer_v1@9.receive("UTF8_STRING", fd 17)',
                 '[   1500.000] xdg_wm_base@3.ping(8)', '[   1500.100]  -> xdg_wm_base@3.pong(8)',
                 '[   2000.000] xdg_wm_base@3.ping(9)', '[   2400.000]  -> xdg_toplevel@39.set_title("Other")',
                 f'[   2500.500]  -> xdg_toplevel@40.set_title("{TITLE}")']
        with Log(lines) as path:
            self.assertEqual(protocol_log.box_facts(path, TITLE, 1), "1500 1 2 1")
            self.assertIsNone(protocol_log.box_facts(path, TITLE, 2))
        # A second menu closed starts the count again.
        with Log(lines[:7] + ['[   2100.000]  -> xdg_popup@18.destroy()'] + lines[7:]) as path:
            self.assertEqual(protocol_log.box_facts(path, TITLE, 1), "400 0 0 0")


class MessagesTest(unittest.TestCase):
    def test_objects_strings_and_the_clients_own_lines(self):
        lines = ['kestrilo.clipboard: Wayland: another program\'s text read by Qt itself',
                 '[  12.000]  -> xdg_toplevel@5.set_title("Kestrilo v3.0, by, -> me")',
                 '[  13.000] discarded wl_keyboard#7.enter(3, wl_surface#4, array[0])',
                 '[  14.000]  -> wl_data_offer@4278190080.receive("UTF8_STRING", fd 17']
        with Log(lines) as path:
            found = list(protocol_log.messages(path))
        self.assertEqual([(message.number, message.sent, message.interface, message.id, message.name)
                          for message in found], [(2, True, "xdg_toplevel", "5", "set_title"),
                                                  (3, False, "wl_keyboard", "7", "enter")])
        self.assertEqual(found[0].arguments, ['"Kestrilo v3.0, by, -> me"'])
        self.assertEqual(protocol_log.object_id(found[1].argument(1), "wl_surface"), "4")
        self.assertEqual(protocol_log.object_id("new id xdg_surface@21", "xdg_surface"), "21")
        self.assertIsNone(protocol_log.object_id("wl_surface@4", "xdg_surface"))

    def test_a_log_not_written_yet_says_nothing(self):
        missing = os.path.join(tempfile.gettempdir(), "kestrilo-no-such-log-%d.log" % os.getpid())
        self.assertEqual((protocol_log.boxes(missing, TITLE), protocol_log.pointer_events(missing),
                          protocol_log.box_facts(missing, TITLE, 1), protocol_log.focused(missing)),
                         (0, "0 0 0 0", None, False))


class CommandTest(unittest.TestCase):
    def run_reader(self, *arguments):
        return subprocess.run([READER, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=60)

    def test_answers_as_the_shell_reads_them(self):
        path = os.path.join(SAMPLES, "weston_paste.log")
        self.assertEqual(self.run_reader("box-facts", path, TITLE, "1").stdout, "1008 1 1 0\n")
        self.assertEqual(self.run_reader("box-facts", path, TITLE, "4").stdout, "")
        self.assertEqual(self.run_reader("boxes", path, TITLE).stdout, "3\n")
        self.assertEqual(self.run_reader("pointer-on", path).returncode, 0)
        self.assertEqual(self.run_reader("announces", path, "ext_data_control_manager_v1").returncode, 1)

    def test_a_question_it_does_not_know_or_a_missing_argument(self):
        for arguments in (["what", "x.log"], ["boxes", "x.log"], []):
            with self.subTest(arguments=arguments):
                run = self.run_reader(*arguments)
                self.assertEqual(run.returncode, 2)
                self.assertIn("protocol_log.py QUESTION LOG", run.stderr)


if __name__ == "__main__":
    unittest.main()

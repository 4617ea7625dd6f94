#!/usr/bin/python3
"""What a Wayland protocol log says, for the Wayland tests: the log a client writes with WAYLAND_DEBUG=client (the
program's, wl-copy's), or a compositor with WAYLAND_DEBUG=server (sway's). Each answer is printed on stdout, or, for a
question that a test asks as a condition, given as the exit status (0 when it holds).

    protocol_log.py QUESTION LOG [ARGUMENT...]

    logs-pointer LOG          the log shows the client's pointer (its messages, or the request for it)
    pointer-on LOG            the last pointer event put the pointer on one of the client's windows
    focused LOG               the compositor's keyboard entered the client's first window, and the client acknowledged
                              the last configure of it that the compositor sent (the one that makes it active)
    configured LOG            the client acknowledged a configure of a window and drew into a surface since
    geometry LOG              "width height" of the first window, as the client last told the compositor
    pointer-events LOG        how often the pointer entered the first window, how often it entered or moved over one
                              of the client's windows, and "x y" of the last of these in that window's coordinates
    boxes LOG TITLE           how many windows the client captioned with the title (its error boxes)
    box-state LOG TITLE       "shown" while the last window captioned so is up, else "none"
    box-keyboard LOG TITLE    "yes" while the compositor's keyboard is on the last window captioned so, else "no"
    receives LOG              how often the client asked a clipboard holder for its text (Qt's offer, data-control)
    offers LOG                how many texts the compositor has offered on the client's clipboard (Qt's data device)
    copies LOG                how many copies the client made on its clipboard (Qt's data sources)
    box-facts LOG TITLE N     of the paste that ended with the N-th window captioned so: the ms from the closing of
                              the menu before it to that window, how often the client asked a holder meanwhile, and,
                              since it first asked, how many of the compositor's pings came and how many it left
                              unanswered; nothing before that window is made
    box-to-receive LOG TITLE  the ms from the first window captioned so to the last request to a holder
    receive-to-copy LOG       the ms from the last request to a holder to the last copy the client made
    took-selection LOG        the client took the clipboard, through Qt's data device or either data-control
    announces LOG INTERFACE   the compositor announced a global of that interface
    button-releases LOG       how many button releases the compositor sent its clients' pointers
    copies-asked LOG          how often a client asked the compositor, on its data device, to take a copy of its own
                              for the clipboard
    selections LOG [FIRST]    the data-control protocols (ext, zwlr) through which the clipboard was set, one a line,
                              from line FIRST of the log on (1 unless given)

A time is -1 where a line it stands on has no stamp or is missing: "the log did not time it".

libwayland names an object interface@id up to 1.22 (Debian 12) and interface#id from 1.23 (Debian 13). It stamps each
line in ms: up to 1.23 "[%7u.%03u]", of a 32-bit clock of microseconds, padded with spaces below a million and back to
0 every 4295 s; in later ones (Debian testing's 1.26) "[%02u:%02u:%02u.%06u]", the time of day, back to 0 at midnight.
A line may name the event queue it was read on ("{Default Queue}"), and "discarded" before an event that found no
object.
"""

import re
import sys

# One message: [stamp] [{queue}] [->] [discarded] interface@id.message(arguments)
MESSAGE = re.compile(r"^(?P<stamp>\[[^\]]*\])?\s*(?:\{[^}]*\}\s*)?(?P<sent>->\s*)?(?:discarded\s+)?"
                     r"(?P<interface>[A-Za-z_]\w*)[@#](?P<id>\d+)\.(?P<name>\w+)\((?P<arguments>.*)\)\s*$")
TIME_OF_DAY = re.compile(r"^\[(\d\d):(\d\d):(\d\d)\.(\d+)\]")
CLOCK = re.compile(r"^\[ *(\d+)\.(\d+)\]")
DAY_US = 86400 * 1000000
CLOCK_WRAP_US = 1 << 32
# The requests that ask a holder for its text: through Qt's offer, or through either data-control protocol.
RECEIVING = ("wl_data_offer", "ext_data_control_offer_v1", "zwlr_data_control_offer_v1")
SELECTING = ("wl_data_device", "zwlr_data_control_device_v1", "ext_data_control_device_v1")


class Stamp:
    """A line's time in microseconds, with the period after which its clock starts again from 0."""

    def __init__(self, us, wrap):
        self.us = us
        self.wrap = wrap

    @staticmethod
    def of(line):
        match = TIME_OF_DAY.match(line)
        if match:
            hours, minutes, seconds, fraction = match.groups()
            return Stamp(((int(hours) * 60 + int(minutes)) * 60 + int(seconds)) * 1000000 +
                         int(fraction.ljust(6, "0")[:6]), DAY_US)
        match = CLOCK.match(line)
        if match:
            return Stamp(int(match.group(1)) * 1000 + int(match.group(2).ljust(3, "0")[:3]), CLOCK_WRAP_US)
        return None


def since(earlier, later):
    """The whole ms from one stamp to a later one, across one start of the clock again; -1 where either is
    missing."""
    if earlier is None or later is None:
        return -1
    span = later.us - earlier.us
    return (span if span >= 0 else span + later.wrap) // 1000


def split_arguments(text):
    """The arguments as libwayland prints them, separated by ", " outside the strings."""
    if text == "":
        return []
    arguments, current, quoted = [], "", False
    for character in text:
        if character == '"':
            quoted = not quoted
        if character == "," and not quoted:
            arguments.append(current.strip())
            current = ""
        else:
            current += character
    arguments.append(current.strip())
    return arguments


def object_id(argument, interface):
    """The id of an object argument of that interface (interface@id, new id interface@id), else None."""
    match = re.fullmatch(r"(?:new id )?" + re.escape(interface) + r"[@#](\d+)", argument)
    return match.group(1) if match else None


def string(argument):
    return argument[1:-1] if len(argument) >= 2 and argument[0] == argument[-1] == '"' else None


class Message:
    def __init__(self, number, line, match):
        self.number = number
        self.stamp = Stamp.of(line)
        self.sent = match.group("sent") is not None
        self.interface = match.group("interface")
        self.id = match.group("id")
        self.name = match.group("name")
        self.arguments = split_arguments(match.group("arguments"))

    def request(self, interface, name):
        return self.sent and self.interface == interface and self.name == name

    def event(self, interface, name):
        return self.interface == interface and self.name == name

    def argument(self, index):
        return self.arguments[index] if -len(self.arguments) <= index < len(self.arguments) else ""


def messages(path):
    """Every message in the log, in order; lines that are none (the client's own output) are left out. A log not
    written yet holds none."""
    try:
        log = open(path, "rb")
    except FileNotFoundError:
        return
    with log:
        for number, raw in enumerate(log, 1):
            line = raw.decode("utf-8", "surrogateescape").rstrip("\n")
            match = MESSAGE.match(line)
            if match:
                yield Message(number, line, match)


def first_window(path):
    """(xdg_surface id, wl_surface id) of the first surface the client made a window of, or (None, None)."""
    for message in messages(path):
        if message.request("xdg_wm_base", "get_xdg_surface"):
            return object_id(message.argument(0), "xdg_surface"), object_id(message.argument(1), "wl_surface")
    return None, None


def logs_pointer(path):
    return any(message.interface == "wl_pointer" or message.name == "get_pointer" for message in messages(path))


def pointer_on(path):
    on = False
    for message in messages(path):
        if message.event("wl_pointer", "enter"):
            on = True
        elif message.event("wl_pointer", "leave"):
            on = False
    return on


def focused(path):
    xdg = surface = sent = acked = None
    entered = False
    for message in messages(path):
        if xdg is None:
            if message.request("xdg_wm_base", "get_xdg_surface"):
                xdg = object_id(message.argument(0), "xdg_surface")
                surface = object_id(message.argument(1), "wl_surface")
            continue
        if message.event("wl_keyboard", "enter") and object_id(message.argument(1), "wl_surface") == surface:
            entered = True
        elif message.interface == "xdg_surface" and message.id == xdg:
            if message.name == "configure" and not message.sent:
                sent = message.argument(0)
            elif message.name == "ack_configure" and message.sent:
                acked = message.argument(0)
    return entered and sent is not None and sent == acked


def configured(path):
    acked = False
    for message in messages(path):
        if message.request("xdg_surface", "ack_configure"):
            acked = True
        elif acked and message.request("wl_surface", "commit"):
            return True
    return False


def geometry(path):
    xdg, _ = first_window(path)
    size = None
    for message in messages(path):
        if message.request("xdg_surface", "set_window_geometry") and message.id == xdg and \
                len(message.arguments) == 4:
            size = f"{message.arguments[2]} {message.arguments[3]}"
    return size


def pointer_events(path):
    _, surface = first_window(path)
    entered = events = x = y = 0
    for message in messages(path):
        if message.event("wl_pointer", "enter") and surface is not None and \
                object_id(message.argument(1), "wl_surface") == surface:
            entered += 1
        if message.interface == "wl_pointer" and message.name in ("enter", "motion") and len(message.arguments) >= 2:
            events += 1
            x, y = int(float(message.argument(-2))), int(float(message.argument(-1)))
    return f"{entered} {events} {x} {y}"


def titled(message, title):
    return message.request("xdg_toplevel", "set_title") and string(message.argument(0)) == title


def boxes(path, title):
    return sum(1 for message in messages(path) if titled(message, title))


def box_state(path, title):
    last, up = None, set()
    for message in messages(path):
        if titled(message, title):
            last = message.id
            up.add(message.id)
        elif message.request("xdg_toplevel", "destroy"):
            up.discard(message.id)
    return "shown" if last is not None and last in up else "none"


def box_keyboard(path, title):
    surface_of, xdg_of = {}, {}
    box = focus = None
    for message in messages(path):
        if message.request("xdg_wm_base", "get_xdg_surface"):
            surface_of[object_id(message.argument(0), "xdg_surface")] = object_id(message.argument(1), "wl_surface")
        elif message.request("xdg_surface", "get_toplevel"):
            xdg_of[object_id(message.argument(0), "xdg_toplevel")] = message.id
        elif titled(message, title):
            box = surface_of.get(xdg_of.get(message.id))
        elif message.event("wl_keyboard", "enter"):
            focus = object_id(message.argument(1), "wl_surface")
        elif message.event("wl_keyboard", "leave"):
            focus = None
    return "yes" if box is not None and focus == box else "no"


def receiving(message):
    return message.sent and message.interface in RECEIVING and message.name == "receive"


def receives(path):
    return sum(1 for message in messages(path) if receiving(message))


def offers(path):
    return sum(1 for message in messages(path)
               if message.event("wl_data_device", "selection") and not message.sent and message.argument(0) != "nil")


def copying(message):
    return message.request("wl_data_device_manager", "create_data_source")


def copies(path):
    return sum(1 for message in messages(path) if copying(message))


def box_facts(path, title, n):
    n = int(n)
    closed = None
    asked = pings = pongs = made = 0
    for message in messages(path):
        if message.request("xdg_popup", "destroy"):
            closed, asked, pings, pongs = message.stamp, 0, 0, 0
        elif receiving(message):
            asked += 1
        elif message.event("xdg_wm_base", "ping") and not message.sent and asked:
            pings += 1
        elif message.request("xdg_wm_base", "pong") and asked:
            pongs += 1
        elif titled(message, title):
            made += 1
            if made == n:
                return f"{since(closed, message.stamp)} {asked} {pings} {pings - pongs}"
    return None


def box_to_receive(path, title):
    box = asked = None
    boxed = False
    for message in messages(path):
        if titled(message, title) and not boxed:
            box, boxed = message.stamp, True
        elif receiving(message):
            asked = message.stamp
    return since(box, asked) if boxed else -1


def receive_to_copy(path):
    asked = copied = None
    for message in messages(path):
        if receiving(message):
            asked = message.stamp
        elif copying(message):
            copied = message.stamp
    return since(asked, copied)


def took_selection(path):
    return any(message.sent and message.interface in SELECTING and message.name == "set_selection"
               for message in messages(path))


def announces(path, interface):
    return any(message.event("wl_registry", "global") and string(message.argument(1)) == interface
               for message in messages(path))


def button_releases(path):
    return sum(1 for message in messages(path) if message.sent and message.event("wl_pointer", "button") and
               len(message.arguments) == 4 and message.arguments[3] == "0")


def copies_asked(path):
    return sum(1 for message in messages(path) if not message.sent and message.event("wl_data_device", "set_selection")
               and object_id(message.argument(0), "wl_data_source") is not None)


def selections(path, first=1):
    first = int(first)
    found = set()
    for message in messages(path):
        if message.number >= first and message.name == "set_selection" and \
                message.interface in ("ext_data_control_device_v1", "zwlr_data_control_device_v1"):
            found.add(message.interface.split("_")[0])
    return sorted(found)


# question: (the function, how many arguments it takes after the log, whether it answers with its status)
QUESTIONS = {
    "logs-pointer": (logs_pointer, (0,), True),
    "pointer-on": (pointer_on, (0,), True),
    "focused": (focused, (0,), True),
    "configured": (configured, (0,), True),
    "geometry": (geometry, (0,), False),
    "pointer-events": (pointer_events, (0,), False),
    "boxes": (boxes, (1,), False),
    "box-state": (box_state, (1,), False),
    "box-keyboard": (box_keyboard, (1,), False),
    "receives": (receives, (0,), False),
    "offers": (offers, (0,), False),
    "copies": (copies, (0,), False),
    "box-facts": (box_facts, (2,), False),
    "box-to-receive": (box_to_receive, (1,), False),
    "receive-to-copy": (receive_to_copy, (0,), False),
    "took-selection": (took_selection, (0,), True),
    "announces": (announces, (1,), True),
    "button-releases": (button_releases, (0,), False),
    "copies-asked": (copies_asked, (0,), False),
    "selections": (selections, (0, 1), False),
}


def main(arguments):
    function, counts, as_status = QUESTIONS.get(arguments[0] if arguments else "", (None, (), False))
    if function is None or len(arguments) - 2 not in counts:
        print(__doc__, file=sys.stderr)
        return 2
    answer = function(*arguments[1:])
    if as_status:
        return 0 if answer else 1
    for line in answer if isinstance(answer, list) else [] if answer is None else [answer]:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

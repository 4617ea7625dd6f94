#!/usr/bin/python3
"""The keys a test presses, with each function key given by its keycode in the X display's keymap.

    keymap.py DISPLAY KEY...
        prints the keys, one a line, each function key's name (F1 to F35, after any modifiers: shift+F10) replaced by
        the keycode that the display's keymap (xkbcomp -xkb's) gives that name first; other keys as they are. A
        function key the keymap lacks is kept by its name, and named on stderr.

xdotool presses a key given by its name together with the modifiers of an entry of the key's type that reaches the
name's level. The function keys' type in xkeyboard-config 2.48 (Debian testing) lists Alt, kept for the program, as
reaching their first level, so xdotool 3.20160805 holds Alt around every function key: Shift+F10 came as
Shift+Alt+F10. By its keycode xdotool presses a key as it is, with only the modifiers named before it.
"""

import re
import subprocess
import sys

FUNCTION_KEY = re.compile(r"F\d+")
KEYCODE = re.compile(r"^\s*<([^>]+)>\s*=\s*(\d+)\s*;")
KEY = re.compile(r"^\s*key\s+<([^>]+)>")
# The first symbol of a key's first group: "symbols[Group1]= [ F1, ..." or the short form "{ [ F1, ... ] }".
FIRST_SYMBOL = re.compile(r"(?:symbols\[[^\]]*\]\s*=\s*|\{\s*)\[\s*([^\s,\]]+)")


def function_key_codes(keymap):
    """Each function key's name -> the keycode of the first key whose first symbol it is, in the keymap's text."""
    codes, found, key = {}, {}, None
    for line in keymap.splitlines():
        match = KEYCODE.match(line)
        if match:
            codes[match.group(1)] = int(match.group(2))
            continue
        match = KEY.match(line)
        if match:
            key = match.group(1)
        if key is None:
            continue
        match = FIRST_SYMBOL.search(line)
        if match:
            symbol = match.group(1)
            if FUNCTION_KEY.fullmatch(symbol) and symbol not in found and key in codes:
                found[symbol] = codes[key]
            key = None
        elif line.strip().startswith("};"):
            key = None
    return found


def by_keycode(keys, codes):
    """The keys with each function key's name replaced by its keycode; those the keymap lacks are kept, and named."""
    pressed = []
    for key in keys:
        modifiers, _, name = key.rpartition("+")
        if FUNCTION_KEY.fullmatch(name):
            if name in codes:
                key = f"{modifiers}+{codes[name]}" if modifiers else str(codes[name])
            else:
                print(f"keys: no keycode for {name} in the display's keymap", file=sys.stderr)
        pressed.append(key)
    return pressed


def display_keymap(display):
    """The display's keymap as xkbcomp writes it; nothing where it cannot be read."""
    try:
        return subprocess.run(["xkbcomp", "-xkb", display, "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              check=False).stdout.decode(errors="replace")
    except OSError:
        return ""


def main(arguments):
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    display, keys = arguments[0], arguments[1:]
    # Only a function key needs the keymap.
    needed = any(FUNCTION_KEY.fullmatch(key.rpartition("+")[2]) for key in keys)
    for key in by_keycode(keys, function_key_codes(display_keymap(display)) if needed else {}):
        print(key)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

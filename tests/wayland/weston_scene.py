#!/usr/bin/python3
"""What Weston's scene graph (weston-debug scene-graph, on stdin) shows of the program's windows.

    weston_scene.py area CAPTION
        "left top right bottom" of the client area (the opaque part, without the decorations) of the program's
        top-level window with that caption, on Weston's output; nothing while no such window is shown
    weston_scene.py shows CAPTION
        whether the program shows a top-level window with that caption (as the exit status)

The scene graph lists each view as a line "View <n> (role ..., top-level window '<caption>' of <program>, ...):" with
its properties on the lines below, indented further, the opaque region among them as "[opaque: (x1, y1) -> (x2, y2)]".
Weston 16 numbers a view "<n>-<n>-<n>" and quotes its name: "View 4-1-1 (role ..., 'top-level window '<caption>' of
<program>'):".
"""

import re
import sys

PROGRAM = "kestrilo"
VIEW = re.compile(r"^\s+View [\d-]+ \((.*)\):\s*$")
OPAQUE = re.compile(r"\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]")


def views(scene):
    """(description, property lines) of each view in the scene graph: a view's properties are the lines after it up
    to the next view or heading (a line not indented: a layer, an output)."""
    found, current = [], None
    for line in scene.splitlines():
        match = VIEW.match(line)
        if match:
            current = (match.group(1), [])
            found.append(current)
        elif current is not None and line[:1].isspace():
            current[1].append(line)
        elif line:
            current = None
    return found


def window(scene, caption):
    """The property lines of the program's top-level window with the caption, or None."""
    for description, properties in views(scene):
        if f"top-level window '{caption}' of {PROGRAM}" in description:
            return properties
    return None


def area(scene, caption):
    for line in window(scene, caption) or []:
        match = OPAQUE.search(line)
        if match:
            return " ".join(match.groups())
    return None


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("area", "shows"):
        print(__doc__, file=sys.stderr)
        return 2
    question, caption = arguments
    scene = sys.stdin.buffer.read().decode("utf-8", "surrogateescape")
    if question == "shows":
        return 0 if window(scene, caption) is not None else 1
    found = area(scene, caption)
    if found is not None:
        print(found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Where Weston's scene graph shows the program's windows: scene graphs recorded with the program's window on
Weston 10 (tests/samples, Debian 12) and Weston 16 (Debian testing), and the first with an error box of the program's
over it."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written beside the sources
import weston_scene  # noqa: E402 (beside this file)

with open(os.path.join(HERE, "..", "samples", "weston_scene_graph.txt"), encoding="utf-8") as sample:
    RECORDED = sample.read()
with open(os.path.join(HERE, "..", "samples", "weston16_scene_graph.txt"), encoding="utf-8") as sample:
    RECORDED_16 = sample.read()
CAPTION = "Kestrilo v3.0 by Morvane"
TITLE = "Kestrilo v3.0"
# An error box of the program's, as Weston lists it above the main window, with a property line more than Weston 10's.
WITH_BOX = RECORDED.replace("Layer 5 (pos 0x50000000):\n", f"""Layer 5 (pos 0x50000000):
	View 0 (role xdg_toplevel, PID 18922, surface ID 31, top-level window '{TITLE}' of kestrilo, 0x5607efa41220):
		position: (700, 400) -> (950, 520)
		transform: none
		[opaque: (703, 430) -> (947, 517)]
		outputs: 0 (headless) (primary)
""").replace("View 0 (role xdg_toplevel, PID 18922, surface ID 7", "View 1 (role xdg_toplevel, PID 18922, surface ID 7")


class SceneTest(unittest.TestCase):
    def test_the_client_area_of_each_window_by_its_caption(self):
        self.assertNotEqual(WITH_BOX, RECORDED)
        cases = [(RECORDED, CAPTION, "676 382 1007 538"), (RECORDED, TITLE, None),
                 (WITH_BOX, CAPTION, "676 382 1007 538"), (WITH_BOX, TITLE, "703 430 947 517"),
                 (RECORDED, "Kestrilo", None), ("", CAPTION, None),
                 (RECORDED_16, CAPTION, "676 382 1007 538"), (RECORDED_16, TITLE, None)]
        for scene, caption, area in cases:
            with self.subTest(caption=caption, box=scene is WITH_BOX, weston16=scene is RECORDED_16, empty=scene == ""):
                self.assertEqual(weston_scene.area(scene, caption), area)

    def test_a_view_that_is_not_the_programs_or_a_line_outside_a_view(self):
        # Weston's own panel has an opaque region of its own; the program's window here none yet.
        unshown = RECORDED.replace("\t\t[opaque: (676, 382) -> (1007, 538)]\n", "\t\t[not opaque]\n")
        self.assertNotEqual(unshown, RECORDED)
        self.assertIsNone(weston_scene.area(unshown, CAPTION))
        other = RECORDED.replace(" of kestrilo,", " of weston-terminal,")
        self.assertIsNone(weston_scene.area(other, CAPTION))

    def test_as_the_shell_asks(self):
        def ask(*arguments, scene):
            return subprocess.run([os.path.join(HERE, "weston_scene.py"), *arguments], input=scene,
                                  stdout=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(ask("area", CAPTION, scene=RECORDED).stdout, "676 382 1007 538\n")
        self.assertEqual(ask("area", TITLE, scene=RECORDED).stdout, "")
        self.assertEqual(ask("shows", TITLE, scene=WITH_BOX).returncode, 0)
        self.assertEqual(ask("shows", TITLE, scene=RECORDED).returncode, 1)
        self.assertEqual(ask("size", TITLE, scene=RECORDED).returncode, 2)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The function keys' keycodes, read from an Xvfb display's keymap as xkbcomp writes it (tests/samples, Debian 12),
and from the same keymap written with the key types per group, as newer xkeyboard-config releases may give them."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written beside the sources
import keymap  # noqa: E402 (beside this file)

with open(os.path.join(HERE, "samples", "xvfb_keymap.xkb"), encoding="utf-8") as sample:
    XVFB = sample.read()
EXPECTED = {"F1": 67, "F2": 68, "F3": 69, "F4": 70, "F5": 71, "F6": 72, "F7": 73, "F8": 74, "F9": 75, "F10": 76,
            "F11": 95, "F12": 96}


class FunctionKeyCodesTest(unittest.TestCase):
    def test_the_recorded_keymap(self):
        # Its F13 to F24 keys carry XF86 symbols, and its types' maps ("map[Shift]= Level2;") brackets of their own.
        self.assertEqual(keymap.function_key_codes(XVFB), EXPECTED)

    def test_types_given_per_group_and_a_key_on_one_line(self):
        per_group = XVFB.replace('type= "CTRL+ALT",', 'type[Group1]= "CTRL+ALT",')
        self.assertNotEqual(per_group, XVFB)
        self.assertEqual(keymap.function_key_codes(per_group), EXPECTED)
        one_line = XVFB.replace('key <FK10> {\n        type= "CTRL+ALT",\n        symbols[Group1]= [',
                                'key <FK10> { type= "CTRL+ALT", symbols[Group1]= [')
        self.assertNotEqual(one_line, XVFB)
        self.assertEqual(keymap.function_key_codes(one_line), EXPECTED)

    def test_the_first_key_that_gives_a_name_is_its_keycode(self):
        # A second key giving F1 (as the ones after the function keys may) does not move F1.
        again = XVFB.replace("key <FK13> {         [       XF86Tools ] };", "key <FK13> {         [       F1 ] };")
        self.assertNotEqual(again, XVFB)
        self.assertEqual(keymap.function_key_codes(again)["F1"], 67)
        # Only a key's first group counts.
        second_group = XVFB.replace('symbols[Group1]= [               a,               A ]',
                                    'symbols[Group1]= [               a,               A ],\n'
                                    '        symbols[Group2]= [             F13 ]')
        self.assertNotEqual(second_group, XVFB)
        self.assertEqual(keymap.function_key_codes(second_group), EXPECTED)
        # A key without a keycode gives its name to nothing.
        nameless = XVFB.replace("<FK02> = 68;", "")
        self.assertNotIn("F2", keymap.function_key_codes(nameless))


class ByKeycodeTest(unittest.TestCase):
    def test_function_keys_by_their_keycodes_the_others_as_they_are(self):
        keys = ["shift+F10", "F1", "ctrl+shift+F12", "Tab", "ctrl+a", "F", "KP_F1", "Menu"]
        self.assertEqual(keymap.by_keycode(keys, EXPECTED),
                         ["shift+76", "67", "ctrl+shift+96", "Tab", "ctrl+a", "F", "KP_F1", "Menu"])

    def test_a_function_key_the_keymap_lacks_is_kept_and_named(self):
        run = subprocess.run([sys.executable, "-c", "import sys, keymap; print(keymap.by_keycode(sys.argv[1:], {}))",
                              "shift+F13", "Tab"], cwd=HERE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, env={**os.environ, "PYTHONDONTWRITEBYTECODE": "1"}, timeout=60)
        self.assertEqual(run.stdout, "['shift+F13', 'Tab']\n")
        self.assertEqual(run.stderr, "keys: no keycode for F13 in the display's keymap\n")

    def test_a_display_whose_keymap_cannot_be_read(self):
        run = subprocess.run([os.path.join(HERE, "keymap.py"), ":no-such-display", "Tab", "shift+F10"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (0, "Tab\nshift+F10\n", "keys: no keycode for F10 in the display's keymap\n"))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""What Orca spoke, read from its debug log: Orca 43's and Orca 48's, recorded in the accessibility test on Debian 12
and 13 (tests/samples), whose braille lines repeat the same texts without being speech, and which order and end the
same utterances differently."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "orca_speech.py")
LOG = os.path.join(HERE, "..", "samples", "orca_debug.log")
LOG_48 = os.path.join(HERE, "..", "samples", "orca_debug_debian13.log")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written beside the sources
import orca_speech  # noqa: E402 (beside this file)


class SpokenTest(unittest.TestCase):
    def test_the_utterances_and_nothing_else(self):
        spoken = orca_speech.utterances(LOG)
        self.assertEqual(len(spoken), 19)
        self.assertEqual(spoken[:3], ["Screen reader on.", "Kestrilo v3.0 by Morvane.", "Пароль из: panel."])
        self.assertEqual(spoken[-1], "Копировать push button.")

    def test_words_heard_after_the_utterances_before(self):
        spoken = orca_speech.utterances(LOG)
        cases = [(0, ["Screen reader on"], True), (0, ["Kestrilo v3.0 by Morvane"], True),
                 (5, ["Знаков в пароле", "spin button", "1"], True), (7, ["spin button"], False),
                 (8, ["2"], True), (8, ["2", "3"], True), (10, ["3"], False),
                 (14, ["notification", "Стойкость пароля: 67%"], True), (0, ["Пароль: js"], True),
                 # Whole words of one utterance: not across two, not a part of a word.
                 (0, ["on. Kestrilo"], False), (0, ["reader on Kestrilo"], False), (0, ["Screen read"], False),
                 (0, ["Стойкость пароля: 6"], False), (19, ["Копировать"], False)]
        for before, words, expected in cases:
            with self.subTest(before=before, words=words):
                self.assertEqual(orca_speech.heard(spoken, before, words), expected)

    def test_the_same_words_as_orca_48_says_them(self):
        spoken = orca_speech.utterances(LOG_48)
        self.assertEqual(len(spoken), 19)
        self.assertEqual(spoken[6], "Знаков в пароле spin button 1.")
        cases = [(5, ["Знаков в пароле", "spin button", "1"], True), (0, ["Стойкость пароля: 67%"], True),
                 (0, ["notification", "Стойкость пароля: 67%"], False), (0, ["Пароль: qp"], True),
                 (0, ["Пароль из: panel"], True), (7, ["spin button"], False)]
        for before, words, expected in cases:
            with self.subTest(before=before, words=words):
                self.assertEqual(orca_speech.heard(spoken, before, words), expected)

    def test_an_utterance_with_a_quote_and_a_log_not_written_yet(self):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".log") as log:
            log.write("22:48:29.419229 - SPEECH OUTPUT: 'it's ok.'{'established': False}\n"
                      "22:48:29.419300 - BRAILLE LINE:  'not spoken'\n")
            log.flush()
            self.assertEqual(orca_speech.utterances(log.name), ["it's ok."])
        self.assertEqual(orca_speech.utterances(LOG + ".missing"), [])


class CommandTest(unittest.TestCase):
    def run_reader(self, *arguments):
        return subprocess.run([READER, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=60)

    def test_as_the_test_asks(self):
        self.assertEqual(self.run_reader("count", LOG).stdout, "19\n")
        self.assertEqual(self.run_reader("heard", LOG, "5", "Знаков в пароле", "spin button").returncode, 0)
        self.assertEqual(self.run_reader("heard", LOG, "7", "spin button").returncode, 1)
        for arguments in (["heard", LOG, "x", "a"], ["heard", LOG, "1"], ["spoken", LOG], []):
            with self.subTest(arguments=arguments):
                self.assertEqual(self.run_reader(*arguments).returncode, 2)


if __name__ == "__main__":
    unittest.main()

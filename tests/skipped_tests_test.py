#!/usr/bin/python3
"""What the test command says of skipped tests: each with the reason it gave."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written beside the sources
import skipped_tests  # noqa: E402 (beside this file)


def record(*cases):
    return "<testsuite>" + "".join(cases) + "</testsuite>"


def case(name, output, skipped=True):
    mark = '<skipped message="SKIP_RETURN_CODE=77"/>' if skipped else ""
    return f'<testcase name="{name}" status="{"notrun" if skipped else "run"}">{mark}<system-out>{output}</system-out></testcase>'


class SkippedTestsTest(unittest.TestCase):
    def test_each_skipped_test_with_its_reason(self):
        rows = [
            ("the last line that says SKIP", "PASS: a\nSKIP: no sway\nPASS: b\n", "SKIP: no sway"),
            ("SKIPPED as the package test says it", "SKIPPED: needs root\n", "SKIPPED: needs root"),
            ("no SKIP line: the last line", "PASS: a\nthe program is not there\n\n",
             "skipped: the program is not there"),
            ("no output", "", "skipped: (it said nothing)"),
        ]
        for what, output, reason in rows:
            with self.subTest(what):
                self.assertEqual(skipped_tests.skipped(record(case("t", output))), [("t", reason)])

    def test_tests_that_ran_are_not_named(self):
        found = skipped_tests.skipped(record(case("ran", "SKIP: not this", skipped=False), case("skipped", "SKIP: x")))
        self.assertEqual(found, [("skipped", "SKIP: x")])


if __name__ == "__main__":
    unittest.main(verbosity=2)

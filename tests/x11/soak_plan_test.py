#!/usr/bin/python3
"""The soak test's planner: bash's generator as bash gives it, the weighted choices as often as their weights say,
each seed's actions as the soak planned them in shell (tests/samples: the first 400 actions of two seeds, recorded
from that planner), every word read back by the shell as it was planned, and a plan file replayed as it was written."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PLANNER = os.path.join(HERE, "soak_plan.py")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written beside the sources
import soak_plan  # noqa: E402 (beside this file)

RECORDED_SEEDS = (1, 424242)


def recorded(seed):
    with open(os.path.join(HERE, "..", "samples", f"soak_plan_{seed}.txt"), encoding="utf-8") as plan:
        return plan.read().splitlines()


def planner_lines(*arguments):
    """The lines the planner writes, its status and what it said on stderr."""
    run = subprocess.run([PLANNER, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                         timeout=60)
    return run.stdout.split("\n")[:-1], run.returncode, run.stderr


class FixedRandom:
    """Gives the numbers asked for, in turn."""

    def __init__(self, numbers):
        self.numbers = list(numbers)

    def next(self):
        return self.numbers.pop(0)


class GeneratorTest(unittest.TestCase):
    def test_bash_random_as_bash_5_gives_it(self):
        # Recorded with bash 5.2: RANDOM=<seed>; echo $RANDOM ... (five times).
        cases = {1: [16807, 10791, 19566, 13983, 29619], 42: [17772, 26794, 1435, 24388, 11074],
                 999999: [24550, 28971, 19069, 1986, 5165]}
        for seed, numbers in cases.items():
            with self.subTest(seed=seed):
                random = soak_plan.BashRandom(seed)
                self.assertEqual([random.next() for _ in numbers], numbers)

    def test_never_the_same_number_twice_in_a_row(self):
        random = soak_plan.BashRandom(7)
        numbers = [random.next() for _ in range(200000)]
        self.assertTrue(all(0 <= number < 32768 for number in numbers))
        self.assertFalse(any(a == b for a, b in zip(numbers, numbers[1:])))


class ChoicesTest(unittest.TestCase):
    def test_each_word_as_often_as_its_weight(self):
        pairs = (("a", 1), ("b", 3), ("c", 2))
        planner = soak_plan.Planner(0)
        planner.random = FixedRandom(range(6))
        self.assertEqual([planner.weighted(*pairs) for _ in range(6)], ["a", "b", "b", "b", "c", "c"])

    def test_a_big_number_from_two_draws_the_first_high(self):
        planner = soak_plan.Planner(0)
        planner.random = FixedRandom([3, 5, 32767, 32767])
        self.assertEqual(planner.rand_big(1 << 30), 3 << 15 | 5)
        self.assertEqual(planner.rand_big(1000000), ((1 << 30) - 1) % 1000000)


class PlanTest(unittest.TestCase):
    def test_each_recorded_seed_gives_the_recorded_plan_in_batches_as_the_test_asks(self):
        for seed in RECORDED_SEEDS:
            with self.subTest(seed=seed):
                expected = recorded(seed)
                lines, status, errors = planner_lines("--seed", str(seed), "--count", str(len(expected)))
                self.assertEqual(([f"{n} {line}" for n, line in enumerate(lines, 1)], status, errors),
                                 (expected, 0, ""))
                batches = []
                for first in range(1, len(expected) + 1, 100):
                    batches += planner_lines("--seed", str(seed), "--from", str(first), "--count", "100")[0]
                self.assertEqual(batches, lines)

    def test_every_word_reads_back_in_the_shell_as_planned(self):
        planner = soak_plan.Planner(31337)
        actions = [planner.action() for _ in range(3000)]
        words = sorted({word for action in actions for word in action} |
                       set(soak_plan.NONNUMBERS + soak_plan.CYRILLIC + soak_plan.FOREIGN) | {"", "#1", "~x"})
        self.assertGreater(len(words), 200)
        # The shell the soak test is, in its locale, reading each line as it does (eval "words=($line)").
        script = 'while IFS= read -r line; do eval "words=($line)"; printf "%s\\0" "${#words[@]}" "${words[@]}"; done'
        run = subprocess.run(["bash", "-c", script], input="".join(soak_plan.line([w]) + "\n" for w in words),
                             stdout=subprocess.PIPE, env={**os.environ, "LC_ALL": "C.UTF-8"}, timeout=60, text=True)
        read_back = run.stdout.split("\0")[:-1]
        self.assertEqual(read_back, [part for word in words for part in ("1", word)])

    def test_the_quoting_of_the_recorded_plans(self):
        cases = [("", "''"), (" 12", "\\ 12"), ("$1F", "\\$1F"), ("1,5", "1\\,5"), ("Привет мир", "Привет\\ мир"),
                 ("gen 41958 64 ascii", "gen\\ 41958\\ 64\\ ascii"), ("down:3", "down:3"), ("-0", "-0"),
                 ("shift+F10", "shift+F10"), ("#1", "\\#1"), ("a#1", "a#1")]
        for word, quoted in cases:
            with self.subTest(word=word):
                self.assertEqual(soak_plan.shell_word(word), quoted)
        self.assertEqual(soak_plan.line(["type", "Dict", "replace", "37", ""]), "type Dict replace 37 '' ")

    def test_a_plan_file_replays_its_actions(self):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as plan:
            plan.write("1 click GenBtn 50 50 none 1 \n\n2 type Dict replace 37 Привет\\ мир \n17 keys Tab \n")
            plan.flush()
            lines, status, errors = planner_lines("--plan", plan.name)
        self.assertEqual(lines, ["click GenBtn 50 50 none 1 ", "type Dict replace 37 Привет\\ мир ", "keys Tab "])
        self.assertEqual((status, errors), (0, ""))

    def test_what_it_does_not_take(self):
        for arguments in (["--seed", "x", "--count", "5"], ["--seed", "5"], ["--count", "5"], ["--actions", "5"],
                          ["--seed", "5", "--count", "5", "--from", "0"],
                          ["--seed", "5", "--seed", "6", "--count", "1"], ["--plan", "x", "--count", "5"], []):
            with self.subTest(arguments=arguments):
                run = subprocess.run([PLANNER, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, timeout=60)
                self.assertEqual(run.returncode, 2)
                self.assertIn("soak_plan.py --seed N", run.stderr)


if __name__ == "__main__":
    unittest.main()

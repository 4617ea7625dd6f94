#!/usr/bin/python3
"""The soak test's plan: the actions a person who tries everything takes, one a line, as shell words.

    soak_plan.py --seed N [--from K] --count C
                               the seed's actions from its K-th (1 unless given) on, C of them: the test asks for
                               them in batches, as it carries them out
    soak_plan.py --plan FILE   the actions of FILE, the soak_plan.txt of an earlier run ("<number> <action>" lines),
                               perhaps cut down; blank lines are left out

Every random choice is made here, from the seed alone and never from what the window shows, so that a seed always
gives the same actions; texts are named by a seed of their own, for soak_text to write. The choices come from bash's
own generator (its $RANDOM), seeded as `RANDOM=N`, which the soak drew from when it planned in shell: a seed printed by
any run gives the same plan.

An action is one of (the soak test carries them out):
    click <control> <x %> <y %> <none|shift|ctrl> <clicks>
    type <field> <replace|append|insert> <x %> <text, or "gen <seed> <characters> <pool>">
    keys <key...>
    menu <output|field> <right|Menu|shift+F10> <Escape|down:n|up:n> <seed>
    paste <output|field> <seed> <characters> <pool> <line ends> <longest line>
    spin <up|down> <click|hold> <ms> <wander 0|1>
    hover <x %> <y %> <ms>
"""

import re
import sys

# Password counts stay under 300 (a list of thousands of long passwords keeps the window busy for seconds, by
# design): the count field only receives typed texts of three digits at most.
NONNUMBERS = ("abc", " 12", "12 ", "+7", "-", "$", "0x", "$1F", "x1f", "0X1a", "1e3", "١٢", "１２", "пять", "12a", "--1",
              "+-1", " ", "7.5", "1,5")
CYRILLIC = ("пароль", "Ёлка", "щука", "ЪЫЬэюя", "№€", "Привет мир", "ёЁ")
FOREIGN = ("密码", "🔑", "😀👍", "Ωμέγα", "é", "ß", "ℕ𝔸", "ﬁ", "a͂b")
POOLS = ("ascii", "mixed", "cyrillic", "foreign")


class BashRandom:
    """bash 5's $RANDOM: Park and Miller's minimal standard generator, its state's halves combined into 15 bits, and
    never the same number twice in a row."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF
        self.last = 0

    def _step(self):
        state = self.state or 123459876  # a state of 0 would stay 0
        high, low = divmod(state, 127773)
        state = 16807 * low - 2836 * high
        self.state = state + 0x7FFFFFFF if state < 0 else state
        return ((self.state >> 16) ^ (self.state & 0xFFFF)) & 0x7FFF

    def next(self):
        value = self._step()
        while value == self.last:
            value = self._step()
        self.last = value
        return value


class Planner:
    def __init__(self, seed):
        self.random = BashRandom(seed)

    def rand(self, n):
        """0 .. n-1, for n up to 32768."""
        return self.random.next() % n

    def rand_big(self, n):
        high = self.random.next()
        return (high << 15 | self.random.next()) % n

    def pick(self, *words):
        return words[self.rand(len(words))]

    def weighted(self, *pairs):
        """One of the words of (word, weight) pairs, as often as its weight says."""
        choice = self.rand(sum(weight for _, weight in pairs))
        for word, weight in pairs:
            if choice < weight:
                return word
            choice -= weight
        raise AssertionError("unreachable")

    def text(self, field):
        """A text to type into the field; "gen <seed> <characters> <pool>" stands for a long one."""
        if field == "PassCount":
            kind = self.weighted(("number", 6), ("nonnumber", 2), ("cyrillic", 1), ("foreign", 1), ("empty", 1))
        else:
            kind = self.weighted(("number", 6), ("nonnumber", 2), ("cyrillic", 2), ("foreign", 2), ("long", 2),
                                 ("empty", 1))
        if kind == "number":
            if field == "PassCount":
                size = self.weighted(("small", 6), ("mid", 2), ("negative", 1))
                ranges = {"small": (21, 0), "mid": (280, 21)}
            else:
                size = self.weighted(("small", 5), ("mid", 3), ("big", 1), ("negative", 1))
                ranges = {"small": (41, 0), "mid": (220, 41), "big": (744, 256)}
            if size == "negative":
                return f"-{self.rand(100)}"
            count, start = ranges[size]
            return str(self.rand(count) + start)
        if kind == "nonnumber":
            return self.pick(*NONNUMBERS)
        if kind == "cyrillic":
            return self.pick(*CYRILLIC)
        if kind == "foreign":
            return self.pick(*FOREIGN)
        if kind == "long":
            seed = self.rand_big(1000000)
            characters = self.rand(100) + 20
            return f"gen {seed} {characters} {self.pick(*POOLS)}"
        return ""

    def action(self):
        """The next action's words."""
        kind = self.weighted(("click", 30), ("generate", 8), ("mode", 5), ("type", 14), ("keys", 14), ("menu", 9),
                             ("paste", 8), ("spin", 10), ("hover", 2))
        if kind == "click":
            control = self.weighted(("Digits", 3), ("Words", 3), ("UCase", 3), ("Symbols", 3), ("DictRedact", 4),
                                    ("OwnPass", 5), ("CheckBtn", 4), ("CopyBtn", 3), ("PassLength", 2), ("Dict", 2),
                                    ("GnrtdPass", 2), ("PStrength", 1), ("GnrtdList", 8), ("PassCount", 2),
                                    ("LengthLbl", 1), ("DictLbl", 1), ("PassLbl", 1), ("OptsBox", 1), ("window", 2))
            words = ["click", control, str(self.rand(101)), str(self.rand(101))]
            words.append(self.pick("none", "none", "shift", "ctrl") if control == "GnrtdList" else "none")
            words.append("2" if self.rand(8) == 0 else "1")
            return words
        if kind == "generate":
            return ["click", "GenBtn", "50", "50", "none", "1"]
        if kind == "mode":
            words = ["click", self.pick("OnePass", "PassList"), str(self.rand(101))]
            return words + [str(self.rand(101)), "none", "1"]
        if kind == "type":
            field = self.weighted(("PassLength", 4), ("PassCount", 3), ("Dict", 5), ("GnrtdPass", 5))
            if field == "PassCount":
                way = "replace"
            elif field == "PassLength":
                way = self.weighted(("replace", 4), ("append", 1), ("insert", 1))
            else:
                way = self.pick("replace", "append", "insert")
            words = ["type", field, way, str(self.rand(101))]
            return words + [self.text(field)]
        if kind == "keys":
            return ["keys"] + [self.weighted(
                ("Tab", 4), ("shift+Tab", 3), ("Up", 2), ("Down", 2), ("Left", 2), ("Right", 2), ("space", 2),
                ("Return", 1), ("KP_Enter", 1), ("Escape", 1), ("Home", 1), ("End", 1), ("Prior", 1), ("Next", 1),
                ("BackSpace", 1), ("Delete", 1), ("ctrl+a", 1), ("ctrl+c", 1), ("ctrl+x", 1), ("ctrl+z", 1),
                ("shift+Up", 1), ("shift+Down", 1), ("shift+End", 1), ("ctrl+space", 1), ("Menu", 1),
                ("shift+F10", 1)) for _ in range(self.rand(4) + 1)]
        if kind == "menu":
            place = self.weighted(("output", 6), ("Dict", 1), ("PassLength", 1), ("PStrength", 1), ("PassCount", 1))
            opening = self.weighted(("right", 6), ("Menu", 1), ("shift+F10", 1)) if place == "output" else "right"
            words = ["menu", place, opening]
            item = self.weighted(("Escape", 1), ("down", 4), ("up", 3))
            if item == "Escape":
                words.append("Escape")
            elif item == "down":
                words.append(f"down:{self.rand(7) + 1}")
            else:
                words.append(f"up:{self.rand(3) + 1}")
            # The text on the clipboard for a paste into the count field.
            return words + [str(self.rand_big(1000000))]
        if kind == "paste":
            words = ["paste", self.weighted(("output", 5), ("GnrtdPass", 2), ("Dict", 2), ("PassLength", 1),
                                            ("PassCount", 1)), str(self.rand_big(1000000))]
            most = self.weighted((10, 2), (100, 2), (1000, 2), (10000, 2), (60000, 2))
            words.append(str(self.rand_big(most)))
            words.append(self.weighted(("ascii", 2), ("cyrillic", 1), ("foreign", 1), ("mixed", 2)))
            words.append(self.weighted(("none", 2), ("crlf", 3), ("cr", 1), ("lf", 1), ("mixed", 2)))
            return words + [self.pick("0", "1", "8", "40", "40", "300", "5000")]
        if kind == "spin":
            words = ["spin", self.pick("up", "down"), self.weighted(("click", 6), ("hold", 4))]
            words.append(str(self.rand(1200) + 50))
            return words + ["1" if self.rand(4) == 0 else "0"]
        words = ["hover", str(self.rand(101)), str(self.rand(101))]
        return words + [str(self.rand(700) + 100)]


# What bash's printf %q quotes with a backslash, outside the multibyte characters it leaves as they are.
SPECIAL = set(" \t\n!\"$&'()*,;<>?[\\]^`{|}")


def shell_word(word):
    """The word quoted for the shell as bash's printf %q quotes it, so that a plan reads as the shell wrote it."""
    if word == "":
        return "''"
    quoted = "".join("\\" + character if character in SPECIAL else character for character in word)
    return "\\" + quoted if word[0] in "#~" else quoted


def line(words):
    """An action's line, its words quoted and each followed by a space, as printf '%q ' writes them."""
    return "".join(shell_word(word) + " " for word in words)


def planned(path):
    """The actions of a plan file, without their numbers."""
    with open(path, encoding="utf-8", errors="surrogateescape") as plan:
        for text in plan:
            text = text.rstrip("\n")
            if text.strip():
                yield re.sub(r"^\d+ ", "", text, count=1)


def seed_actions(seed, first, count):
    """The seed's actions from the first-th (from 1) on, count of them."""
    planner = Planner(seed)
    for _ in range(first - 1):
        planner.action()
    return [line(planner.action()) for _ in range(count)]


def main(arguments):
    options = dict(zip(arguments[::2], arguments[1::2]))
    numbers = ("--seed", "--from", "--count")
    if len(arguments) % 2 or len(options) != len(arguments) // 2 or \
            any(not options[name].isdigit() for name in numbers if name in options) or \
            not (set(options) == {"--plan"} or {"--seed", "--count"} <= set(options) <= set(numbers)) or \
            options.get("--from") == "0":
        print(__doc__, file=sys.stderr)
        return 2
    if "--plan" in options:
        actions = planned(options["--plan"])
    else:
        actions = seed_actions(int(options["--seed"]), int(options.get("--from", 1)), int(options["--count"]))
    for action in actions:
        sys.stdout.write(action + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""What Orca spoke, by its debug log (orca_line_log.py writes it line by line): each utterance is a line
"<time> - SPEECH OUTPUT: '<text>'{<voice>}".

    orca_speech.py count LOG
        how many utterances the log holds
    orca_speech.py heard LOG BEFORE WORDS...
        whether Orca spoke each WORDS, as whole words within one utterance, in any of the utterances after the first
        BEFORE, in any order (as the exit status): Orca releases split, join, order and end what they say differently,
        so an utterance's final period does not count
"""

import re
import sys

UTTERANCE = re.compile(r"^.* - SPEECH OUTPUT: '(.*)' *\{.*$")


def utterances(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return [match.group(1) for match in map(UTTERANCE.match, log.read().splitlines()) if match]
    except FileNotFoundError:
        return []


def holds(utterance, words):
    """Whether the utterance, with or without its final period, holds the words as whole words."""
    return any(f" {words} " in f" {text} " for text in (utterance, utterance.removesuffix(".")))


def heard(spoken, before, all_words):
    later = spoken[before:]
    return all(any(holds(utterance, words) for utterance in later) for words in all_words)


def main(arguments):
    if arguments[:1] == ["count"] and len(arguments) == 2:
        print(len(utterances(arguments[1])))
        return 0
    if arguments[:1] == ["heard"] and len(arguments) >= 4 and arguments[2].isdigit():
        return 0 if heard(utterances(arguments[1]), int(arguments[2]), arguments[3:]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Every shell file of the repository, as shellcheck reads it at warning level and above: no finding.

    shellcheck_test.py SHELLCHECK SOURCE_FOLDER

A shell file is one named *.sh, or one whose first line starts it with sh or bash (.ci/run, debian/tests/*), outside
the build folders; shellcheck runs in the source folder, where .shellcheckrc has it follow what each file sources.
"""

import os
import re
import subprocess
import sys

SHEBANG = re.compile(rb"^#!\s*(/usr)?/bin/(env\s+)?(ba)?sh\b")
SKIPPED = re.compile(r"^(build.*|\.git|obj-.*)$")


def shell_files(source):
    found = []
    for folder, folders, files in os.walk(source):
        folders[:] = sorted(name for name in folders if not (folder == source and SKIPPED.match(name)))
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.endswith(".sh") or (not os.path.islink(path) and starts_shell(path)):
                found.append(os.path.relpath(path, source))
    return found


def starts_shell(path):
    try:
        with open(path, "rb") as file:
            return bool(SHEBANG.match(file.readline()))
    except OSError:
        return False


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    shellcheck, source = arguments
    files = shell_files(source)
    # The files it stands on: the test command, the harness, the package's tests.
    for needed in ("scripts/test.sh", "tests/display_session.sh", ".ci/run", "debian/tests/window-clipboard"):
        if needed not in files:
            print(f"FAIL: {needed} is not among the shell files found in {source}", file=sys.stderr)
            return 1
    run = subprocess.run([shellcheck, "--severity=warning", "--format=gcc", *files], cwd=source,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(run.stdout, end="")
    print(f"{len(files)} shell files; shellcheck {'found nothing' if run.returncode == 0 else 'found the above'}")
    return 0 if run.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

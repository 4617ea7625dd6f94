#!/usr/bin/python3
"""Holds every process a test starts in a process namespace of the test's own.

    process_holder.py [--keep-sudo] [--runner] [--] COMMAND...
        runs COMMAND as the first process of a new PID namespace (with a /proc of its own, and as an ordinary user in
        a user namespace that keeps the user's own uid). Whatever COMMAND started and did not end by the time it
        ends, daemons and processes that left their parent among them, is named on stderr, ended, and fails the run.
        The namespace ends with the holder, also when the holder is killed: nothing of the test outlives it.
        --keep-sudo: as an ordinary user who may use sudo without a password, the namespace is made through sudo and
        COMMAND runs as the user in it, without a user namespace, so that sudo still works inside (a user namespace
        maps no root, and sudo refuses to run there).
        --runner: for a command that runs held tests (CTest), each of which holds itself: the command is held, but not
        marked as one test held, so that each of its tests still takes a namespace of its own.
    process_holder.py --end-others
        from inside a held test: ends every process of the namespace but the caller and the processes it runs in.

A test finds its processes by what /proc of its namespace shows: only its own.
"""

import os
import signal
import subprocess
import sys
import time

# Set for the processes of a held test: the namespace it is held in, as /proc/self/ns/pid names it.
HELD = "KESTRILO_HELD_NAMESPACE"
# How long the processes the test left may take to end by themselves (one that the test has just signalled) before
# they are named as left.
GRACE_SECONDS = 2.0
# Between the polite and the forceful end of what is left.
TERM_SECONDS = 2.0


def namespace_of(pid="self"):
    try:
        return os.readlink(f"/proc/{pid}/ns/pid")
    except OSError:
        return None


def holder_namespace():
    """Whether /proc shows a namespace of a holder's, and it is this process's own: its first process is a holder,
    in the namespace this process is in. Anything else (a /proc of the machine's, a container's, a mark set by hand)
    is no namespace whose processes may all be ended."""
    try:
        with open("/proc/1/cmdline", "rb") as cmdline:
            first = cmdline.read().split(b"\0")
    except OSError:
        return False
    return (namespace_of(1) is not None and namespace_of(1) == namespace_of() and
            any(part.endswith(b"process_holder.py") for part in first) and
            any(part in (b"--inside", b"--inside-runner") for part in first))


def held():
    """Whether this process runs in the namespace of a holder, marked as one test's."""
    return os.environ.get(HELD) is not None and os.environ.get(HELD) == namespace_of() and holder_namespace()


def sudo_without_password():
    try:
        return subprocess.run(["sudo", "-n", "--preserve-env", "true"], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def namespace_command(keep_sudo, runner):
    """The command that makes the namespace and runs this holder inside it as its first process."""
    unshare = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc"]
    inside = [sys.executable, os.path.abspath(__file__), "--inside-runner" if runner else "--inside", "--"]
    if os.geteuid() == 0:
        return unshare + inside
    if keep_sudo and sudo_without_password():
        # sudo resets PATH; the test's own environment comes along otherwise. A user may kill sudo, but not what sudo
        # runs as root: that ends with sudo, and the holder inside keeps ending with unshare as the user again.
        return (["sudo", "-n", "--preserve-env", "env", f"PATH={os.environ.get('PATH', '')}",
                 "setpriv", "--pdeathsig", "KILL"] + unshare +
                ["setpriv", f"--reuid={os.getuid()}", f"--regid={os.getgid()}", "--init-groups", "--pdeathsig",
                 "keep"] + inside)
    return unshare[:1] + ["--user", "--map-current-user"] + unshare[1:] + inside


def processes():
    """pid -> (parent pid, state, command line) of every process /proc shows."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        found[int(entry)] = (int(fields[1]), fields[0].decode(), command)
    return found


def living(found, spared):
    return {pid: info for pid, info in found.items() if pid not in spared and info[1] != "Z"}


def ancestry(found, pid):
    chain = set()
    while pid in found and pid not in chain:
        chain.add(pid)
        pid = found[pid][0]
    return chain


def end(pids, reap=lambda: None):
    """Ends the processes: TERM, then KILL to those that did not end within TERM_SECONDS."""
    for sig, wait in ((signal.SIGTERM, TERM_SECONDS), (signal.SIGKILL, TERM_SECONDS)):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            reap()
            pids = [pid for pid in pids if pid in living(processes(), set())]
            if not pids:
                return
            time.sleep(0.05)


def end_others():
    # Outside a test's own namespace the others would be every process of the machine, or of the other tests.
    if not held():
        print("process holder: --end-others outside a held test's namespace", file=sys.stderr)
        return 1
    found = processes()
    spared = ancestry(found, os.getpid()) | {1}
    end(list(living(found, spared)))
    return 0


def reap_all():
    """Reaps every child that has ended, the orphans the namespace's first process inherits among them."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def hold(command, mark):
    """As the namespace's first process: runs the command, reaps, and ends whatever it left, naming it."""
    if mark:
        os.environ[HELD] = namespace_of()
    else:
        os.environ.pop(HELD, None)
    # The first process of a namespace gets no signal it has no handler for: an interrupt at the terminal reaches the
    # test alone, which ends as it does, and the holder after it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    try:
        test = subprocess.Popen(command)
    except OSError as error:
        print(f"process holder: cannot run {command[0]}: {error}", file=sys.stderr)
        return 127
    status = None
    while status is None:
        try:
            pid, wait_status = os.waitpid(-1, 0)
        except ChildProcessError:
            break
        if pid == test.pid:
            status = os.waitstatus_to_exitcode(wait_status)
    test.returncode = status
    if status is None:
        status = 1
    elif status < 0:
        status = 128 - status

    if os.getpid() != 1 or not holder_namespace():
        print("process holder: /proc shows no namespace of its own; nothing is ended", file=sys.stderr)
        return status if status else 1
    deadline = time.monotonic() + GRACE_SECONDS
    left = living(processes(), {1})
    while left and time.monotonic() < deadline:
        time.sleep(0.05)
        reap_all()
        left = living(processes(), {1})
    if left:
        print("The test left these processes running; they are ended now:", file=sys.stderr)
        for pid, (_, _, command_line) in sorted(left.items()):
            print(f"  {pid}: {command_line}", file=sys.stderr)
        end(list(left), reap_all)
        # A test that failed keeps its own status; one that passed or was skipped fails.
        if status in (0, 77):
            status = 1
    return status


def main(arguments):
    if arguments[:1] == ["--end-others"]:
        return end_others()
    if arguments[:1] in (["--inside"], ["--inside-runner"]):
        return hold(arguments[2:], mark=arguments[0] == "--inside")
    options = set()
    while arguments and arguments[0] in ("--keep-sudo", "--runner"):
        options.add(arguments.pop(0))
    if arguments[:1] == ["--"]:
        arguments = arguments[1:]
    if not arguments or arguments[0].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    command = namespace_command("--keep-sudo" in options, "--runner" in options) + arguments
    try:
        os.execvp(command[0], command)
    except OSError as error:
        print(f"process holder: cannot make the test's namespace with {command[0]}: {error}", file=sys.stderr)
        return 127


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""The process holder, as the tests meet it: a command's status comes through; whatever it leaves running, a daemon
that left its parent among them, is named, ended and fails the run; nothing inside outlives the holder, also when the
holder is killed; inside, /proc shows only the test's own processes."""

import os
import select
import signal
import subprocess
import sys
import time
import unittest

HOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "process_holder.py")
# Long enough for a loaded machine to end a namespace; the checks wait only as long as it takes.
PATIENCE = 20


def held(script, *, pass_fds=(), options=()):
    """Runs a shell script held; its status and stderr. The script's "$1" is the write end of the pipe passed."""
    return subprocess.run([HOLDER, *options, "--", "sh", "-c", script, "sh", *map(str, pass_fds)],
                          pass_fds=pass_fds, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=PATIENCE)


def closed_within(fd, seconds):
    """Whether every writer of the pipe has closed it (all processes holding it ended) within the time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if ready and os.read(fd, 4096) == b"":
            return True
    return False


class StatusTest(unittest.TestCase):
    def test_the_commands_status_comes_through(self):
        for status in (0, 3, 77):
            with self.subTest(status=status):
                self.assertEqual(held(f"exit {status}").returncode, status)

    def test_a_command_killed_by_a_signal_fails(self):
        self.assertEqual(held("kill -KILL $$").returncode, 128 + signal.SIGKILL)


class LeftProcessesTest(unittest.TestCase):
    def leave(self, script_status):
        """Runs a command that leaves a daemon (a double fork into a session of its own) and ends with the status;
        the run's status and stderr, and whether the daemon is gone right after."""
        read_end, write_end = os.pipe()
        try:
            run = held(f'setsid sh -c "sleep 300 <&- >&- 2>&-" {write_end}>&{write_end} & sleep 0.2; '
                       f"exec {write_end}>&-; exit {script_status}", pass_fds=(write_end,))
            os.close(write_end)
            return run, closed_within(read_end, 1)
        finally:
            os.close(read_end)
            try:
                os.close(write_end)
            except OSError:
                pass

    def test_a_daemon_left_running_is_named_ended_and_fails_a_passing_or_skipped_test(self):
        for status in (0, 77):
            with self.subTest(status=status):
                run, gone = self.leave(status)
                self.assertIn("sleep 300", run.stderr)
                self.assertEqual(run.returncode, 1)
                self.assertTrue(gone, "the daemon outlived the holder")

    def test_a_failed_test_keeps_its_status(self):
        run, gone = self.leave(5)
        self.assertIn("sleep 300", run.stderr)
        self.assertEqual(run.returncode, 5)
        self.assertTrue(gone)

    def test_a_clean_test_names_nothing(self):
        run = held("sleep 0.1 & wait")
        self.assertEqual((run.returncode, run.stderr), (0, ""))


class NamespaceTest(unittest.TestCase):
    def test_proc_shows_only_the_tests_processes_under_the_holder(self):
        run = held("ps -e -o pid= -o args=")
        self.assertEqual(run.returncode, 0, run.stderr)
        processes = dict(line.split(maxsplit=1) for line in run.stdout.splitlines())
        self.assertIn("process_holder.py --inside", processes.get("1", ""))
        # The holder, the test's shell and ps itself: none of the machine's other processes.
        self.assertEqual(len(processes), 3, processes)

    def test_the_held_mark_is_the_namespace_itself(self):
        run = held('test "$KESTRILO_HELD_NAMESPACE" = "$(readlink /proc/$$/ns/pid)"')
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_a_runners_tests_are_not_marked_held_and_end_nothing_of_the_others(self):
        run = held(f'test -z "$KESTRILO_HELD_NAMESPACE" && sleep 300 & sleep 0.2; "{HOLDER}" --end-others; '
                   'echo "status $?"; kill %1', options=("--runner",))
        self.assertEqual(run.stdout.strip(), "status 1")
        self.assertIn("outside a held test", run.stderr)

    def test_end_others_ends_nothing_where_the_namespace_is_not_a_holders(self):
        # A namespace of plain unshare's, with the mark set by hand: its first process is no holder, and a sleep
        # beside the caller must live on. (Run there, not on the machine, should the guard ever fail.)
        user = [] if os.geteuid() == 0 else ["--user", "--map-current-user"]
        script = (f'sleep 300 & sleep 0.2; KESTRILO_HELD_NAMESPACE=$(readlink /proc/$$/ns/pid) "{HOLDER}" '
                  '--end-others; echo "status $?"; kill -0 $! && echo "sleep lives"; kill $!')
        run = subprocess.run(["unshare", *user, "--pid", "--fork", "--kill-child", "--mount-proc", "sh", "-c",
                              script], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=PATIENCE)
        self.assertEqual(run.stdout.split("\n")[:2], ["status 1", "sleep lives"], run.stderr)
        self.assertIn("outside a held test", run.stderr)

    def test_end_others_spares_the_caller_and_ends_the_rest(self):
        read_end, write_end = os.pipe()
        try:
            run = held(f'setsid sh -c "sleep 300 <&- >&- 2>&-" {write_end}>&{write_end} & '
                       f'exec {write_end}>&-; sleep 0.2; "{HOLDER}" --end-others && echo spared',
                       pass_fds=(write_end,))
            os.close(write_end)
            self.assertEqual((run.returncode, run.stdout.strip(), run.stderr), (0, "spared", ""))
            self.assertTrue(closed_within(read_end, 1))
        finally:
            os.close(read_end)


class HolderEndTest(unittest.TestCase):
    def start(self, script):
        read_end, write_end = os.pipe()
        # A process group of its own, as a terminal's foreground job has.
        holder = subprocess.Popen([HOLDER, "--", "sh", "-c", script, "sh", str(write_end)], pass_fds=(write_end,),
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                  start_new_session=True)
        os.close(write_end)
        self.addCleanup(os.close, read_end)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        return holder, read_end

    def test_nothing_outlives_a_killed_holder(self):
        holder, read_end = self.start('setsid sh -c "sleep 300" & sleep 300')
        time.sleep(0.5)
        self.assertIsNone(holder.poll(), "the held command ended by itself")
        holder.kill()
        holder.wait(PATIENCE)
        self.assertTrue(closed_within(read_end, PATIENCE), "a process of the holder's outlived it")

    def test_an_interrupt_at_the_terminal_ends_the_test_as_it_ends(self):
        holder, _ = self.start('trap "echo trapped; exit 0" INT; echo ready; while :; do sleep 0.1; done')
        self.assertEqual(holder.stdout.readline().strip(), "ready")
        os.killpg(holder.pid, signal.SIGINT)
        self.assertEqual(holder.stdout.readline().strip(), "trapped")
        self.assertEqual(holder.wait(PATIENCE), 0)

if __name__ == "__main__":
    unittest.main(verbosity=2)

"""Running the headless game once per level, skill and seed, and reading its run line."""
import os
import re
import shlex
import subprocess
import tempfile
from dataclasses import dataclass
from typing import Optional

CHAMPIONSHIP = 89
LAST_LEVEL = 88

# The line the game prints at the end of each whole loop; championship runs that got that
# far add the frames to their first car change.
RUN_LINE = re.compile(
    r"run 1: level (?P<level>\d+) (?P<result>success|crash) distance (?P<distance>\d+) "
    r"goal (?P<goal>\d+) frames (?P<frames>\d+)(?: first change (?P<first_change>\d+))?")

# What the game may print before giving up is read this far at most.
MAX_OUTPUT = 64 * 1024


def echoed(value, limit=60):
    """An outside value in one short line: control characters escaped, cut with "..."."""
    text = "".join(c if c.isprintable() else "\\x%02x" % ord(c) if ord(c) < 256 else "\\u%04x" % ord(c)
                   for c in str(value))
    return text if len(text) <= limit else text[:limit - 3] + "..."


def skill_text(skill):
    return "%g" % skill


@dataclass(frozen=True)
class Task:
    level: int
    skill: float
    seed: int
    goal_override: Optional[int] = None

    def command(self, game, data_dir):
        cmd = [game, "--headless", "--autoplay", "--runs", "1", "--level", str(self.level), "--seed", str(self.seed),
               "--bot-skill", skill_text(self.skill),
               # No video is ever ready: the run is the bot's one try, never carried on by a continue.
               "--ads", "none", "--mute", "--data-dir", data_dir]
        if self.goal_override is not None:
            cmd += ["--goal-override", str(self.goal_override)]
        return cmd


@dataclass
class Outcome:
    task: Task
    command: str                      # as a shell would take it, the scratch folder shown as DIR
    result: str                       # success, crash, or failed
    distance: Optional[int] = None
    goal: Optional[int] = None
    frames: Optional[int] = None
    first_change: Optional[int] = None
    fault: str = ""                   # why a failed run failed, one line


def parse_run_line(stdout, level):
    """The run's figures from the game's output, or an error text when it has none."""
    lines = [line for line in stdout.splitlines() if line.startswith("run ")]
    if len(lines) != 1:
        return None, "printed %d run lines, not 1" % len(lines)
    match = RUN_LINE.fullmatch(lines[0])
    if not match:
        return None, "printed an unreadable run line: " + echoed(lines[0])
    if int(match["level"]) != level:
        return None, "ran level %s, not %d" % (match["level"], level)
    figures = {k: (int(v) if v is not None and k != "result" else v) for k, v in match.groupdict().items()}
    return figures, ""


def run_one(task, game, time_limit, scratch_root=None):
    """Runs one task in a data folder of its own, removed afterwards."""
    with tempfile.TemporaryDirectory(prefix="quillmere-balance-", dir=scratch_root) as data_dir:
        cmd = task.command(game, data_dir)
        shown = shlex.join(cmd).replace(data_dir, "DIR")
        # The game must never touch the user's own folders, whatever it does with the options.
        env = dict(os.environ, XDG_DATA_HOME=data_dir, ALSOFT_DRIVERS="null")
        try:
            done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                  timeout=time_limit, env=env, check=False)
        except subprocess.TimeoutExpired:
            return Outcome(task, shown, "failed", fault="ran past the time limit of %g s" % time_limit)
        except OSError as e:
            return Outcome(task, shown, "failed", fault="could not start: " + echoed(e.strerror or e))
        stdout = done.stdout[:MAX_OUTPUT].decode("utf-8", "replace")
        if done.returncode != 0:
            said = [line for line in done.stderr[:MAX_OUTPUT].decode("utf-8", "replace").splitlines() if line.strip()]
            why = "exit status %d" % done.returncode if done.returncode > 0 else "killed by signal %d" % -done.returncode
            if said:
                why += ": " + echoed(said[-1])
            return Outcome(task, shown, "failed", fault=why)
        figures, error = parse_run_line(stdout, task.level)
        if error:
            return Outcome(task, shown, "failed", fault=error)
        return Outcome(task, shown, figures["result"], distance=figures["distance"], goal=figures["goal"],
                       frames=figures["frames"], first_change=figures["first_change"])

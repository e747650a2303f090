#!/usr/bin/python3
"""The balance report: the headless game's bot at several skills over the levels and the
championship, each run a process of its own, into balance.csv, summary.md and a chart."""
import argparse
import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from figures import cells, write_csv  # noqa: E402
from runs import CHAMPIONSHIP, Task, echoed, run_one  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
MAX_SEEDS = 10000
MAX_LIST = 1000  # characters of a --levels or --skills list


def parse_levels(text):
    """0-89, 5,89, 0-2,40: levels in order, each once."""
    if not text or len(text) > MAX_LIST:
        raise argparse.ArgumentTypeError("needs levels such as 0-89 or 5,89")
    levels = set()
    for part in text.split(","):
        lo, dash, hi = part.partition("-")
        try:
            a, b = int(lo), int(hi) if dash else int(lo)
        except ValueError:
            raise argparse.ArgumentTypeError("%s is not a level or a range of levels (0 to %d)" %
                                             (echoed(part), CHAMPIONSHIP)) from None
        if not (0 <= a <= b <= CHAMPIONSHIP) or not lo.isdigit() or (dash and not hi.isdigit()):
            raise argparse.ArgumentTypeError("%s is not a level or a range of levels (0 to %d)" %
                                             (echoed(part), CHAMPIONSHIP))
        levels.update(range(a, b + 1))
    return sorted(levels)


def parse_skills(text):
    if not text or len(text) > MAX_LIST:
        raise argparse.ArgumentTypeError("needs skills such as 1,0.9,0.8")
    skills = []
    for part in text.split(","):
        try:
            s = float(part)
        except ValueError:
            s = -1.0
        if not 0.0 <= s <= 1.0:  # NaN fails too
            raise argparse.ArgumentTypeError("%s is not a skill (0 to 1)" % echoed(part))
        if s not in skills:
            skills.append(s)
    return skills


def whole(lo, hi, noun):
    def parse(text):
        if not text.isdigit() or not lo <= int(text) <= hi:
            raise argparse.ArgumentTypeError("%s is not %s (%d to %d)" % (echoed(text), noun, lo, hi))
        return int(text)
    return parse


def positive_seconds(text):
    try:
        s = float(text)
    except ValueError:
        s = 0.0
    if not 0 < s <= 86400:
        raise argparse.ArgumentTypeError("%s is not a time limit in seconds (above 0, up to a day)" % echoed(text))
    return s


def goal_override(text):
    level, colon, distance = text.partition(":")
    if not colon or not level.isdigit() or not distance.isdigit() or not 0 <= int(level) < CHAMPIONSHIP or \
            not 1 <= int(distance) <= 2**31 - 1:
        raise argparse.ArgumentTypeError("%s is not LEVEL:DISTANCE (a level 0 to %d, a distance 1 to %d)" %
                                         (echoed(text), CHAMPIONSHIP - 1, 2**31 - 1))
    return int(level), int(distance)


def cores():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def parse_args(argv):
    p = argparse.ArgumentParser(prog="balance.sh", description=__doc__)
    p.add_argument("--levels", type=parse_levels, default=parse_levels("0-%d" % CHAMPIONSHIP),
                   help="levels to play, such as 0-2 or 5,89 (default 0-89; 89 is the championship)")
    p.add_argument("--skills", type=parse_skills, default=parse_skills("1,0.9,0.8,0.7,0.6"),
                   help="bot skills, 0 to 1 (default 1,0.9,0.8,0.7,0.6)")
    p.add_argument("--seeds", type=whole(1, MAX_SEEDS, "a seed count"), default=20,
                   help="runs per level and skill, seeded 1 to N (default 20)")
    p.add_argument("--jobs", type=whole(1, 1024, "a job count"), default=cores(),
                   help="games running at once (default: the cores this process may use, %(default)s)")
    p.add_argument("--out", default=os.path.join(TOP, "build", "balance"),
                   help="folder of the report (default build/balance)")
    p.add_argument("--time-limit", type=positive_seconds, default=300.0,
                   help="seconds a run may take before it is stopped and reported (default 300)")
    p.add_argument("--game", default=os.path.join(TOP, "build", "app", "quillmere"), help="the game's executable")
    # A test aid: that level's goal replaced, so that a test can make a level unwinnable.
    p.add_argument("--goal-override", type=goal_override, help=argparse.SUPPRESS)
    return p.parse_args(argv)


class Progress:
    """A bar on a terminal; elsewhere a plain line now and then."""

    def __init__(self, total):
        self.total, self.done, self.bar = total, 0, None
        self.started = self.last = time.monotonic()
        if sys.stderr.isatty():
            from tqdm import tqdm
            self.bar = tqdm(total=total, unit="run", file=sys.stderr)

    def step(self, outcome):
        self.done += 1
        if outcome.result == "failed":
            self._say("level %d, skill %g, seed %d failed: %s" % (outcome.task.level, outcome.task.skill,
                                                                   outcome.task.seed, outcome.fault))
        if self.bar:
            self.bar.update(1)
            return
        now = time.monotonic()
        if now - self.last >= 10 or self.done == self.total:
            self.last = now
            print("balance: %d of %d runs, %.0f s" % (self.done, self.total, now - self.started), file=sys.stderr,
                  flush=True)

    def _say(self, line):
        if self.bar:
            self.bar.write("balance: " + line, file=sys.stderr)
        else:
            print("balance: " + line, file=sys.stderr, flush=True)

    def close(self):
        if self.bar:
            self.bar.close()


def tasks_of(args):
    override = args.goal_override
    return [Task(level, skill, seed, override[1] if override and override[0] == level else None)
            for level in args.levels for skill in args.skills for seed in range(1, args.seeds + 1)]


def run_all(tasks, game, jobs, time_limit):
    """Every task's outcome, in the order of the tasks."""
    progress = Progress(len(tasks))
    outcomes = {}
    # The long runs first (the championship, then the long levels), so no straggler ends the report.
    order = sorted(tasks, key=lambda t: (t.level != CHAMPIONSHIP, -t.skill, -t.level))
    try:
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(run_one, t, game, time_limit): t for t in order}
            for future in as_completed(futures):
                outcome = future.result()
                outcomes[outcome.task] = outcome
                progress.step(outcome)
    finally:
        progress.close()
    return [outcomes[t] for t in tasks]


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if not (os.path.isfile(args.game) and os.access(args.game, os.X_OK)):
        print("balance: no game at %s; build it first (./balance.sh does)" % echoed(args.game), file=sys.stderr)
        return 1
    game = os.path.abspath(args.game)
    os.makedirs(args.out, exist_ok=True)
    tasks = tasks_of(args)
    started = time.monotonic()
    outcomes = run_all(tasks, game, args.jobs, args.time_limit)
    elapsed = time.monotonic() - started

    # The chart needs matplotlib, loaded only now that there are figures to draw.
    from chart import write_chart
    from summary import write_summary
    table = cells(outcomes)
    write_csv(os.path.join(args.out, "balance.csv"), outcomes)
    write_summary(os.path.join(args.out, "summary.md"), table, outcomes, args.levels, args.skills, args.seeds,
                  os.path.relpath(game, TOP) if game.startswith(TOP + os.sep) else game)
    write_chart(os.path.join(args.out, "balance.png"), os.path.join(args.out, "balance.svg"), table, args.levels,
                args.skills)
    failed = sum(o.result == "failed" for o in outcomes)
    print("balance: %d runs in %.1f s on %d jobs, %d failed; report in %s" % (
        len(outcomes), elapsed, args.jobs, failed, echoed(args.out)), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

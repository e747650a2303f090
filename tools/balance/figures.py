"""The report's figures: one CSV row per run, and per level and skill the shares and
percentiles the summary and the chart show."""
import csv
import io
import math
import struct
from dataclasses import dataclass, field
from typing import List, Optional

from runs import CHAMPIONSHIP, skill_text

FRAMES_PER_SECOND = 50            # the game's fixed step
CHAMPIONSHIP_CONTINUE_DISTANCE = 600
CSV_COLUMNS = ["level", "skill", "seed", "result", "distance", "goal", "goal_share", "continue_offer", "frames",
               "first_change_frames"]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def far_enough_for_continue(level, distance, goal):
    """Whether a crash came far enough for the continue offer, as the game judges it: 600 in
    the championship, else a fifth of the goal in single precision."""
    if level == CHAMPIONSHIP:
        return distance >= CHAMPIONSHIP_CONTINUE_DISTANCE
    return f32(f32(goal) * f32(0.2)) <= distance


def goal_share(outcome):
    if outcome.task.level == CHAMPIONSHIP or not outcome.goal:
        return None
    return outcome.distance / outcome.goal


def csv_row(outcome):
    t = outcome.task
    row = {"level": t.level, "skill": skill_text(t.skill), "seed": t.seed, "result": outcome.result}
    if outcome.result != "failed":
        share = goal_share(outcome)
        row.update(distance=outcome.distance, goal=outcome.goal, frames=outcome.frames,
                   goal_share="" if share is None else "%.4f" % share,
                   first_change_frames="" if outcome.first_change is None else outcome.first_change)
        if outcome.result == "crash":
            row["continue_offer"] = int(far_enough_for_continue(t.level, outcome.distance, outcome.goal))
    return row


def write_csv(path, outcomes):
    out = io.StringIO()
    writer = csv.DictWriter(out, fieldnames=CSV_COLUMNS, restval="", lineterminator="\n")
    writer.writeheader()
    for o in outcomes:
        writer.writerow(csv_row(o))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(out.getvalue())


def percentile(values, p):
    """Linear between the two nearest ranks (numpy's default); None for no values."""
    if not values:
        return None
    s = sorted(values)
    k = (len(s) - 1) * p / 100.0
    lo, hi = math.floor(k), math.ceil(k)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def share(count, total):
    return count / total if total else None


@dataclass
class Cell:
    """The figures of one level at one skill, over its runs that ended."""
    level: int
    skill: float
    runs: int = 0                     # ended runs: successes and crashes
    failed: int = 0                   # runs that did not end (time limit, exit status, no run line)
    successes: int = 0
    crashes: int = 0
    continue_offers: int = 0          # crashes far enough for the offer
    goal: Optional[int] = None
    shares: List[float] = field(default_factory=list)
    distances: List[int] = field(default_factory=list)
    frames: List[int] = field(default_factory=list)
    first_changes: List[int] = field(default_factory=list)

    @property
    def success_rate(self):
        return share(self.successes, self.runs)

    @property
    def continue_rate(self):
        return share(self.continue_offers, self.crashes)

    @property
    def first_change_rate(self):
        return share(len(self.first_changes), self.runs)

    def share_at(self, p):
        return percentile(self.shares, p)

    def distance_at(self, p):
        return percentile(self.distances, p)

    def median_frames(self):
        return percentile(self.frames, 50)


def cells(outcomes):
    """Cells keyed by (level, skill), in the order the outcomes come."""
    table = {}
    for o in outcomes:
        t = o.task
        c = table.setdefault((t.level, t.skill), Cell(t.level, t.skill))
        if o.result == "failed":
            c.failed += 1
            continue
        c.runs += 1
        c.goal = o.goal
        c.distances.append(o.distance)
        c.frames.append(o.frames)
        if o.result == "success":
            c.successes += 1
        else:
            c.crashes += 1
            c.continue_offers += far_enough_for_continue(t.level, o.distance, o.goal)
        s = goal_share(o)
        if s is not None:
            c.shares.append(s)
        if o.first_change is not None:
            c.first_changes.append(o.first_change)
    return table


def _log_choose(n, k):
    return math.lgamma(n + 1) - math.lgamma(k + 1) - math.lgamma(n - k + 1)


def fisher_less(a_successes, a_runs, b_successes, b_runs):
    """One-sided Fisher exact test: the chance of a share this far below the other's or
    further, were both levels equally hard."""
    total = a_successes + b_successes
    lo = max(0, total - b_runs)
    p = 0.0
    for k in range(lo, a_successes + 1):
        p += math.exp(_log_choose(a_runs, k) + _log_choose(b_runs, total - k) -
                      _log_choose(a_runs + b_runs, total))
    return min(1.0, p)


def rank_less(a, b):
    """One-sided Mann-Whitney test: the chance of values of a this far below b's or further,
    were both drawn alike (normal approximation with ties, fine from about ten each)."""
    n1, n2 = len(a), len(b)
    u = sum((x < y) + 0.5 * (x == y) for x in a for y in b)
    counts = {}
    for v in list(a) + list(b):
        counts[v] = counts.get(v, 0) + 1
    n = n1 + n2
    ties = sum(t ** 3 - t for t in counts.values())
    variance = n1 * n2 / 12.0 * ((n + 1) - ties / (n * (n - 1)))
    if variance <= 0:
        return 1.0
    z = (u - n1 * n2 / 2.0 - 0.5) / math.sqrt(variance)
    return 0.5 * math.erfc(z / math.sqrt(2))


# A level is clearly harder than the next one when the difference is beyond chance at this
# level of significance and large enough to matter: its success share lower by this much,
# or, where its success share is no higher, its median share of the goal lower by this much.
CLEAR_SIGNIFICANCE = 0.01
CLEAR_DROP = 0.2
CLEAR_SHARE_DROP = 0.1


def curve_breaks(table, levels, skills):
    """(skill, level, next level, why) where a level is clearly harder than the one after
    it. Only neighbours both in the report are compared; the championship has no goal."""
    breaks = []
    chosen = set(levels)
    for skill in skills:
        for level in levels:
            following = level + 1
            if following >= CHAMPIONSHIP or following not in chosen:
                continue
            a, b = table.get((level, skill)), table.get((following, skill))
            if not a or not b or not a.runs or not b.runs:
                continue
            if b.success_rate - a.success_rate >= CLEAR_DROP and \
                    fisher_less(a.successes, a.runs, b.successes, b.runs) < CLEAR_SIGNIFICANCE:
                breaks.append((skill, level, following, "won %s against %s" % (
                    percent(a.success_rate), percent(b.success_rate))))
            elif a.success_rate <= b.success_rate and b.share_at(50) - a.share_at(50) >= CLEAR_SHARE_DROP and \
                    rank_less(a.shares, b.shares) < CLEAR_SIGNIFICANCE:
                breaks.append((skill, level, following, "won %s against %s, median %s of the goal against %s" % (
                    percent(a.success_rate), percent(b.success_rate), percent(a.share_at(50)),
                    percent(b.share_at(50)))))
    return breaks


def content_faults(table, levels):
    """Levels the best bot (skill 1) fails at least once: (level, failures, runs)."""
    faults = []
    for level in levels:
        c = table.get((level, 1.0))
        if level != CHAMPIONSHIP and c and c.crashes:
            faults.append((level, c.crashes, c.runs))
    return faults


def percent(x):
    return "-" if x is None else "%.0f %%" % (100 * x)


def number(x, digits=0):
    return "-" if x is None else "%.*f" % (digits, x)

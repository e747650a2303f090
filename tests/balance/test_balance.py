"""The balance report as a designer runs it: real games, real files."""
import csv
import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(TOP, "tools", "balance", "balance.py")
sys.path.insert(0, os.path.dirname(TOOL))

from figures import Cell, curve_breaks, far_enough_for_continue, percentile  # noqa: E402

GAME = os.path.abspath(os.environ.get("QUILLMERE_GAME", os.path.join(TOP, "build", "app", "quillmere")))
COLUMNS = ["level", "skill", "seed", "result", "distance", "goal", "goal_share", "continue_offer", "frames",
           "first_change_frames"]


def report(out, *options, env=None):
    """Runs the tool into `out`; its exit status and what it said."""
    done = subprocess.run([sys.executable, TOOL, "--game", GAME, "--out", out, *options], capture_output=True,
                          text=True, env=env, timeout=300)
    return done.returncode, done.stderr


def rows(out):
    with open(os.path.join(out, "balance.csv"), newline="") as f:
        return list(csv.reader(f))


def read(out, name):
    with open(os.path.join(out, name), "rb") as f:
        return f.read()


def game_run_line(level, skill, seed):
    """The game's own line for one run, as a player of the headless game starts it."""
    with tempfile.TemporaryDirectory() as data:
        done = subprocess.run([GAME, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
                               "--bot-skill", skill, "--ads", "none", "--data-dir", data],
                              capture_output=True, text=True, check=True, timeout=120)
    return done.stdout.strip().split(" ")


class SmallReport(unittest.TestCase):
    """Three levels (two of them the ends of the ladder and the championship), two skills, two seeds."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = [os.path.join(cls.tmp.name, name) for name in ("a", "b")]
        cls.options = ["--levels", "0,88-89", "--skills", "1,0.7", "--seeds", "2"]
        # Twice, with the runs spread differently over the cores.
        cls.status = [report(cls.out[0], *cls.options, "--jobs", "1"), report(cls.out[1], *cls.options, "--jobs", "3")]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_report_ends_well(self):
        for status, said in self.status:
            self.assertEqual(status, 0, said)

    def test_rows_are_the_games_own_run_lines(self):
        table = rows(self.out[0])
        self.assertEqual(table[0], COLUMNS)
        body = [dict(zip(COLUMNS, r)) for r in table[1:]]
        self.assertEqual([(r["level"], r["skill"], r["seed"]) for r in body],
                         [(str(level), skill, str(seed)) for level in (0, 88, 89) for skill in ("1", "0.7")
                          for seed in (1, 2)])
        for r in body:
            with self.subTest(level=r["level"], skill=r["skill"], seed=r["seed"]):
                line = game_run_line(r["level"], r["skill"], r["seed"])
                # run 1: level L RESULT distance D goal G frames F [first change C]
                self.assertEqual(line[2:4], ["level", r["level"]])
                self.assertEqual(r["result"], line[4])
                distance, goal = int(line[6]), int(line[8])
                self.assertEqual((r["distance"], r["goal"], r["frames"]), (line[6], line[8], line[10]))
                self.assertEqual(r["first_change_frames"], line[13] if len(line) > 11 else "")
                if r["level"] == "89":
                    self.assertEqual(r["goal_share"], "")
                else:
                    self.assertAlmostEqual(float(r["goal_share"]), distance / goal, places=4)
                if r["result"] == "crash":
                    far = distance >= (600 if r["level"] == "89" else goal / 5)
                    self.assertEqual(r["continue_offer"], "1" if far else "0")
                else:
                    self.assertEqual(r["continue_offer"], "")
        # The skill-1 championship runs get past the first car change, the weaker ones do not.
        changes = {(r["skill"], r["first_change_frames"] != "") for r in body if r["level"] == "89"}
        self.assertEqual(changes, {("1", True), ("0.7", False)})

    def test_the_same_options_give_the_same_csv(self):
        self.assertEqual(read(self.out[0], "balance.csv"), read(self.out[1], "balance.csv"))

    def test_the_charts_are_written(self):
        png, svg = read(self.out[0], "balance.png"), read(self.out[0], "balance.svg")
        self.assertTrue(png.startswith(b"\x89PNG\r\n\x1a\n") and len(png) > 10000, len(png))
        self.assertIn(b"<svg", svg[:2000])
        for title in (b"level", b"skill 0.7", b"Championship"):
            self.assertIn(title, svg)

    def test_the_summary_has_a_table_per_skill_and_the_championship(self):
        summary = read(self.out[0], "summary.md").decode()
        for heading in ("## Skill 1\n", "## Skill 0.7\n", "## The championship\n", "## Levels that break the curve"):
            self.assertIn(heading, summary)
        self.assertIn("Content faults, levels the skill-1 bot fails: none.", summary)
        self.assertIn("| 0 | 1200 | 100 % | 100 % / 100 % / 100 % |", summary)


class Faults(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_level_the_best_bot_cannot_finish_is_a_content_fault(self):
        # Level 88's goal beyond any run: the bot drives it until it crashes.
        status, said = report(self.out, "--levels", "87-88", "--skills", "1", "--seeds", "2",
                              "--goal-override", "88:2147483647")
        self.assertEqual(status, 0, said)
        summary = read(self.out, "summary.md").decode()
        faults = summary.split("Content faults, levels the skill-1 bot fails:")[1].split("\n\n")[0]
        self.assertEqual(faults.strip(), "- level 88: crashed in 2 of 2 runs")

    def test_failed_runs_are_listed_with_their_command_lines(self):
        cases = [
            ("time limit", ["--levels", "89", "--skills", "1", "--seeds", "1", "--time-limit", "0.05"], None,
             "ran past the time limit of 0.05 s"),
            # A game that cannot find its content stops with a line of its own.
            ("exit status", ["--levels", "3", "--skills", "1", "--seeds", "1"],
             dict(os.environ, QUILLMERE_CONTENT_DIR=self.out), "exit status 1: quillmere: QUILLMERE_CONTENT_DIR="),
        ]
        for name, options, env, fault in cases:
            with self.subTest(name):
                status, said = report(self.out, *options, env=env)
                self.assertEqual(status, 1, said)
                summary = read(self.out, "summary.md").decode()
                self.assertIn("## Runs that failed", summary)
                self.assertIn(fault, summary)
                self.assertIn(fault, said)
                level = options[1]
                self.assertIn("`%s --headless --autoplay --runs 1 --level %s --seed 1 --bot-skill 1 --ads none "
                              "--mute --data-dir DIR`" % (GAME, level), summary)
                self.assertEqual(rows(self.out)[1][:4], [level, "1", "1", "failed"])

    def test_bad_command_lines_stop_with_one_line(self):
        cases = [
            (["--levels", "0-90"], "0-90 is not a level"),
            (["--levels", "5-3"], "5-3 is not a level"),
            (["--levels", "x\n1"], "x\\x0a1 is not a level"),
            (["--skills", "1.5"], "1.5 is not a skill"),
            (["--skills", "nan"], "nan is not a skill"),
            (["--seeds", "0"], "0 is not a seed count"),
            (["--goal-override", "89:5"], "89:5 is not LEVEL:DISTANCE"),
        ]
        for options, message in cases:
            with self.subTest(options):
                status, said = report(self.out, *options)
                self.assertEqual(status, 2)
                self.assertIn(message, said)
                self.assertFalse(os.path.exists(os.path.join(self.out, "balance.csv")))


def cell(level, skill, won, shares):
    c = Cell(level, skill, runs=len(shares), successes=won, crashes=len(shares) - won, goal=1000)
    c.shares = shares
    return c


class Curve(unittest.TestCase):
    def test_breaks_are_clear_drops_between_neighbours(self):
        crashed = [0.2 + 0.01 * i for i in range(20)]
        further = [s + 0.3 for s in crashed]
        cases = [
            ("won far less than the next", [cell(4, 1.0, 8, [1.0] * 20), cell(5, 1.0, 18, [1.0] * 20)], [(4, 5)]),
            ("within chance", [cell(4, 1.0, 12, [1.0] * 20), cell(5, 1.0, 16, [1.0] * 20)], []),
            ("easier than the next", [cell(4, 1.0, 18, [1.0] * 20), cell(5, 1.0, 8, [1.0] * 20)], []),
            ("never won, far less of the goal", [cell(4, 1.0, 0, crashed), cell(5, 1.0, 0, further)], [(4, 5)]),
            ("never won, alike", [cell(4, 1.0, 0, crashed), cell(5, 1.0, 0, crashed)], []),
            ("not neighbours", [cell(4, 1.0, 0, [1.0] * 20), cell(6, 1.0, 20, [1.0] * 20)], []),
        ]
        for name, cells_, want in cases:
            with self.subTest(name):
                table = {(c.level, c.skill): c for c in cells_}
                levels = sorted(c.level for c in cells_)
                self.assertEqual([(b[1], b[2]) for b in curve_breaks(table, levels, [1.0])], want)

    def test_the_continue_offer_starts_at_a_fifth_of_the_goal_or_600(self):
        cases = [(0, 300, 1500, True), (0, 299, 1500, False), (5, 340, 1700, True), (3, 319, 1600, False),
                 (89, 600, 2147483647, True), (89, 599, 2147483647, False)]
        for level, distance, goal, far in cases:
            self.assertEqual(far_enough_for_continue(level, distance, goal), far, (level, distance, goal))

    def test_percentiles_lie_between_ranks(self):
        self.assertEqual(percentile([3, 1, 2, 4], 50), 2.5)
        self.assertAlmostEqual(percentile(list(range(11)), 10), 1.0)
        self.assertEqual(percentile([7], 90), 7)
        self.assertIsNone(percentile([], 50))


if __name__ == "__main__":
    unittest.main()

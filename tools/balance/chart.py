"""balance.png and balance.svg: success by level, one line per skill, with the championship
beside it; below, the median share of the goal reached and the championship's distance."""
import matplotlib

matplotlib.use("Agg")  # files only, never a window
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import PercentFormatter  # noqa: E402

from figures import CHAMPIONSHIP  # noqa: E402
from runs import skill_text  # noqa: E402


def _series(table, levels, skill, value):
    xs, ys = [], []
    for level in levels:
        c = table.get((level, skill))
        y = value(c) if c and c.runs else None
        if y is not None:
            xs.append(level)
            ys.append(y)
    return xs, ys


def write_chart(png_path, svg_path, table, levels, skills):
    level_list = [level for level in levels if level != CHAMPIONSHIP]
    champion = CHAMPIONSHIP in levels
    fig, axes = plt.subplots(2, 2, figsize=(13, 8), sharex="col", gridspec_kw={"width_ratios": [6, 1]},
                             constrained_layout=True)
    (won, champ_change), (reached, champ_distance) = axes
    colours = plt.get_cmap("viridis")
    for i, skill in enumerate(skills):
        colour = colours(i / max(1, len(skills) - 1) * 0.9)
        label = "skill %s" % skill_text(skill)
        xs, ys = _series(table, level_list, skill, lambda c: c.success_rate)
        won.plot(xs, ys, marker=".", color=colour, label=label)
        xs, ys = _series(table, level_list, skill, lambda c: c.share_at(50))
        reached.plot(xs, ys, marker=".", color=colour, label=label)
        c = table.get((CHAMPIONSHIP, skill))
        if champion and c and c.runs:
            champ_change.bar(i, c.first_change_rate, color=colour)
            mid, lo, hi = c.distance_at(50), c.distance_at(10), c.distance_at(90)
            champ_distance.errorbar(i, mid, yerr=[[mid - lo], [hi - mid]], fmt="o", color=colour, capsize=4)

    won.set_title("Runs that reach the goal, by level")
    won.set_ylabel("runs won")
    reached.set_title("How far the runs get: median share of the goal")
    reached.set_ylabel("share of the goal (median)")
    reached.set_xlabel("level")
    for ax in (won, reached):
        ax.set_ylim(-0.03, 1.03)
        ax.yaxis.set_major_formatter(PercentFormatter(1.0))
        ax.grid(True, alpha=0.3)
        if level_list:
            ax.set_xlim(min(level_list) - 0.5, max(level_list) + 0.5)
    won.legend(loc="center left", ncols=len(skills), fontsize="small")  # the empty middle, not over the lines

    champ_change.set_title("Championship")
    champ_change.set_ylabel("runs reaching the first car change")
    champ_change.set_ylim(0, 1.03)
    champ_change.yaxis.set_major_formatter(PercentFormatter(1.0))
    champ_distance.set_ylabel("distance: median, 10th to 90th percentile")
    champ_distance.set_yscale("log")
    champ_distance.set_xlabel("skill")
    for ax in (champ_change, champ_distance):
        ax.set_xticks(range(len(skills)), [skill_text(s) for s in skills])
        ax.set_xlim(-0.6, len(skills) - 0.4)
        ax.grid(True, axis="y", alpha=0.3)
    if not champion:
        for ax in (champ_change, champ_distance):
            ax.text(0.5, 0.5, "not in\nthis report", ha="center", va="center", transform=ax.transAxes)

    # No date or random ids in the files: the same report draws the same bytes.
    fig.savefig(png_path, dpi=100, metadata={"Software": None})
    plt.rcParams["svg.hashsalt"] = "quillmere-balance"
    fig.savefig(svg_path, metadata={"Date": None})
    plt.close(fig)

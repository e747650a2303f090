"""summary.md: what breaks the curve first, then the runs that failed, then a table per skill."""
from figures import (CHAMPIONSHIP, FRAMES_PER_SECOND, content_faults, curve_breaks, number, percent, percentile)
from runs import echoed, skill_text


def _span(levels):
    """0-88,89 style: runs of consecutive levels."""
    parts, start = [], None
    for i, level in enumerate(levels):
        if start is None:
            start = level
        if i + 1 == len(levels) or levels[i + 1] != level + 1:
            parts.append(str(start) if start == level else "%d-%d" % (start, level))
            start = None
    return ",".join(parts)


def _seconds(frames):
    return None if frames is None else frames / FRAMES_PER_SECOND


def _table(heading, columns, rows):
    """A table under its heading: rows of (first cell, the other cells or None for dashes)."""
    out = ["## " + heading, "", "| " + " | ".join(columns) + " |",
           "|" + "|".join("---" if "/" in c else "---:" for c in columns) + "|"]
    for first, cells in rows:
        out.append("| " + " | ".join([first] + (cells or ["-"] * (len(columns) - 1))) + " |")
    return out + [""]


def _level_row(c):
    if not c or not c.runs:
        return None
    return [str(c.goal), percent(c.success_rate),
            " / ".join(percent(c.share_at(p)) for p in (10, 50, 90)), percent(c.continue_rate),
            number(c.median_frames())]


def _championship_row(c):
    if not c or not c.runs:
        return None
    change = percentile(c.first_changes, 50)
    return [" / ".join(number(c.distance_at(p)) for p in (10, 50, 90)), percent(c.first_change_rate),
            "-" if change is None else "%.0f frames (%.1f s)" % (change, _seconds(change)),
            percent(c.continue_rate), number(c.median_frames())]


def write_summary(path, table, outcomes, levels, skills, seeds, game):
    lines = ["# Balance report", ""]
    failed = [o for o in outcomes if o.result == "failed"]
    lines.append("Levels %s (%d = the championship), skills %s, %s: %d runs of `%s`, %d of them failed." % (
        _span(levels), CHAMPIONSHIP, ", ".join(skill_text(s) for s in skills),
        "seed 1" if seeds == 1 else "seeds 1-%d" % seeds, len(outcomes), echoed(game), len(failed)))
    lines.append("Each run is the bot's one try at a level from a fresh start, no continue taken.")
    lines.append("")

    lines += ["## Levels that break the curve", ""]
    faults = content_faults(table, levels)
    lines.append("Content faults, levels the skill-1 bot fails:" if faults else
                 "Content faults, levels the skill-1 bot fails: none.")
    for level, crashes, runs in faults:
        lines.append("- level %d: crashed in %d of %d runs" % (level, crashes, runs))
    lines.append("")
    breaks = curve_breaks(table, levels, skills)
    lines.append("Levels clearly harder than the level after them:" if breaks else
                 "Levels clearly harder than the level after them: none.")
    for skill, level, following, why in breaks:
        lines.append("- skill %s: level %d before %d, %s" % (skill_text(skill), level, following, why))
    lines.append("")

    if failed:
        lines += ["## Runs that failed", "", "Each with its command line (DIR: an empty folder of your own).", ""]
        for o in failed:
            lines.append("- level %d, skill %s, seed %d: %s  \n  `%s`" % (
                o.task.level, skill_text(o.task.skill), o.task.seed, o.fault, o.command))
        lines.append("")

    level_list = [level for level in levels if level != CHAMPIONSHIP]
    for skill in skills if level_list else []:
        lines += _table("Skill %s" % skill_text(skill),
                        ["level", "goal", "won", "share of the goal p10 / median / p90",
                         "crashes far enough for the continue", "frames (median)"],
                        [(str(level), _level_row(table.get((level, skill)))) for level in level_list])
    if CHAMPIONSHIP in levels:
        lines += _table("The championship",
                        ["skill", "distance p10 / median / p90", "reached the first car change",
                         "its time (median)", "crashes past 600", "frames (median)"],
                        [(skill_text(skill), _championship_row(table.get((CHAMPIONSHIP, skill))))
                         for skill in skills])

    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))

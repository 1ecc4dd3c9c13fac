#!/usr/bin/env python3
"""Measures and summarises bot-played matches for balancing.

    tools/balance_report.py --run BINARY OUT [--jobs 6] [--matches 200] [--seeds 1,2,3,4,5] [--only skill,style]
        plays the whole measure with BINARY into the folder OUT (one event log per run):
          skill-S      --scene Game, the bot's own mix, skills 0.2 / 0.5 / 0.8 / 1.0
          style-X      --scene Game, skill 0.8, --bot-style lofted / grounded / lofted-pull / defensive
          power-0.75   --scene Game, skill 0.8, --bot-style lofted, swipes at 75 % of full power
          pw-KIND-S    --scene Game, skills 0.5 and 0.8, each strength, accuracy and timing boost
          menus-S      through the menus (the win history counts), skills 0.5 / 0.8 / 1.0,
                       150 matches a seed
        every run on the same seeds; a run the binary refuses (a flag it does not have) is left out;
        --only plays just the runs whose folder names start so.
    tools/balance_report.py OUT                    the whole table of one measure
    tools/balance_report.py --compare BEFORE AFTER both measures side by side

    tools/balance_report.py EVENTS.jsonl [...]     the details of single event logs
    tools/balance_report.py --compare A.jsonl B.jsonl

The whole table: per ball (dot = a ball with no run that is not a wicket; singles; twos and threes;
fours; sixes; wickets), the run rate, balls per wicket, the kinds of wicket; the results of every
contact by shot type and timing class; the PERFECT full-power lofted shots by direction; PERFECT
lofted shots by swipe power; the timing classes with a timing boost; the win rates of the fixed
styles, of every boost and through the menus.
"""
import collections
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# A swipe of 0.4 of the 540-pixel screen is full power.
FULL_POWER_LENGTH = 0.4 * 540
TIMING_ORDER = ["EARLY", "JUST_EARLY", "PERFECT", "JUST_LATE", "LATE"]
SKILLS = ["0.2", "0.5", "0.8", "1.0"]
STYLES = ["mixed", "lofted", "grounded", "lofted-pull", "defensive"]
BOOSTS = [f"{g}_{k}" for k in ("STRENGTH", "ACCURACY", "TIMING") for g in ("GOLD", "SILVER", "IRON")]
PW_SKILLS = ["0.5", "0.8"]
MENU_SKILLS = ["0.5", "0.8", "1.0"]
MENU_MATCHES = 150


def quantile(values, q):
    return values[min(len(values) - 1, int(q * len(values)))]


def outcome(e, touched):
    """The kind of one ball result: a way out, "dot", or the runs booked."""
    if e["outState"] != "NOT_OUT":
        return e["outState"]
    runs = max(e["score"], 0) + e.get("addedRun", 0)
    if runs == 0:
        return "0" if touched else "dot"
    return str(runs)


class Tally:
    def __init__(self, paths):
        self.paths = paths if isinstance(paths, list) else [paths]
        self.path = ", ".join(self.paths)
        self.wins = self.matches = 0
        self.balls = self.runs = 0
        self.kinds = collections.Counter()
        self.timings = collections.Counter()
        self.by_timing = collections.defaultdict(collections.Counter)
        self.by_type = collections.defaultdict(collections.Counter)
        self.by_shot = collections.defaultdict(collections.Counter)  # full-power PERFECT, by shot
        self.by_power = collections.defaultdict(collections.Counter)  # PERFECT lofted, by power band
        self.leads = []
        self.first_wins = self.first_matches = 0  # the first match of every log
        for p in self.paths:
            self.read(p)

    def read(self, path):
        shot_type = anim = timing = bat_line_at = shot_at = None
        power = 0.0
        first = True
        with open(path) as f:
            for line in f:
                e = json.loads(line)
                kind = e.get("event")
                if kind == "delivery":
                    shot_type = anim = timing = bat_line_at = shot_at = None
                    power = 0.0
                elif kind == "bot_swipe":
                    bat_line_at = e.get("batLineAt")
                elif kind == "shot":
                    shot_type, shot_at = e["shotType"], e["t"]
                    anim = e.get("animId")
                    power = min(1.0, e.get("length", 0) / FULL_POWER_LENGTH)
                elif kind == "contact":
                    timing = e["timing"]
                    self.timings[timing] += 1
                    if timing == "PERFECT" and shot_at is not None and bat_line_at is not None:
                        self.leads.append(bat_line_at - shot_at)
                elif kind == "ball_result":
                    result = outcome(e, timing is not None)
                    self.kinds[result] += 1
                    self.balls += 1
                    self.runs += max(e["score"], 0) + e.get("addedRun", 0)
                    if timing:
                        self.by_timing[timing][result] += 1
                        self.by_type[(shot_type, timing)][result] += 1
                        if timing == "PERFECT" and anim:
                            if power >= 1 - 1e-3:
                                self.by_shot[anim][result] += 1
                            if shot_type == "LOFTED":
                                self.by_power[power_band(power)][result] += 1
                    timing = None  # one result per contact
                elif kind == "match_end":
                    self.matches += 1
                    self.wins += 1 if e["isUserWin"] else 0
                    if first:
                        self.first_matches += 1
                        self.first_wins += 1 if e["isUserWin"] else 0
                        first = False

    def per_ball(self, keys):
        return sum(self.kinds[k] for k in keys) / self.balls if self.balls else 0.0


def power_band(p):
    if p >= 1 - 1e-3:
        return "full"
    if p >= 0.7:
        return "70-99%"
    if p >= 0.5:
        return "50-69%"
    return "under 50%"


WICKETS = ["CAUGHT", "BOWLED", "RUNOUT"]


def share(counter, keys):
    n = sum(counter.values())
    return sum(counter[k] for k in keys) / n if n else 0.0


# ---- single event logs -------------------------------------------------------------------------

def report_file(t):
    print(f"{t.path}: won {t.wins} of {t.matches}")
    print("  results:", dict(sorted(t.kinds.items())))
    print("  timing:", dict(sorted(t.timings.items())))
    if t.leads:
        t.leads.sort()
        print(f"  PERFECT shots played {quantile(t.leads, 0.5):.3f} s before the bat line "
              f"(10% {quantile(t.leads, 0.1):.3f}, 90% {quantile(t.leads, 0.9):.3f}, {len(t.leads)} shots)")
    print("  by timing class:")
    for k in TIMING_ORDER:
        if k in t.by_timing:
            print(f"    {k:10s} {contact_line(t.by_timing[k])}")
    print("  by shot type and timing class:")
    for key in sorted(t.by_type, key=lambda k: (str(k[0]), TIMING_ORDER.index(k[1]) if k[1] in TIMING_ORDER else 9)):
        print(f"    {str(key[0]):9s} {key[1]:10s} {contact_line(t.by_type[key])}")
    print("  full-power PERFECT by shot (direction):")
    for anim in sorted(t.by_shot):
        print(f"    {anim:24s} {contact_line(t.by_shot[anim])}")


def compare_files(a, b):
    rows = [("won", f"{a.wins}/{a.matches}", f"{b.wins}/{b.matches}")]
    for k in TIMING_ORDER:
        rows.append((f"all {k}", contact_line(a.by_timing[k]), contact_line(b.by_timing[k])))
    for st in ["LOFTED", "GROUNDED", "DEFENSIVE"]:
        for k in TIMING_ORDER:
            rows.append((f"{st} {k}", contact_line(a.by_type[(st, k)]), contact_line(b.by_type[(st, k)])))
    for anim in sorted(set(a.by_shot) | set(b.by_shot)):
        rows.append((f"full-power PERFECT {anim}", contact_line(a.by_shot[anim]), contact_line(b.by_shot[anim])))
    print(f"| | {a.path} | {b.path} |")
    print("|---|---|---|")
    for r in rows:
        print(f"| {r[0]} | {r[1]} | {r[2]} |")


# ---- the whole measure -------------------------------------------------------------------------

def stock_preferences(path):
    values = {f"PW_Count_{k}": {"i": 1000000} for k in range(11)}
    with open(path, "w") as f:
        json.dump({"values": values}, f)


def runs_of_measure(out, matches, seeds):
    """(folder name, extra flags, data prepared with a stock of power-ups, matches) of every run."""
    game = ["--scene", "Game"]
    runs = [(f"skill-{s}", game + ["--skill", s], False, matches) for s in SKILLS]
    runs += [(f"style-{x}", game + ["--skill", "0.8", "--bot-style", x], False, matches) for x in STYLES[1:]]
    runs.append(("power-0.75", game + ["--skill", "0.8", "--bot-style", "lofted", "--bot-power", "0.75"], False, matches))
    runs += [(f"pw-{k}-{s}", game + ["--skill", s, "--powerups", k], True, matches) for k in BOOSTS for s in PW_SKILLS]
    runs += [(f"menus-{s}", ["--skill", s], False, MENU_MATCHES) for s in MENU_SKILLS]
    return [(name, flags, stock, n, seed) for name, flags, stock, n in runs for seed in seeds]


def play(binary, out, run):
    name, flags, stock, matches, seed = run
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    data = os.path.join(folder, f"data-{seed}")
    os.makedirs(data, exist_ok=True)
    for f in os.listdir(data):
        os.remove(os.path.join(data, f))
    if stock:
        stock_preferences(os.path.join(data, "preferences.json"))
    events = os.path.join(folder, f"seed-{seed}.jsonl")
    cmd = [binary, "--headless", "--autoplay", "--matches", str(matches), "--seed", str(seed),
           "--data-dir", data, "--events", events] + flags
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        if os.path.exists(events):
            os.remove(events)
        return f"{name} seed {seed}: exit {done.returncode} {done.stderr.strip().splitlines()[-1:]}"
    return None


def run_measure(binary, out, jobs, matches, seeds, only=None):
    runs = runs_of_measure(out, matches, seeds)
    if only:
        runs = [r for r in runs if any(r[0].startswith(p) for p in only)]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for problem in pool.map(lambda r: play(binary, out, r), runs):
            if problem:
                print("left out:", problem, file=sys.stderr)


def group(out, name):
    folder = os.path.join(out, name)
    if not os.path.isdir(folder):
        return None
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".jsonl"))
    return Tally(files) if files else None


def pct(x):
    return f"{100 * x:.1f}%"


def win(t):
    return f"{100 * t.wins / t.matches:.1f}" if t and t.matches else "-"


def measure_table(out):
    """Ordered rows (section, label, {column: text}) of one measure."""
    rows = []
    skills = {s: group(out, f"skill-{s}") for s in SKILLS}

    def add(section, label, f):
        rows.append((section, label, {s: (f(t) if t and t.balls else "-") for s, t in skills.items()}))

    sec = "per ball, --scene Game, the bot's own mix (columns: skill)"
    add(sec, "matches won", lambda t: f"{win(t)}% of {t.matches}")
    add(sec, "wicket", lambda t: pct(t.per_ball(WICKETS)))
    add(sec, "balls per wicket", lambda t: f"{t.balls / max(1, sum(t.kinds[k] for k in WICKETS)):.1f}")
    add(sec, "dot", lambda t: pct(t.per_ball(["dot", "0"])))
    add(sec, "  of them not touched", lambda t: pct(t.per_ball(["dot"])))
    add(sec, "single", lambda t: pct(t.per_ball(["1"])))
    add(sec, "two or three", lambda t: pct(t.per_ball(["2", "3"])))
    add(sec, "four", lambda t: pct(t.per_ball(["4"])))
    add(sec, "five or more run", lambda t: pct(t.per_ball(["5", "7", "8"])))
    add(sec, "six", lambda t: pct(t.per_ball(["6"])))
    add(sec, "run rate", lambda t: f"{6 * t.runs / t.balls:.1f}")

    def wicket_kinds(t):
        n = sum(t.kinds[k] for k in WICKETS)
        return " / ".join(f"{100 * t.kinds[k] / n:.0f}" if n else "-" for k in WICKETS)
    add(sec, "of the wickets: caught / bowled / run out %", wicket_kinds)

    t8 = skills.get("0.8")
    sec = "every contact at skill 0.8, by shot type and timing class (n, dot, 1-3, four, six, caught)"
    if t8:
        for st in ["LOFTED", "GROUNDED"]:
            for k in TIMING_ORDER:
                c = t8.by_type[(st, k)]
                rows.append((sec, f"{st} {k}", {"": contact_line(c)}))
    sec = "defensive blocks at skill 0.8, --bot-style defensive, by timing class"
    block = group(out, "style-defensive")
    for k in TIMING_ORDER:
        rows.append((sec, k, {"": contact_line(block.by_type[("DEFENSIVE", k)]) if block else "-"}))
    sec = "full-power PERFECT at skill 0.8 by shot"
    if t8:
        for anim in sorted(t8.by_shot):
            rows.append((sec, anim, {"": contact_line(t8.by_shot[anim])}))
    sec = "PERFECT lofted by swipe power, skill 0.8, --bot-style lofted"
    full, part = group(out, "style-lofted"), group(out, "power-0.75")
    rows.append((sec, "full power", {"": contact_line(full.by_power["full"]) if full else "-"}))
    rows.append((sec, "75% power", {"": contact_line(part.by_power["70-99%"]) if part else "-"}))
    sec = "timing classes of the contacts with a timing boost, skill 0.8"
    for k in ["none"] + [b for b in BOOSTS if b.endswith("TIMING")]:
        t = t8 if k == "none" else group(out, f"pw-{k}-0.8")
        n = sum(t.timings.values()) if t else 0
        text = " ".join(f"{c} {100 * t.timings[c] / n:.0f}%" for c in TIMING_ORDER) if n else "-"
        rows.append((sec, k, {"": text}))

    sec = "fixed styles, --scene Game, skill 0.8 (win %)"
    for x in STYLES:
        t = t8 if x == "mixed" else group(out, f"style-{x}")
        rows.append((sec, x, {"": f"{win(t)} of {t.matches}" if t else "-"}))
    sec = "boosts, --scene Game (win % at skill 0.5 / 0.8)"
    for k in ["none"] + BOOSTS:
        cells = []
        for s in PW_SKILLS:
            t = skills.get(s) if k == "none" else group(out, f"pw-{k}-{s}")
            cells.append(win(t))
        rows.append((sec, k, {"": " / ".join(cells)}))
    sec = f"through the menus, {MENU_MATCHES} matches a seed (win %: first challenge / all)"
    for s in MENU_SKILLS:
        t = group(out, f"menus-{s}")
        text = f"{100 * t.first_wins / t.first_matches:.0f} / {win(t)} of {t.matches}" if t and t.matches else "-"
        rows.append((sec, f"skill {s}", {"": text}))
    return rows


def contact_line(c):
    n = sum(c.values())
    if not n:
        return "-"
    return (f"n={n} dot {share(c, ['0', 'dot']):.0%} 1-3 {share(c, ['1', '2', '3']):.0%} "
            f"four {share(c, ['4']):.0%} six {share(c, ['6']):.0%} caught {share(c, ['CAUGHT']):.0%}")


def print_measures(outs):
    tables = [measure_table(o) for o in outs]
    order, cells_of = [], [dict() for _ in tables]
    for n, table in enumerate(tables):
        for sec, label, cells in table:
            if (sec, label) not in cells_of[0] and all((sec, label) not in c for c in cells_of):
                order.append((sec, label))
            cells_of[n][(sec, label)] = cells
    # Rows of a section stay together, in the order the first measure that has them gives.
    sections = list(dict.fromkeys(sec for sec, _ in order))
    for sec in sections:
        labels = [label for s2, label in order if s2 == sec]
        cols = list(dict.fromkeys(c for m in cells_of for (s2, _), cells in m.items() if s2 == sec for c in cells))
        heads = [f"{os.path.basename(o.rstrip('/'))} {c}".strip() for c in cols for o in outs]
        print(f"\n{sec}\n")
        print("| | " + " | ".join(heads) + " |")
        print("|---" * (len(heads) + 1) + "|")
        for label in labels:
            values = [m.get((sec, label), {}).get(c, "-") for c in cols for m in cells_of]
            print(f"| {label} | " + " | ".join(values) + " |")


if __name__ == "__main__":
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    if args[0] == "--run":
        if len(args) < 3:
            sys.exit(__doc__)
        opts = dict(zip(args[3::2], args[4::2]))
        run_measure(os.path.abspath(args[1]), args[2], int(opts.get("--jobs", 6)), int(opts.get("--matches", 200)),
                    opts.get("--seeds", "1,2,3,4,5").split(","),
                    opts["--only"].split(",") if "--only" in opts else None)
    elif args[0] == "--compare":
        if len(args) != 3:
            sys.exit(__doc__)
        if os.path.isdir(args[1]):
            print_measures(args[1:])
        else:
            compare_files(Tally(args[1]), Tally(args[2]))
    elif os.path.isdir(args[0]):
        print_measures(args[:1])
    else:
        for p in args:
            report_file(Tally(p))

#!/usr/bin/env python3
"""Summarises the event log of bot-played matches for balancing.

    build/rel/runchase --headless --scene Game --autoplay --skill 0.8 --matches 50 --seed 1 \
        --events /tmp/e.jsonl --data-dir /tmp/d
    tools/balance_report.py /tmp/e.jsonl [more.jsonl ...]
    tools/balance_report.py --compare before.jsonl after.jsonl   (two columns side by side)

For each file: matches won, the kinds of ball result (runs scored, the ways out, and "dot" for a
ball the batsman never touched that the keeper took), the timing classes of the contacts, how long
before the ball reached the bat line the shots timed PERFECT were played (from the bot's own
sighting of the delivery), then the results of every contact by timing class, by shot type and
timing class, and by shot (direction) for the full-power PERFECT lofted and grounded shots: sixes,
fours, runs, catches, run-outs, as counts and as the share of sixes (lofted) or of boundaries and
runs beyond a dot (grounded).
"""
import collections
import json
import sys

# A swipe of 0.4 of the 540-pixel screen is full power.
FULL_POWER_LENGTH = 0.4 * 540


def quantile(values, q):
    return values[min(len(values) - 1, int(q * len(values)))]


class Tally:
    def __init__(self, path):
        self.path = path
        self.wins = self.matches = 0
        self.kinds = collections.Counter()
        self.timings = collections.Counter()
        self.by_timing = collections.defaultdict(collections.Counter)
        self.by_type = collections.defaultdict(collections.Counter)
        self.by_shot = collections.defaultdict(collections.Counter)  # full-power PERFECT, by shot
        self.leads = []
        self.read()

    def read(self):
        shot_type = anim = timing = bat_line_at = shot_at = None
        full = False
        with open(self.path) as f:
            for line in f:
                e = json.loads(line)
                kind = e.get("event")
                if kind == "delivery":
                    shot_type = anim = timing = bat_line_at = shot_at = None
                    full = False
                elif kind == "bot_swipe":
                    bat_line_at = e.get("batLineAt")
                elif kind == "shot":
                    shot_type, shot_at = e["shotType"], e["t"]
                    anim = e.get("animId")
                    full = e.get("length", 0) >= FULL_POWER_LENGTH - 1e-3
                elif kind == "contact":
                    timing = e["timing"]
                    self.timings[timing] += 1
                    if timing == "PERFECT" and shot_at is not None and bat_line_at is not None:
                        self.leads.append(bat_line_at - shot_at)
                elif kind == "ball_result":
                    result = e["outState"] if e["outState"] != "NOT_OUT" else str(e["score"])
                    if result == "0" and timing is None:
                        result = "dot"
                    self.kinds[result] += 1
                    if timing:
                        self.by_timing[timing][result] += 1
                        self.by_type[(shot_type, timing)][result] += 1
                        if timing == "PERFECT" and full and anim:
                            self.by_shot[anim][result] += 1
                    timing = None  # one result per contact
                elif kind == "match_end":
                    self.matches += 1
                    self.wins += 1 if e["isUserWin"] else 0


def share(counter, keys):
    n = sum(counter.values())
    return sum(counter[k] for k in keys) / n if n else 0.0


def line(counter, lofted):
    n = sum(counter.values())
    if not n:
        return "-"
    six = share(counter, ["6"])
    four = share(counter, ["4"])
    caught = share(counter, ["CAUGHT"])
    runs = share(counter, ["1", "2", "3"])
    text = f"n={n:3d} six {six:4.0%} four {four:4.0%} runs {runs:4.0%} caught {caught:4.0%}"
    return text


TIMING_ORDER = ["EARLY", "JUST_EARLY", "PERFECT", "JUST_LATE", "LATE"]


def report(t):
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
            print(f"    {k:10s} {line(t.by_timing[k], True)}")
    print("  by shot type and timing class:")
    for key in sorted(t.by_type, key=lambda k: (str(k[0]), TIMING_ORDER.index(k[1]) if k[1] in TIMING_ORDER else 9)):
        print(f"    {str(key[0]):9s} {key[1]:10s} {line(t.by_type[key], key[0] == 'LOFTED')}")
    print("  full-power PERFECT by shot (direction):")
    for anim in sorted(t.by_shot):
        print(f"    {anim:24s} {line(t.by_shot[anim], anim.startswith('LOFTED'))}")


def compare(a, b):
    """Markdown table: the same rows for two runs."""
    rows = [("won", f"{a.wins}/{a.matches}", f"{b.wins}/{b.matches}")]
    for k in TIMING_ORDER:
        rows.append((f"all {k}", line(a.by_timing[k], True), line(b.by_timing[k], True)))
    for st in ["LOFTED", "GROUNDED"]:
        for k in TIMING_ORDER:
            rows.append((f"{st} {k}", line(a.by_type[(st, k)], st == "LOFTED"), line(b.by_type[(st, k)], st == "LOFTED")))
    for anim in sorted(set(a.by_shot) | set(b.by_shot)):
        rows.append((f"full-power PERFECT {anim}", line(a.by_shot[anim], True), line(b.by_shot[anim], True)))
    print(f"| | {a.path} | {b.path} |")
    print("|---|---|---|")
    for r in rows:
        print(f"| {r[0]} | {r[1]} | {r[2]} |")


if __name__ == "__main__":
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    if args[0] == "--compare":
        if len(args) != 3:
            sys.exit(__doc__)
        compare(Tally(args[1]), Tally(args[2]))
    else:
        for p in args:
            report(Tally(p))

#!/usr/bin/env python3
"""Summarises the event log of bot-played matches for balancing.

    build/rel/runchase --headless --scene Game --autoplay --skill 0.8 --matches 50 --seed 1 \
        --events /tmp/e.jsonl --data-dir /tmp/d
    tools/balance_report.py /tmp/e.jsonl [more.jsonl ...]

For each file: matches won, the kinds of ball result (runs scored, the ways out, and "dot" for a
ball the batsman never touched that the keeper took), the timing classes of the contacts, how long
before the ball reached the bat line the shots timed PERFECT were played (from the bot's own
sighting of the delivery), and the results for each shot type and timing class.
"""
import collections
import json
import sys


def quantile(values, q):
    return values[min(len(values) - 1, int(q * len(values)))]


def report(path):
    wins = matches = 0
    kinds = collections.Counter()
    timings = collections.Counter()
    by_class = collections.defaultdict(collections.Counter)
    leads = []
    shot_type = timing = bat_line_at = shot_at = None
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            kind = e.get("event")
            if kind == "delivery":
                shot_type = timing = bat_line_at = shot_at = None
            elif kind == "bot_swipe":
                bat_line_at = e.get("batLineAt")
            elif kind == "shot":
                shot_type, shot_at = e["shotType"], e["t"]
            elif kind == "contact":
                timing = e["timing"]
                timings[timing] += 1
                if timing == "PERFECT" and shot_at is not None and bat_line_at is not None:
                    leads.append(bat_line_at - shot_at)
            elif kind == "ball_result":
                result = e["outState"] if e["outState"] != "NOT_OUT" else str(e["score"])
                if result == "0" and timing is None:
                    result = "dot"
                kinds[result] += 1
                if timing:
                    by_class[(shot_type, timing)][result] += 1
            elif kind == "match_end":
                matches += 1
                wins += 1 if e["isUserWin"] else 0
    print(f"{path}: won {wins} of {matches}")
    print("  results:", dict(sorted(kinds.items())))
    print("  timing:", dict(sorted(timings.items())))
    if leads:
        leads.sort()
        print(f"  PERFECT shots played {quantile(leads, 0.5):.3f} s before the bat line "
              f"(10% {quantile(leads, 0.1):.3f}, 90% {quantile(leads, 0.9):.3f}, {len(leads)} shots)")
    for key in sorted(by_class, key=lambda k: (str(k[0]), k[1])):
        print(f"  {key[0]} {key[1]}:", dict(sorted(by_class[key].items())))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for p in sys.argv[1:]:
        report(p)

#!/usr/bin/env python3
"""Kills tournament seasons played by the bot with SIGKILL at random moments and resumes them by
running the same command again, until each season is over; then checks what the saves hold.

    tools/tournament_kill_resume.py --binary build/dev/runchase
    tools/tournament_kill_resume.py --binary build/dev/runchase --seasons KKR:1:1,IND:7 --kills 60

Each season gets its own data directory and is killed at least --kills times: half of the kills
land at a random moment of the run, the other half a few milliseconds after the event log shows a
tournament result (headless the game runs far faster than real time, so these land on the status
screen or early in the next match). After the kills the command
runs to its end; a season that ends before its kills are done is checked and played again from
nothing. A season is TEAM:SEED or TEAM:SEED:SKILL (the bot's skill; 1 reaches the knock-outs more
often). Every finished season must add up: every team played its 14 league matches once,
won + lost = played, 56 wins in all, points = 2 x wins, the knock-out pairs are the top four of the
final order, the last table shown equals the saved one, and the season is marked complete.
Prints one line per season and the totals; exits 1 on any fault.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SHORT = ["KKR", "MI", "CSK", "RCB", "DD", "KXIP", "RR", "SRH",
         "IND", "AUS", "PAK", "SA", "SL", "ENG", "BAN", "NZ"]


def read_events(path):
    out = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if not line:
                    continue
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass  # the line being written when the process was killed
    except FileNotFoundError:
        pass
    return out


def count_results(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().count('"tournament_result"')
    except FileNotFoundError:
        return 0


def run_once(cmd, events, kill_after=None, kill_on_result=False, rng=None, limit=600):
    """Runs cmd once with a fresh event log. Returns 'killed' or the exit status."""
    if os.path.exists(events):
        os.remove(events)
    proc = subprocess.Popen(cmd + ["--events", events], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    if kill_on_result:
        while proc.poll() is None and time.monotonic() - start < limit:
            if count_results(events) > 0:
                time.sleep(rng.uniform(0, 0.005))
                break
            time.sleep(0.002)
    elif kill_after is not None:
        try:
            proc.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            pass
    if kill_after is None and not kill_on_result:
        return proc.wait(timeout=limit)
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        return "killed"
    return proc.returncode


def check_season(team, data_dir, last_events):
    faults = []
    with open(os.path.join(data_dir, "preferences.json"), encoding="utf-8") as f:
        values = json.load(f)["values"]

    def get(key, default):
        v = values.get(key)
        if v is None:
            return default
        return next(iter(v.values()))

    tid = SHORT.index(team)
    base = 8 if tid >= 8 else 0
    slots = []
    for s in range(8):
        name = SHORT[base + s]
        row = {k: get(name + k + str(tid), 0) for k in ("MatchPlayed", "MatchWon", "MatchLost", "TotalPoint", "AvgRR")}
        row["team"] = name
        row["slot"] = s
        slots.append(row)
        if row["MatchPlayed"] != 14:
            faults.append(f"{name} played {row['MatchPlayed']}")
        if row["MatchWon"] + row["MatchLost"] != row["MatchPlayed"]:
            faults.append(f"{name} won {row['MatchWon']} + lost {row['MatchLost']} != played {row['MatchPlayed']}")
        if row["TotalPoint"] != 2 * row["MatchWon"]:
            faults.append(f"{name} has {row['TotalPoint']} points for {row['MatchWon']} wins")
    wins = sum(r["MatchWon"] for r in slots)
    if wins != 56:
        faults.append(f"{wins} wins in all, not 56")
    if get("plTournamentWon" + str(tid), 0) != 1:
        faults.append("the season is not marked complete")
    order = sorted(slots, key=lambda r: (-r["MatchWon"], -r["AvgRR"], r["slot"]))
    top = [base + r["slot"] for r in order[:4]]
    q1 = [get(f"Q1Teams{i}{tid}", -1) for i in (0, 1)]
    e1 = [get(f"E1Teams{i}{tid}", -1) for i in (0, 1)]
    if q1 != top[:2] or e1 != top[2:]:
        faults.append(f"knock-out pairs {q1} {e1} are not the top four {top}")
    shown = [e for e in last_events if e.get("event") == "standings"]
    ends = [e for e in last_events if e.get("event") == "tournament_end"]
    if not shown or not ends:
        faults.append("the last run showed no finished table")
    else:
        rows = shown[-1]["rows"]
        if [r["team"] for r in rows] != [r["team"] for r in order]:
            faults.append("the table shown is not in the saved order")
        for r, s in zip(rows, order):
            if (r["played"], r["won"], r["lost"], r["points"]) != (s["MatchPlayed"], s["MatchWon"], s["MatchLost"], s["TotalPoint"]):
                faults.append(f"{r['team']} shown {r} but saved {s}")
    return faults, (ends[-1] if ends else {})


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default="build/dev/runchase")
    ap.add_argument("--seasons", default="KKR:1:1,MI:2,SRH:3:1,IND:4,SL:5:1,NZ:6",
                    help="TEAM:SEED[:SKILL], comma-separated")
    ap.add_argument("--kills", type=int, default=40, help="kills per season (at least)")
    ap.add_argument("--skill", default="0.9")
    ap.add_argument("--max-delay", type=float, default=0.8, help="longest wait before a random kill, seconds")
    ap.add_argument("--rng", type=int, default=20261224)
    ap.add_argument("--keep", action="store_true", help="keep the data directories")
    args = ap.parse_args()
    rng = random.Random(args.rng)
    env_ok = os.access(args.binary, os.X_OK)
    if not env_ok:
        print(f"no runnable game at {args.binary}", file=sys.stderr)
        return 2
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    total_kills = total_runs = total_faults = after_result = in_match = checked = 0
    finishes = {}
    root = tempfile.mkdtemp(prefix="runchase-kill-")
    for season in args.seasons.split(","):
        parts = season.split(":")
        team, seed = parts[0], parts[1]
        skill = parts[2] if len(parts) > 2 else args.skill
        data = os.path.join(root, f"{team}-{seed}")
        cmd = [args.binary, "--headless", "--autoplay", "--skill", skill, "--tournament", team,
               "--seed", seed, "--data-dir", data]
        kills = runs = 0
        finished = False
        events = os.path.join(root, f"{team}-{seed}.events")
        started = time.monotonic()
        while kills < args.kills:
            on_result = kills % 2 == 1
            status = run_once(cmd, events, kill_after=None if on_result else rng.uniform(0.01, args.max_delay),
                              kill_on_result=on_result, rng=rng)
            runs += 1
            if status == "killed":
                kills += 1
                after_result += on_result
                scenes = [e.get("name") for e in read_events(events) if e.get("event") == "scene"]
                in_match += bool(scenes) and scenes[-1] == "Game"
                continue
            if status != 0:
                print(f"{team} seed {seed}: run {runs} exited {status}")
                total_faults += 1
                break
            # The season ended before the kills did: check it and start it again from nothing.
            faults, end = check_season(team, data, read_events(events))
            checked += 1
            finishes[end.get("finish_state")] = finishes.get(end.get("finish_state"), 0) + 1
            if faults:
                break
            finished = True
            shutil.rmtree(data, ignore_errors=True)
        status = run_once(cmd, events)
        runs += 1
        faults = [] if status == 0 else [f"the last run exited {status}"]
        more, end = check_season(team, data, read_events(events))
        checked += 1
        finishes[end.get("finish_state")] = finishes.get(end.get("finish_state"), 0) + 1
        faults += more
        total_kills += kills
        total_runs += runs
        total_faults += len(faults)
        print(f"{team} seed {seed}: {kills} kills, {runs} runs, {time.monotonic() - started:.0f} s"
              f"{', restarted after a finished season' if finished else ''}; finish {end.get('finish_state')}"
              f" winner {end.get('winner')}: {'ok' if not faults else '; '.join(faults)}")
    print(f"{total_kills} kills ({after_result} soon after a result; {in_match} during a match, {total_kills - in_match} in the menus), {total_runs} runs, "
          f"{checked} finished seasons checked (finish states {dict(sorted(finishes.items(), key=str))}), {total_faults} faults")
    if not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    else:
        print(f"data kept in {root}")
    return 1 if total_faults else 0


if __name__ == "__main__":
    sys.exit(main())

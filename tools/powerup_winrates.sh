#!/bin/sh
# Win rates of the bot with each boost: for every configuration a fresh data directory whose
# preferences hold plenty of every power-up, N quick challenges at the given skill, and the share won.
# Usage: tools/powerup_winrates.sh BINARY [MATCHES] [SKILL] [SEED]
set -eu
bin=${1:?usage: tools/powerup_winrates.sh BINARY [MATCHES] [SKILL] [SEED]}
matches=${2:-200}
skill=${3:-0.5}
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stock='{"values":{'
for k in 0 1 2 3 4 5 6 7 8 9 10; do
    stock="$stock\"PW_Count_$k\":{\"i\":1000000}"
    [ "$k" = 10 ] || stock="$stock,"
done
stock="$stock}}"
printf '%-16s %8s %6s %8s\n' powerups matches won rate
for kinds in none GOLD_STRENGTH GOLD_ACCURACY GOLD_TIMING SUPER_SHOT; do
    dir="$work/$kinds"
    mkdir -p "$dir"
    printf '%s\n' "$stock" >"$dir/preferences.json"
    flag=""
    [ "$kinds" = none ] || flag="--powerups $kinds"
    # shellcheck disable=SC2086
    "$bin" --headless --scene Game --autoplay --skill "$skill" --matches "$matches" --seed "$seed" \
        --data-dir "$dir" --events "$dir/events.jsonl" $flag 2>/dev/null
    played=$(grep -c '"event":"match_end"' "$dir/events.jsonl")
    won=$(grep '"event":"match_end"' "$dir/events.jsonl" | grep -c '"isUserWin":true' || true)
    printf '%-16s %8d %6d %7.1f%%\n' "$kinds" "$played" "$won" "$(echo "100 * $won / $played" | bc -l)"
done

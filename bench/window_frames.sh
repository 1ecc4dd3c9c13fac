#!/usr/bin/env bash
# Frame times of bot-played matches in a real window on SDL's software renderer (pure CPU, vsync off),
# under a virtual display at 540x960, 1080x1920 and 1440x2560, against the floor measured in the same
# run (one opaque full-screen texture drawn with blending, same renderer and window size).
#
#   bench/window_frames.sh [BUILD_DIR] [SECONDS] [RUNS]     (defaults: build/rel 40 3)
#
# Needs Xvfb. Prints one line per run (frames, median, p99, worst, frames over 8 and 16.7 ms, first
# frame after start, peak memory) and the medians of the runs with median / floor per size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/rel}
seconds=${2:-40}
runs=${3:-3}
sizes=${SIZES:-"540x960 1080x1920 1440x2560"}
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

for size in $sizes; do
    w=${size%x*}
    h=${size#*x}
    # The window opens at 90% of the display's height, 9:16.
    sw=$(( (w * 10 + 8) / 9 ))
    sh=$(( (h * 10 + 8) / 9 ))
    display=:$(( 70 + RANDOM % 20 ))
    Xvfb "$display" -screen 0 "${sw}x${sh}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    export DISPLAY=$display
    floor=$("$build/runchase_bench" --benchmark_filter="BM_WindowFloor/w:$w/h:$h/" --benchmark_repetitions=3 \
        --benchmark_format=csv 2>/dev/null | grep '_median"' | sed -E 's/.*,([0-9.]+),*$/\1/' | tail -1)
    : >"$work/runs"
    for run in $(seq "$runs"); do
        /usr/bin/time -f '%M' -o "$work/rss" "$build/runchase" --scene Game --autoplay --seconds "$seconds" --seed "$run" \
            --frame-stats --data-dir "$work/data$run" --events "$work/events" >/dev/null 2>"$work/err" || true
        python3 - "$work/events" "$(cat "$work/rss")" >>"$work/runs" <<'PY'
import json, sys
s = [json.loads(l) for l in open(sys.argv[1]) if '"frame_stats"' in l][-1]
print(s["frames"], s["median_ms"], s["p99_ms"], s["worst_ms"], s.get("over_8_ms", -1), s["over_16_7_ms"],
      s["first_frame_ms"], int(sys.argv[2]) / 1024)
PY
        echo "$size run $run: $(tail -1 "$work/runs" | awk '{printf "frames %d median %.2f ms p99 %.2f ms worst %.1f ms over8 %d over16.7 %d first %.0f ms peak %.0f MiB", $1,$2,$3,$4,$5,$6,$7,$8}')"
    done
    med() { awk "{print \$$1}" "$work/runs" | median; }
    m=$(med 2)
    printf '%s: floor %.2f ms | median %.2f ms  p99 %.2f ms  worst %.1f ms  over 8 ms %s  over 16.7 ms %s  first frame %.0f ms  peak %.0f MiB  median/floor %.2f\n' \
        "$size" "$floor" "$m" "$(med 3)" "$(med 4)" "$(med 5)" "$(med 6)" "$(med 7)" "$(med 8)" "$(awk -v a="$m" -v b="$floor" 'BEGIN{print a/b}')"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=
done

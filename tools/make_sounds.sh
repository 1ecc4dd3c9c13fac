#!/usr/bin/env bash
# Makes every sound clip of the game under assets/Sounds/ from Debian tools only:
#   sox        synthesised effects, the crowd and the menu music loop
#   espeak-ng  the commentary lines
#   oggenc     (vorbis-tools) the clips as shipped
# All clips are made as mono 22050 Hz 16-bit WAV, levelled to a loudness target per kind of sound
# (RMS, with a peak ceiling), then encoded as Ogg Vorbis at quality 3 (a seventh of the size; the
# desktop's SDL2_mixer and the browser's stb_vorbis decode them). The generated files are committed;
# run this again only to change them.
#
#   tools/make_sounds.sh [OUTPUT_DIR]      (default: assets/Sounds next to this script's folder)
#
# The output is repeatable: sox runs with a fixed random seed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../assets/Sounds}"

# --- tools -------------------------------------------------------------------------------------
need=()
command -v sox >/dev/null 2>&1 || need+=(sox)
command -v espeak-ng >/dev/null 2>&1 || need+=(espeak-ng)
command -v oggenc >/dev/null 2>&1 || need+=(vorbis-tools)
"$here/../scripts/install-packages.sh" ${need[@]+"${need[@]}"}

RATE=22050
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/sfx/commentry"

# sox with a fixed seed, writing mono 22050 Hz 16-bit.
S() { sox -R -V1 "$@"; }
# Synthesis runs at twice the clip rate (sox's pluck needs it) and is halved on writing.
SYNTH_RATE=$((2 * RATE))
# A synthesised sound: gen FILE SOX-EFFECTS...   (starts from silence)
gen() { local f="$1"; shift; S -r $SYNTH_RATE -c 1 -n -r $RATE -c 1 -b 16 "$f" "$@"; }
# Several tones at once, mixed to mono: chord FILE LENGTH WAVE NOTE... -- EFFECTS...
chord() {
    local f="$1" len="$2" wave="$3"; shift 3
    local tones=() n=0
    while (($#)) && [[ $1 != -- ]]; do tones+=("$wave" "$1"); n=$((n + 1)); shift; done
    [[ ${1:-} == -- ]] && shift
    S -r $SYNTH_RATE -c $n -n -r $RATE -c 1 -b 16 "$f" synth "$len" "${tones[@]}" remix - "$@"
}

# Levels a clip: RMS to TARGET dBFS, but never lets the peak above CEIL dBFS (default -1).
level() {
    local f="$1" target="$2" ceil="${3:--1}"
    local st rms pk g
    st="$(sox "$f" -n stats 2>&1)"
    rms="$(awk '/^RMS lev dB/ {print $4}' <<<"$st")"
    pk="$(awk '/^Pk lev dB/ {print $4}' <<<"$st")"
    g="$(awk -v t="$target" -v r="$rms" -v p="$pk" -v c="$ceil" 'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')"
    S "$f" "$work/level.wav" gain "$g"
    mv "$work/level.wav" "$f"
}

# Makes LENGTH seconds of a sound loop seamlessly: the first XFADE seconds are cross-faded with the
# audio that follows LENGTH, so the end runs on into the start. The input must be LENGTH + XFADE long.
loopify() {
    local in="$1" outf="$2" len="$3" x="$4"
    S "$in" "$work/lp_a.wav" trim 0 "$x" fade t "$x"
    S "$in" "$work/lp_b.wav" trim "$len" "$x" fade t 0 "$x" "$x"
    S -m -v 1 "$work/lp_a.wav" -v 1 "$work/lp_b.wav" "$work/lp_head.wav"
    S "$in" "$work/lp_body.wav" trim "$x" "$(awk -v l="$len" -v x="$x" 'BEGIN { print l - x }')"
    S "$work/lp_head.wav" "$work/lp_body.wav" "$outf"
}

# --- effects -----------------------------------------------------------------------------------
# Bat on ball: a hard woody knock with a short crack on top.
gen "$work/hit_body.wav" synth 0.22 pluck 820 synth 0.22 sine mix 410 fade q 0.001 -0 0.2 lowpass 3000
gen "$work/hit_crack.wav" synth 0.04 whitenoise vol 0.5 highpass 1800 fade q 0.0005 -0 0.035
S -m -v 1 "$work/hit_body.wav" -v 0.6 "$work/hit_crack.wav" "$out/sfx/ball_hit.wav"
level "$out/sfx/ball_hit.wav" -16

# Stumps hit: three wooden knocks of different pitch in quick succession and the bails' rattle.
gen "$work/st1.wav" synth 0.3 pluck 620 fade q 0.001 -0 0.25
gen "$work/st2.wav" synth 0.3 pluck 930 fade q 0.001 -0 0.25 pad 0.06
gen "$work/st3.wav" synth 0.3 pluck 480 fade q 0.001 -0 0.25 pad 0.13
gen "$work/rattle.wav" synth 0.35 whitenoise bandpass 3200 1200h tremolo 28 90 fade q 0.002 -0 0.3 pad 0.1
S -m -v 0.5 "$work/st1.wav" -v 0.5 "$work/st2.wav" -v 0.5 "$work/st3.wav" -v 0.25 "$work/rattle.wav" "$out/sfx/bowled.wav"
level "$out/sfx/bowled.wav" -16

# Crowd cheer on a boundary: a swelling roar with chatter and two whistles.
gen "$work/roar.wav" synth 3.2 pinknoise bandpass 900 1400h tremolo 6.5 35 fade h 0.35 -0 1.8
gen "$work/roar2.wav" synth 3.2 brownnoise bandpass 450 600h fade h 0.5 -0 1.6
gen "$work/wh1.wav" synth 0.55 sine 2300-2900 fade h 0.05 -0 0.15 pad 0.45
gen "$work/wh2.wav" synth 0.4 sine 2600-3100 fade h 0.04 -0 0.12 pad 1.2
S -m -v 1 "$work/roar.wav" -v 0.7 "$work/roar2.wav" -v 0.25 "$work/wh1.wav" -v 0.2 "$work/wh2.wav" "$out/sfx/crowd_cheer.wav"
level "$out/sfx/crowd_cheer.wav" -18

# Crowd ambience of the match: a low murmur that loops without a seam (8 s).
gen "$work/amb_a.wav" synth 9 pinknoise bandpass 700 1000h tremolo 0.5 30
gen "$work/amb_b.wav" synth 9 brownnoise bandpass 350 400h tremolo 0.25 25
S -m -v 1 "$work/amb_a.wav" -v 0.8 "$work/amb_b.wav" "$work/amb.wav"
loopify "$work/amb.wav" "$out/sfx/crowd_cheer_bg.wav" 8 1
level "$out/sfx/crowd_cheer_bg.wav" -26

# Button and tab clicks: a crisp tick, and a softer, lower one.
gen "$work/bc1.wav" synth 0.05 sine 1900 fade q 0.0005 -0 0.045
gen "$work/bc2.wav" synth 0.012 whitenoise vol 0.5 highpass 3000 fade q 0.0005 -0 0.011
S -m -v 1 "$work/bc1.wav" -v 0.5 "$work/bc2.wav" "$out/button_click.wav"
level "$out/button_click.wav" -20
gen "$work/tc1.wav" synth 0.07 sine 1100 fade q 0.001 -0 0.065
gen "$work/tc2.wav" synth 0.015 pinknoise lowpass 2500 fade q 0.0005 -0 0.014
S -m -v 1 "$work/tc1.wav" -v 0.4 "$work/tc2.wav" "$out/tab_click.wav"
level "$out/tab_click.wav" -22

# --- menu music --------------------------------------------------------------------------------
# A cheerful 12-bar tune over C - G - Am - F, at about 120 beats a minute. Every voice is built from
# eighth-note slots of exactly 5500 samples, so the voices stay aligned to the sample and the loop
# is exactly 12 bars long. Notes are semitones from A4 (sox's %n).
E8=5500
slot() { echo "$(($1 * E8 * SYNTH_RATE / RATE))s"; }  # a length in eighths, in synthesis samples
notecache="$work/notes"
mkdir -p "$notecache"

# voice_note VOICE NOTE EIGHTHS -> path of a cached note file ("R" is a rest)
voice_note() {
    local v="$1" n="$2" l="$3" f
    f="$notecache/${v}_${n}_${l}.wav"
    if [[ ! -f $f ]]; then
        local len
        len="$(slot "$l")"
        if [[ $n == R ]]; then
            gen "$f" trim 0 "$len"
        else
            case "$v" in
                lead) gen "$f" synth "$len" pluck "%$n" synth "$len" sine mix "%$((n + 12))" fade q 0.004 -0 0.05 ;;
                bass) gen "$f" synth "$len" triangle "%$n" vol 0.7 lowpass 900 fade q 0.005 -0 0.06 ;;
                *) echo "unknown voice $v" >&2; exit 1 ;;
            esac
        fi
    fi
    echo "$f"
}

# Melody: pairs of note and length in eighths, eight eighths a bar.
melody=(
    7 2 10 2 7 1 5 1 3 2        # C
    5 2 2 1 5 1 10 3 R 1        # G
    3 2 7 2 12 2 10 1 7 1       # Am
    8 3 7 1 5 2 3 2             # F
    7 1 7 1 10 2 15 2 14 1 12 1 # C
    10 2 5 2 2 2 5 2            # G
    7 2 3 1 7 1 12 2 15 2       # Am
    12 2 10 1 8 1 7 2 5 2       # F
    10 3 7 1 3 2 7 2            # C
    5 3 -2 1 2 2 5 2            # G
    3 2 0 2 3 2 7 2             # Am
    8 2 12 2 10 2 5 2           # F, leading back to the start
)
files=()
for ((i = 0; i < ${#melody[@]}; i += 2)); do files+=("$(voice_note lead "${melody[i]}" "${melody[i + 1]}")"); done
S "${files[@]}" "$work/lead.wav"

# Bass: root, fifth, octave, fifth in quarter notes.
bassbar() { for n in "$@"; do voice_note bass "$n" 2; done; }
files=()
for _ in 1 2 3; do
    mapfile -t -O "${#files[@]}" files < <(bassbar -21 -14 -9 -14; bassbar -26 -19 -14 -19; bassbar -24 -17 -12 -17; bassbar -28 -21 -16 -21)
done
S "${files[@]}" "$work/bass.wav"

# Chords: short stabs on the off-beats.
stab() {
    local name="$1"; shift
    local f="$notecache/stab_$name.wav"
    [[ -f $f ]] || chord "$f" "$(slot 1)" square "$@" -- vol 0.4 lowpass 1800 fade q 0.003 -0 0.12
    echo "$f"
}
rest1="$(voice_note lead R 1)"
chordbar() { local s; s="$(stab "$@")"; for _ in 1 2 3 4; do echo "$rest1"; echo "$s"; done; }
files=()
for _ in 1 2 3; do
    mapfile -t -O "${#files[@]}" files < <(chordbar C %-9 %-5 %-2; chordbar G %-10 %-7 %-2; chordbar Am %-12 %-9 %-5; chordbar F %-12 %-9 %-4)
done
S "${files[@]}" "$work/chords.wav"

# Drums: kick on beats one and three, clap on two and four, a hi-hat on every eighth.
gen "$work/kick.wav" synth "$(slot 1)" sine 130-45 fade q 0.002 -0 0.2
gen "$work/hatonly.wav" synth "$(slot 1)" whitenoise vol 0.35 highpass 6000 fade q 0.001 0.04 0.035
gen "$work/clapn.wav" synth "$(slot 1)" pinknoise bandpass 1500 1200h fade q 0.001 0.12 0.1
S -m -v 1 "$work/kick.wav" -v 0.6 "$work/hatonly.wav" "$work/d_kick.wav"
S -m -v 0.8 "$work/clapn.wav" -v 0.6 "$work/hatonly.wav" "$work/d_clap.wav"
files=()
for _ in $(seq 1 12); do
    files+=("$work/d_kick.wav" "$work/hatonly.wav" "$work/d_clap.wav" "$work/hatonly.wav"
            "$work/d_kick.wav" "$work/hatonly.wav" "$work/d_clap.wav" "$work/hatonly.wav")
done
S "${files[@]}" "$work/drums.wav"

S -m -v 0.45 "$work/lead.wav" -v 0.4 "$work/bass.wav" -v 0.22 "$work/chords.wav" -v 0.25 "$work/drums.wav" "$work/tune.wav"
# Two copies through a light reverb; the second copy carries the tail of the first at its start,
# which is what the end of the loop leaves when it runs on, so the loop has no seam.
total=$((12 * 8 * E8))
S "$work/tune.wav" "$work/tune.wav" "$work/tune2.wav"
S "$work/tune2.wav" "$work/tune2r.wav" gain -8 reverb 25 50 60
S "$work/tune2r.wav" "$out/BG_Final.wav" trim "${total}s" "${total}s"
level "$out/BG_Final.wav" -20

# --- commentary --------------------------------------------------------------------------------
# say FILE-NAME PHRASE: one spoken line, trimmed of leading and trailing silence.
say() {
    local name="$1" text="$2"
    espeak-ng -v en-gb -s 160 -p 48 -a 100 -w "$work/say.wav" "$text"
    S "$work/say.wav" -r $RATE -c 1 -b 16 "$out/sfx/commentry/$name.wav" \
        gain -6 highpass 90 compand 0.005,0.12 -60,-60,-30,-16,0,-6 -4 -60 0.005 \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.05 0.15
    level "$out/sfx/commentry/$name.wav" -17
}
say "That's a magnificent"   "That's a magnificent shot!"
say "O what a shot"          "Oh, what a shot!"
say "And it is gone"         "And it is gone!"
say "A brilliant catch"      "A brilliant catch!"
say "A difficult catch"      "A difficult catch, and he holds on!"
say "Caught"                 "Caught!"
say "That was a huge"        "That was a huge hit!"
say "And that's a SIX"       "And that's a six!"
say "That one's over"        "That one's over the rope!"
say "That is hit in the air" "That is hit in the air, and it's gone all the way!"
say "A massive one"          "A massive one!"

# --- the shipped clips ---------------------------------------------------------------------------
find "$out" -name '*.wav' -print0 | while IFS= read -r -d '' f; do
    oggenc -Q -q 3 -o "${f%.wav}.ogg" "$f"
    rm "$f"
done

echo "Wrote $(find "$out" -name '*.ogg' | wc -l) clips under $out ($(du -sh "$out" | cut -f1))"

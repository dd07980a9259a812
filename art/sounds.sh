#!/bin/bash
# Makes every sound the game plays (assets/sounds/*.ogg) with sox and oggenc.
# Effects are short synth recipes; the two themes are built note by note from
# the note lists below (melody, bass and a light beat on one tempo grid, each
# note cut to a whole number of samples, so a theme is exactly N beats long
# and starts and ends in silence: it loops without a click).
# Deterministic: sox runs with -R (repeatable noise) and oggenc with a fixed
# serial number. Afterwards the results go to art/sounds_check.txt.
set -eu
ART=$(cd "$(dirname "$0")" && pwd)
OUT="$(dirname "$ART")/assets/sounds"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
RATE=44100
SOX="sox -R -V${SOX_VERBOSE:-1}"

# raw synth into a wav: syn FILE SOX-ARGS...
syn() { local f=$1; shift; $SOX -r $RATE -c 1 -n -r $RATE -c 1 -b 16 "$f" "$@"; }

# normalise to a peak below full scale and encode: enc WAV NAME [PEAK_DB]
enc() {
    local peak=${3:--2}
    $SOX "$1" "$TMP/n_$2.wav" gain -n "$peak"
    oggenc -Q -q 3 -s 2024 -o "$OUT/$2.ogg" "$TMP/n_$2.wav"
}

# ---------------------------------------------------------------------------
# note lists -> one voice: voice BPM WAVE GAIN_DB FADE_OUT NAME "NOTE:BEATS ..."
# NOTE is a name with octave (C4, F#3, Bb4) or r for a rest.
voice() {
    local bpm=$1 wave=$2 gain=$3 rel=$4 name=$5 notes=$6
    local dir="$TMP/v_$name"; mkdir -p "$dir"
    echo "$notes" | tr ' ' '\n' | grep -v '^$' | awk -F: -v bpm="$bpm" -v rate=$RATE '
        BEGIN { split("C D E F G A B", L, " "); split("-9 -7 -5 -4 -2 0 2", S, " ");
                for (i = 1; i <= 7; i++) base[L[i]] = S[i]; t = 0 }
        {
            n = $1; b = $2; t += b
            s = int(t * 60 / bpm * rate + 0.5) - done; done += s
            if (n == "r") { printf "r %d\n", s; next }
            semi = base[substr(n, 1, 1)]; rest = substr(n, 2)
            if (substr(rest, 1, 1) == "#") { semi++; rest = substr(rest, 2) }
            else if (substr(rest, 1, 1) == "b") { semi--; rest = substr(rest, 2) }
            printf "n %d %d\n", s, semi + (rest - 4) * 12
        }' > "$dir/list"
    local i=0 kind s semi
    while read -r kind s semi; do
        i=$((i + 1)); local f; f=$(printf '%s/%04d.wav' "$dir" $i)
        if [ "$kind" = r ]; then
            syn "$f" trim 0 "${s}s"
        else
            local secs; secs=$(awk -v s="$s" -v r=$RATE 'BEGIN{printf "%.6f", s/r}')
            syn "$f" synth "${s}s" "$wave" "%$semi" fade q 0.008 "${s}s" "$rel" gain "$gain"
        fi
    done < "$dir/list"
    $SOX "$dir"/[0-9]*.wav "$TMP/$name.wav"
}

# a light beat: kick on 1 and 3, hat on every eighth: beat BPM BARS NAME
beat() {
    local bpm=$1 bars=$2 name=$3
    local eighth; eighth=$(awk -v b="$bpm" -v r=$RATE 'BEGIN{printf "%d", 30 / b * r + 0.5}')
    # fade's stop position also cuts the sound there: pad each hit back out
    # to exactly one eighth so the beat stays on the grid
    local fit="pad 0 1 trim 0 ${eighth}s"
    # shellcheck disable=SC2086
    syn "$TMP/kick.wav" synth "${eighth}s" sine 150/40 fade q 0.002 0.14 0.1 gain -4 $fit
    # shellcheck disable=SC2086
    syn "$TMP/hat.wav" synth "${eighth}s" noise gain -8 highpass 7000 fade q 0.001 0.035 0.03 gain -14 $fit
    # shellcheck disable=SC2086
    syn "$TMP/hat2.wav" synth "${eighth}s" noise gain -8 highpass 6000 fade q 0.001 0.06 0.05 gain -11 $fit
    $SOX -m "$TMP/kick.wav" "$TMP/hat.wav" "$TMP/kh.wav"
    local bar="$TMP/kh.wav $TMP/hat.wav $TMP/hat2.wav $TMP/hat.wav $TMP/kh.wav $TMP/hat.wav $TMP/hat2.wav $TMP/hat.wav"
    local all="" j
    for j in $(seq "$bars"); do all="$all $bar"; done
    # shellcheck disable=SC2086
    $SOX $all "$TMP/$name.wav"
}

# ---------------------------------------------------------------------------
# Level theme: C major, 120 bpm, 12 bars (24 s). C Am F G | C Am F G | F G Em G-C
THEME_MELODY="
E5:.5 G5:.5 C6:1 G5:.5 E5:.5 C5:1
A4:.5 C5:.5 E5:1 D5:.5 C5:.5 A4:1
F4:.5 A4:.5 C5:1 D5:.5 C5:.5 A4:1
G4:.5 B4:.5 D5:1 F5:.5 E5:.5 D5:1
E5:.5 G5:.5 C6:1 D6:.5 C6:.5 G5:1
A5:.5 G5:.5 E5:1 C5:.5 D5:.5 E5:1
F5:1 E5:.5 D5:.5 C5:1 A4:1
B4:.5 C5:.5 D5:.5 E5:.5 D5:2
A4:.5 C5:.5 F5:1 E5:.5 F5:.5 A5:1
G5:.5 F5:.5 E5:.5 D5:.5 B4:1 G4:1
E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1
D5:.5 E5:.5 F5:.5 D5:.5 C5:1.5 r:.5"
bassbar() { # root, octave up, fifth: one bar of eighths
    echo "$1:.5 $2:.5 $3:.5 $2:.5 $1:.5 $2:.5 $3:.5 $2:.5"
}
THEME_BASS="$(bassbar C2 C3 G2) $(bassbar A1 A2 E2) $(bassbar F1 F2 C2) $(bassbar G1 G2 D2)
$(bassbar C2 C3 G2) $(bassbar A1 A2 E2) $(bassbar F1 F2 C2) $(bassbar G1 G2 D2)
$(bassbar F1 F2 C2) $(bassbar G1 G2 D2) $(bassbar E2 E3 B2) G1:.5 G2:.5 D2:.5 G2:.5 C2:.5 C3:.5 G2:.5 C2:.5"

# Menu theme: F major, 100 bpm, 12 bars (28.8 s), gentler voices.
MENU_MELODY="
C5:1 A4:.5 C5:.5 F5:1.5 E5:.5
D5:1 A4:.5 D5:.5 F5:1 E5:1
D5:1.5 C5:.5 Bb4:1 D5:1
C5:1 E5:.5 G5:.5 E5:1 C5:1
A5:1 G5:.5 F5:.5 C5:1.5 F5:.5
F5:1 E5:.5 D5:.5 A4:1.5 D5:.5
Bb4:1 D5:.5 F5:.5 G5:1 F5:1
E5:1.5 D5:.5 C5:2
D5:.5 F5:.5 Bb5:1 A5:.5 G5:.5 F5:1
C5:.5 F5:.5 A5:1 G5:.5 F5:.5 C5:1
Bb4:.5 D5:.5 G5:1 F5:.5 E5:.5 D5:1
E5:1 G5:1 F5:1.5 r:.5"
walk() { echo "$1:1 $2:1 $3:1 $2:1"; }
MENU_BASS="$(walk F2 C3 F3) $(walk D2 A2 D3) $(walk Bb1 F2 Bb2) $(walk C2 G2 C3)
$(walk F2 C3 F3) $(walk D2 A2 D3) $(walk Bb1 F2 Bb2) $(walk C2 G2 C3)
$(walk Bb1 F2 Bb2) $(walk A1 E2 A2) $(walk G1 D2 G2) C2:1 G2:1 F2:1.5 r:.5"

voice 120 square -16 0.06 thm "$THEME_MELODY"
voice 120 triangle -6 0.03 thb "$THEME_BASS"
beat 120 12 thd
$SOX "$TMP/thm.wav" "$TMP/thm_f.wav" gain -3 lowpass 3200
$SOX -m -v 0.5 "$TMP/thm_f.wav" -v 0.45 "$TMP/thb.wav" -v 0.3 "$TMP/thd.wav" "$TMP/theme.wav"
enc "$TMP/theme.wav" theme

voice 100 triangle -6 0.12 mnm "$MENU_MELODY"
voice 100 sine -4 0.05 mnb "$MENU_BASS"
beat 100 12 mnd
$SOX -m -v 0.5 "$TMP/mnm.wav" -v 0.45 "$TMP/mnb.wav" -v 0.2 "$TMP/mnd.wav" "$TMP/themeMenu.wav"
enc "$TMP/themeMenu.wav" themeMenu -2.5

# ---------------------------------------------------------------------------
# effects
# jump: quick rising blip
syn "$TMP/jump.wav" synth 0.16 square 280/760 gain -3 lowpass 3500 fade q 0.005 0.16 0.07 gain -6
enc "$TMP/jump.wav" jump -4

# menu click (also the pause overlay's show/hide)
syn "$TMP/c1.wav" synth 0.07 sine 1250 fade q 0.002 0.07 0.05
syn "$TMP/c2.wav" synth 0.07 noise gain -6 highpass 3000 fade q 0.001 0.02 0.018 gain -12
$SOX -m "$TMP/c1.wav" "$TMP/c2.wav" "$TMP/click.wav"
enc "$TMP/click.wav" menuShowHide -3

# key pickup: two bright notes and a shimmer
voice 300 triangle -4 0.05 key1 "B5:.5 E6:1.5"
syn "$TMP/key2.wav" synth 0.4 sine %31 sine %36 tremolo 18 60 fade q 0.01 0.4 0.3 gain -14
$SOX -m "$TMP/key1.wav" "$TMP/key2.wav" "$TMP/key.wav"
enc "$TMP/key.wav" getKey

# gate opening: a 2 s grinding rumble with a rattle of chains
syn "$TMP/g1.wav" synth 2.0 sawtooth 55/75 gain -3 lowpass 500 tremolo 11 70 fade q 0.05 2.0 0.4
syn "$TMP/g2.wav" synth 2.0 noise bandpass 1800 600 tremolo 23 90 fade q 0.05 2.0 0.5 gain -8
$SOX -m "$TMP/g1.wav" "$TMP/g2.wav" "$TMP/grad.wav"
enc "$TMP/grad.wav" openGrad -3

# crush cry: a falling, wobbling "arg"
syn "$TMP/a1.wav" synth 0.55 sawtooth 420/150 gain -4 lowpass 2200 tremolo 28 55 overdrive 8 fade q 0.01 0.55 0.2
syn "$TMP/a2.wav" synth 0.55 square 210/75 gain -3 lowpass 900 fade q 0.01 0.55 0.25 gain -8
$SOX -m "$TMP/a1.wav" "$TMP/a2.wav" "$TMP/arg.wav"
enc "$TMP/arg.wav" arg

# fish: a splash and two bubbles
syn "$TMP/f1.wav" synth 0.6 brownnoise gain -6 highpass 300 lowpass 5000 fade q 0.005 0.6 0.5
syn "$TMP/f2.wav" synth 0.6 sine 500/1400 fade q 0.005 0.09 0.06 pad 0.2 0.31 gain -6
syn "$TMP/f3.wav" synth 0.6 sine 650/1800 fade q 0.005 0.07 0.05 pad 0.34 0.19 gain -8
$SOX -m "$TMP/f1.wav" "$TMP/f2.wav" "$TMP/f3.wav" "$TMP/fish.wav"
enc "$TMP/fish.wav" fish

# saw: a 1 s loop of a buzzing blade. Every partial and the wobble fit a
# whole number of cycles into the loop, so the end runs straight into the start.
# The filters start from rest, so 3 s are made and the middle second kept: cut
# from the settled sound, its last sample leads into its first like any other.
syn "$TMP/s1.wav" synth 3.0 sawtooth 180 sawtooth 361 gain -6 tremolo 8 35 lowpass 4000
syn "$TMP/s2.wav" synth 3.0 noise bandpass 3000 1500 gain -14
$SOX -m "$TMP/s1.wav" "$TMP/s2.wav" "$TMP/saw.wav" trim ${RATE}s ${RATE}s
enc "$TMP/saw.wav" saw -6

# game over: a falling phrase that ends low and slow
voice 110 square -16 0.15 go1 "G4:1 F#4:1 F4:1 E4:3"
voice 110 triangle -6 0.2 go2 "C3:3 C2:3"
$SOX "$TMP/go1.wav" "$TMP/go1f.wav" gain -3 lowpass 2500
$SOX -m "$TMP/go1f.wav" "$TMP/go2.wav" "$TMP/gameover.wav"
enc "$TMP/gameover.wav" gameover

# victory: rising arpeggio and a held major chord
voice 240 square -16 0.05 v1 "C5:1 E5:1 G5:1 C6:1 G5:1 C6:3"
voice 240 square -18 0.05 v2 "r:5 E5:3"
voice 240 triangle -6 0.1 v3 "C3:2 G2:2 C3:4"
$SOX -m "$TMP/v1.wav" "$TMP/v2.wav" "$TMP/v3.wav" "$TMP/vic.wav" gain -3 lowpass 3500
enc "$TMP/vic.wav" victory

# ---------------------------------------------------------------------------
# check: length, rate, peak
CHK="$ART/sounds_check.txt"
{
    echo "# assets/sounds, checked with sox --i and sox FILE -n stat"
    printf '%-14s %5s %4s %9s %9s %8s\n' file rate ch seconds max_amp peak_dB
    for f in "$OUT"/*.ogg; do
        b=$(basename "$f")
        rate=$(sox --i -r "$f"); ch=$(sox --i -c "$f"); len=$(sox --i -D "$f")
        max=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/{mx=$3} /Minimum amplitude/{mn=$3} END{a=mx<0?-mx:mx; b=mn<0?-mn:mn; printf "%.4f", (a>b?a:b)}')
        db=$(awk -v m="$max" 'BEGIN{ if (m > 0) printf "%.2f", 20*log(m)/log(10); else print "-inf" }')
        printf '%-14s %5s %4s %9.3f %9s %8s\n' "$b" "$rate" "$ch" "$len" "$max" "$db"
    done
} > "$CHK"
cat "$CHK"

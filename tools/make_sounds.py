#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Audio: the six common effects, the phase sounds the levels
play, the demo's tap and the looping background tune.

Every sound is our own synthesis (sines, plucked strings, filtered noise; tools/sound_synth.py), from
the recipes below, so the files can be rebuilt and changed. Effects are 16-bit mono WAV at 44.1 kHz;
the tune is encoded to Ogg Vorbis with oggenc, which this tool needs (Debian: vorbis-tools, also
installed by `scripts/setup-deps --tools`). Loudness is set per sound (quiet clicks, louder outcomes);
every sound starts and ends in silence, and the tune's last bar rings over into its first.

  python3 tools/make_sounds.py [--out assets/Audio] [--only NAME,...] [--list]
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sound_synth import (RATE, adsr, bandpass, curve, fade_edges, fold_loop, highpass, levelled,  # noqa: E402
                         loop_echo, lowpass, mix, mix_into, noise, oscillator, percussive, pluck,
                         remove_dc, samples, scaled, shaped, silence, sine, swell, then)

BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
WARM = ((1, 1.0), (2, 0.25), (3, 0.1))
REED = ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.14))


def note(name):
    """'C5' -> Hz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else -1 if name[1] == "b" else 0)
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# --- the common effects, in SoundEffects order ---------------------------------------------------

def click():
    """A soft wooden tock: a falling sine blip over a breath of noise."""
    body = shaped(sine(curve(1500, 900, 0.05, 0.5), 0.05), percussive(0.05, 0.001, 70))
    tick = shaped(highpass(noise(0.012, 3), 2000), percussive(0.012, 0.0005, 300), 0.25)
    return mix(body, tick)


def pop_select():
    """Two bubbles rising, one after the other: the options appear."""
    a = shaped(oscillator(curve(380, 820, 0.07, 0.6), 0.07, WARM), percussive(0.07, 0.003, 30))
    b = shaped(oscillator(curve(560, 1250, 0.1, 0.6), 0.1, WARM), percussive(0.1, 0.003, 24))
    return mix_into(list(a), b, at=0.07)


def plush():
    """A soft brushed swish with a low cushion under it: the bar starts to move."""
    air = shaped(bandpass(noise(0.2, 7), curve(350, 1400, 0.2, 0.8), 1.5), swell(0.2, 0.35), 1.6)
    cushion = shaped(sine(curve(170, 120, 0.2), 0.2), percussive(0.2, 0.01, 16), 0.35)
    return mix(air, cushion)


def select_right():
    """A bright rising arpeggio of bells that ends on a sparkling chord: right!"""
    out = []
    for i, n in enumerate(["C5", "E5", "G5"]):
        mix_into(out, shaped(oscillator(note(n), 0.3, BELL), percussive(0.3, 0.003, 9)), at=0.09 * i, gain=0.8)
    for n in ["C6", "E6", "G5"]:
        mix_into(out, shaped(oscillator(note(n), 0.75, BELL), percussive(0.75, 0.004, 4.5, 0.1)), at=0.27, gain=0.55)
    sparkle = shaped(highpass(noise(0.5, 5), 5000), percussive(0.5, 0.02, 9, 0.1), 0.06)
    return mix_into(out, sparkle, at=0.27)


def select_wrong():
    """A soft two-note fall on a muted reed, the second note sagging: uh-oh."""
    first = shaped(oscillator(note("E4"), 0.2, REED), adsr(0.2, 0.01, 0.08, 0.7, 0.05))
    sag = curve(note("C4"), note("C4") * 0.94, 0.45, 1.5)
    second = shaped(oscillator(sag, 0.45, REED), adsr(0.45, 0.01, 0.15, 0.6, 0.2))
    return lowpass(then(first, silence(0.03), second), 1800)


def pop_hand():
    """A round bloop as the finger lets go of the bar."""
    blip = shaped(oscillator(curve(950, 380, 0.13, 0.5), 0.13, WARM), percussive(0.13, 0.002, 26))
    tick = shaped(highpass(noise(0.01, 9), 1500), percussive(0.01, 0.0005, 400), 0.2)
    return mix(blip, tick)


# --- sounds the levels and the demo use -----------------------------------------------------------

def footstep():
    """Six soft steps, 0.3 s apart, fading: one phase sound covers a short walk (two steps a walk cycle)."""
    out = []
    for i in range(6):
        thud = shaped(sine(curve(110 if i % 2 else 95, 60, 0.08), 0.08), percussive(0.08, 0.002, 45))
        scuff = shaped(lowpass(noise(0.06, 20 + i), 1200), percussive(0.06, 0.001, 55), 0.7)
        mix_into(out, mix(thud, scuff), at=0.3 * i, gain=1.0 - 0.09 * i)
    return out


def tap():
    """A glassy tap for the demo scene."""
    ring = shaped(oscillator(note("A5"), 0.25, BELL), percussive(0.25, 0.002, 16))
    tick = shaped(highpass(noise(0.02, 3), 3000), percussive(0.02, 0.0005, 200), 0.3)
    return mix(ring, tick)


def whoosh():
    """Air rushing past: a band of noise sweeping up and back down under a swell."""
    length = 0.65
    sweep = then(curve(400, 2600, length * 0.55, 0.7), curve(2600, 700, length * 0.45, 1.2))
    return shaped(bandpass(noise(length, 11), sweep, 2.5), swell(length, 0.55, 1.5, 1.0), 2.0)


def splash():
    """Something lands in water: a deep plop, a rush of spray and a few droplets."""
    plop = shaped(sine(curve(520, 140, 0.12, 0.6), 0.12), percussive(0.12, 0.002, 22))
    spray = shaped(lowpass(noise(0.9, 13), curve(5000, 700, 0.9, 0.6)), percussive(0.9, 0.01, 5.5, 0.2), 0.8)
    out = mix(plop, spray)
    rng = random.Random(4)
    for _ in range(7):
        f = rng.uniform(1400, 2800)
        drop = shaped(sine(curve(f, f * 1.6, 0.05, 0.7), 0.05), percussive(0.05, 0.002, 60), 0.3)
        mix_into(out, drop, at=rng.uniform(0.12, 0.6))
    return out


def boing():
    """A spring let go: a low tone wobbling fast and settling."""
    length = 0.7
    n = samples(length)
    freq = []
    for i in range(n):
        t = i / RATE
        freq.append(190.0 * (1.0 + 0.45 * math.exp(-5.5 * t) * math.sin(2 * math.pi * 11.0 * t)) * (1 + 0.25 * t))
    return shaped(oscillator(freq, length, WARM), percussive(length, 0.004, 4.0, 0.1))


def engine():
    """A small motor starting and revving up: a buzzing low note rising, with a rumble under it."""
    length = 2.0
    pitch = then(curve(48, 52, 0.5), curve(52, 92, 1.1, 0.7), curve(92, 86, 0.4))
    buzz = lowpass(oscillator(pitch, length, ((1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.2), (6, 0.12))),
                   curve(500, 1500, length, 0.8))
    rumble = scaled(lowpass(lowpass(noise(length, 17), 300), 300), 0.8)
    # Firing pulses: the tone throbs at a quarter of its pitch.
    phase, throb = 0.0, []
    for f in pitch:
        phase += 2 * math.pi * f / 4.0 / RATE
        throb.append(0.75 + 0.25 * math.sin(phase))
    body = [a * b for a, b in zip(mix(buzz, rumble), throb)]
    return shaped(body, adsr(length, 0.15, 0.1, 1.0, 0.35))


def crash():
    """A heavy thump, a burst of noise and metal rattling, then a smaller bounce."""
    def hit(seed, weight):
        thump = shaped(sine(curve(95, 38, 0.3, 0.6), 0.3), percussive(0.3, 0.002, 11))
        burst = shaped(lowpass(noise(0.5, seed), curve(6000, 900, 0.5, 0.5)), percussive(0.5, 0.001, 10), 0.9)
        out = mix(thump, burst)
        for i, f in enumerate((523.0, 1187.0, 1873.0, 2711.0, 3320.0)):
            ring = shaped(sine(f * (1 + 0.01 * seed), 0.6), percussive(0.6, 0.001, 7 + 3 * i), 0.16)
            mix_into(out, ring)
        return [v * weight for v in out]
    return mix_into(hit(1, 1.0), hit(2, 0.35), at=0.24)


def pop():
    """A balloon bursting: a sharp crack with a low puff."""
    crack = shaped(highpass(noise(0.09, 21), 900), percussive(0.09, 0.0005, 55))
    puff = shaped(sine(curve(220, 70, 0.12, 0.5), 0.12), percussive(0.12, 0.001, 30), 0.7)
    return mix(crack, puff)


# --- the tune -------------------------------------------------------------------------------------

BPM = 100
CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
          ("G2", ["G3", "B3", "D4"])]
# Sixteen bars, eight eighth-notes each: a question and an answer, then a lighter second half.
# "-" holds the previous note, "." rests.
MELODY = [
    "E5 . G5 . A5 G5 E5 .", "C5 . D5 E5 - . . .", "F5 . A5 . C6 A5 G5 .", "D5 . E5 F5 G5 - . .",
    "E5 . G5 . A5 G5 E5 .", "C5 . D5 E5 - . C5 .", "A4 . C5 D5 E5 . D5 C5", "D5 - - . G4 . . .",
    "G5 . E5 . G5 . A5 .", "E5 - D5 . C5 . . .", "C6 . A5 . G5 . F5 .", "D5 - E5 F5 G5 . . .",
    "G5 . E5 . G5 A5 G5 .", "E5 . D5 C5 D5 . E5 .", "F5 . E5 D5 C5 . D5 .", "C5 - - - . . . .",
]


def tune():
    beat = 60.0 / BPM
    eighth = beat / 2
    bars = len(MELODY)
    loop_length = bars * 4 * beat
    out = []
    for bar, line in enumerate(MELODY):
        bass, chord = CHORDS[bar % 4]
        start = bar * 4 * beat
        # Pad: a soft triangle-ish chord, slow in, ringing into the next bar.
        for n in chord:
            pad = shaped(oscillator(note(n), 4 * beat + 0.6, ((1, 1.0), (3, 0.11), (5, 0.04))),
                         adsr(4 * beat + 0.6, 0.25, 0.5, 0.7, 0.6))
            mix_into(out, pad, at=start, gain=0.07)
        # Bass: root on beats 1 and 3, the fifth on the "and" of 4.
        for b, f, length in ((0, note(bass), 1.6 * beat), (2, note(bass), 1.4 * beat), (3.5, note(bass) * 1.5, 0.45 * beat)):
            tone = shaped(oscillator(f, length, ((1, 1.0), (2, 0.3))), adsr(length, 0.01, 0.25, 0.5, 0.08))
            mix_into(out, tone, at=start + b * beat, gain=0.22)
        # Soft kick on 1 and 3, shaker on every off-beat.
        for b in (0, 2):
            kick = shaped(sine(curve(130, 45, 0.16, 0.5), 0.16), percussive(0.16, 0.002, 24))
            mix_into(out, kick, at=start + b * beat, gain=0.3)
        for e in range(1, 8, 2):
            shaker = shaped(highpass(noise(0.05, bar * 8 + e), 6000), percussive(0.05, 0.004, 70))
            mix_into(out, shaker, at=start + e * eighth, gain=0.07 if e % 4 == 3 else 0.045)
        # Lead: a plucked string; held notes ("-") lengthen the note before.
        steps = line.split()
        for i, step in enumerate(steps):
            if step in ("-", "."):
                continue
            held = 1
            while i + held < len(steps) and steps[i + held] == "-":
                held += 1
            length = held * eighth + 0.35
            string = pluck(note(step), length, 0.55, seed=bar * 8 + i)
            mix_into(out, shaped(string, adsr(length, 0.003, 0.05, 1.0, 0.12)), at=start + i * eighth, gain=0.3)
    looped = fold_loop(out, loop_length)
    # A dotted-eighth echo, running round the loop, for some space.
    return loop_echo(looped, eighth * 1.5, 0.3, 0.22)


# name: (recipe, loudness, encode as Ogg Vorbis). Loudness is the RMS in dBFS of a sound's loudest 50 ms
# (of the whole tune for the tune), with peaks kept under -1 dBFS: taps and clicks sit low, outcomes
# and level moments higher, the tune under the effects. The first six are the SoundEffects list, in order.
SOUNDS = {
    "Click": (click, -18.0, False),
    "PopSelect": (pop_select, -16.0, False),
    "Plush": (plush, -18.0, False),
    "SelectRight": (select_right, -12.0, False),
    "SelectWrong": (select_wrong, -13.0, False),
    "PopHand": (pop_hand, -16.0, False),
    "Footstep": (footstep, -18.0, False),
    "Tap": (tap, -16.0, False),
    "Phase_Whoosh": (whoosh, -13.0, False),
    "Phase_Splash": (splash, -12.0, False),
    "Phase_Boing": (boing, -12.0, False),
    "Phase_Engine": (engine, -13.0, False),
    "Phase_Crash": (crash, -10.0, False),
    "Phase_Pop": (pop, -12.0, False),
    "Bgm_Main": (tune, -20.0, True),
}


def write_wav(path, data):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in data))


def render(name):
    recipe, loudness_db, is_loop = SOUNDS[name]
    data = remove_dc(recipe())
    if is_loop:  # a loop is seamless already: its ends must not be faded
        return levelled(data, loudness_db, window=None)
    return levelled(fade_edges(data), loudness_db)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Audio"))
    parser.add_argument("--only", help="comma-separated names to rebuild (default: all)")
    parser.add_argument("--list", action="store_true", help="print the sound names and exit")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SOUNDS))
        return
    names = args.only.split(",") if args.only else list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit(f"make_sounds: unknown sound {', '.join(unknown)} (--list shows them)")
    oggenc = shutil.which("oggenc")
    if any(SOUNDS[n][2] for n in names) and not oggenc:
        sys.exit("make_sounds: oggenc not found; it encodes the tune (apt-get install vorbis-tools, "
                 "or scripts/setup-deps --tools)")
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        data = render(name)
        if SOUNDS[name][2]:
            path = os.path.join(args.out, name + ".ogg")
            with tempfile.TemporaryDirectory() as work:
                wav = os.path.join(work, name + ".wav")
                write_wav(wav, data)
                # A fixed serial number keeps the output the same from run to run.
                subprocess.run([oggenc, "--quiet", "-q", "4", "-s", "1", "-o", path, wav], check=True)
        else:
            path = os.path.join(args.out, name + ".wav")
            write_wav(path, data)
        print(f"{path}  {len(data) / RATE:.2f} s")


if __name__ == "__main__":
    main()

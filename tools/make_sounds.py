#!/usr/bin/env python3
"""Synthesises the game's sound effects and music into assets/Audio.

Effects are 16-bit mono WAV; the music is encoded to Ogg Vorbis with oggenc (vorbis-tools) when it
is installed, else left as WAV. Every sound is made from sine and noise voices with simple
envelopes, so the files are ours and can be rebuilt:  python3 tools/make_sounds.py [--out assets/Audio]
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import wave

RATE = 22050


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freqs, length, volume=0.5, attack=0.005, release=0.05, decay=0.0, glide=0.0):
    """A chord of sines; `glide` bends every pitch by that many octaves over the length."""
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        bend = 2.0 ** (glide * t / length)
        s = sum(math.sin(2 * math.pi * f * bend * t) for f in freqs) / len(freqs)
        amp = volume * envelope(t, length, attack, release) * math.exp(-decay * t)
        out.append(s * amp)
    return out


def noise(length, volume=0.3, decay=20.0, seed=1):
    rng = random.Random(seed)
    out = []
    prev = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        prev = 0.6 * prev + 0.4 * rng.uniform(-1, 1)  # a soft low-passed hiss
        out.append(prev * volume * math.exp(-decay * t) * envelope(t, length, 0.002, 0.02))
    return out


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def silence(length):
    return [0.0] * int(length * RATE)


def music():
    """An eight-bar loop: a soft pentatonic melody over a bass line, 110 beats a minute."""
    beat = 60.0 / 110.0
    scale = [261.63, 293.66, 329.63, 392.00, 440.00, 523.25]
    melody = [0, 2, 4, 2, 3, 4, 5, 4, 2, 1, 0, 1, 2, 4, 3, 2, 0, 2, 4, 5, 4, 3, 2, 1, 0, 1, 2, 1, 0, 0, 2, 0]
    bass = [130.81, 130.81, 110.00, 110.00, 146.83, 146.83, 98.00, 98.00]
    lead = then(*[tone([scale[n]], beat, 0.22, 0.01, 0.12, 2.0) for n in melody])
    low = then(*[tone([f, f * 1.5], beat * 4, 0.14, 0.05, 0.3, 0.3) for f in bass])
    return mix(lead, low)


SOUNDS = {
    "Click": lambda: tone([1200.0], 0.06, 0.45, 0.001, 0.03, 30.0),
    "PopSelect": lambda: then(tone([520.0, 780.0], 0.09, 0.4, 0.002, 0.03, 8.0, 0.5),
                              tone([780.0, 1170.0], 0.12, 0.35, 0.002, 0.06, 8.0, 0.3)),
    "Plush": lambda: mix(noise(0.25, 0.5, 14.0, 7), tone([180.0], 0.25, 0.25, 0.01, 0.1, 10.0, -0.5)),
    "SelectRight": lambda: then(tone([523.25, 659.25], 0.12, 0.4), tone([659.25, 783.99], 0.12, 0.4),
                                tone([783.99, 1046.5], 0.3, 0.4, 0.005, 0.2, 3.0)),
    "SelectWrong": lambda: then(tone([311.13, 329.63], 0.18, 0.4, 0.005, 0.05, 2.0),
                                tone([233.08, 246.94], 0.35, 0.4, 0.005, 0.2, 3.0, -0.2)),
    "PopHand": lambda: tone([660.0], 0.15, 0.45, 0.002, 0.08, 12.0, -0.8),
    "Tap": lambda: mix(tone([880.0, 1320.0], 0.18, 0.4, 0.002, 0.1, 14.0), noise(0.05, 0.2, 60.0, 3)),
    "Footstep": lambda: mix(noise(0.09, 0.4, 40.0, 11), tone([90.0], 0.09, 0.3, 0.002, 0.05, 30.0)),
    "Bgm_Main": music,
}

# Long sounds ship compressed.
ENCODE_OGG = {"Bgm_Main"}


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    oggenc = shutil.which("oggenc")
    for name, make in SOUNDS.items():
        path = os.path.join(args.out, name + ".wav")
        write(path, make())
        if name in ENCODE_OGG and oggenc:
            ogg = os.path.join(args.out, name + ".ogg")
            # A fixed serial number keeps the output the same from run to run.
            subprocess.run([oggenc, "--quiet", "-q", "3", "-s", "1", "-o", ogg, path], check=True)
            os.remove(path)
            path = ogg
        print(path)


if __name__ == "__main__":
    main()

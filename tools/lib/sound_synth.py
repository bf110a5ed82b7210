"""Small synthesiser for tools/make-sounds: oscillators, noise, filters and envelopes over plain lists
of float samples in -1..1 at RATE samples a second. Everything is deterministic (seeded noise), so the
same recipe always gives the same file.
"""
import math
import random

RATE = 44100
TAU = 2.0 * math.pi


def samples(seconds):
    return max(0, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * samples(seconds)


# --- envelopes -----------------------------------------------------------------------------------

def smooth_step(x):
    """0..1 with zero slope at both ends: fades built from it never click."""
    x = min(1.0, max(0.0, x))
    return 0.5 - 0.5 * math.cos(math.pi * x)


def _release(out, r):
    """Fades the last `r` samples of an envelope smoothly to 0, in place; returns it."""
    n = len(out)
    for i in range(max(0, n - r), n):
        out[i] *= smooth_step((n - i) / r)
    return out


def adsr(length, attack=0.005, decay=0.1, sustain=0.7, release=0.05):
    """Attack to 1, exponential-like decay to `sustain`, held, then a smooth release to 0 at the end."""
    n = samples(length)
    out = [0.0] * n
    a, d, r = samples(attack), samples(decay), samples(release)
    for i in range(n):
        if i < a:
            v = smooth_step(i / a)
        elif d > 0 and i < a + d:
            # exp(-4k), stretched to land exactly on the sustain level: no step at the decay's end.
            k = (math.exp(-4.0 * (i - a) / d) - math.exp(-4.0)) / (1.0 - math.exp(-4.0))
            v = sustain + (1.0 - sustain) * k
        else:
            v = sustain
        out[i] = v
    return _release(out, r)


def percussive(length, attack=0.002, decay_rate=10.0, release=0.02):
    """A quick rise then exp(-decay_rate * t), faded to silence over the last `release` seconds."""
    n = samples(length)
    a, r = max(1, samples(attack)), samples(release)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        out[i] = smooth_step(i / a) * math.exp(-decay_rate * max(0.0, t - attack))
    return _release(out, r)


def swell(length, peak_at=0.5, attack_shape=1.0, release_shape=1.0):
    """Rises smoothly to 1 at `peak_at` (fraction of the length) and falls smoothly back to 0."""
    n = samples(length)
    p = max(1, int(n * peak_at))
    out = [0.0] * n
    for i in range(n):
        if i < p:
            out[i] = smooth_step(i / p) ** attack_shape
        else:
            out[i] = smooth_step((n - i) / max(1, n - p)) ** release_shape
    return out


# --- sources -------------------------------------------------------------------------------------

def curve(start, end, length, shape=1.0):
    """A value moving from `start` to `end` over the length; shape > 1 eases in, < 1 eases out."""
    n = samples(length)
    if n <= 1:
        return [float(end)] * n
    return [start + (end - start) * (i / (n - 1)) ** shape for i in range(n)]


def oscillator(freq, length, partials=((1, 1.0),), phase=0.0):
    """A sum of harmonics (multiple, amplitude); `freq` is a number or a per-sample list (a glide, whose
    own length then wins)."""
    freqs = freq if isinstance(freq, list) else [float(freq)] * samples(length)
    n = len(freqs)
    norm = sum(abs(a) for _, a in partials)
    out = [0.0] * n
    ph = phase
    sin = math.sin
    for i in range(n):
        s = 0.0
        for mult, amp in partials:
            s += amp * sin(ph * mult)
        out[i] = s / norm
        ph += TAU * freqs[i] / RATE
    return out


def sine(freq, length):
    return oscillator(freq, length)


def pluck(freq, length, brightness=0.5, seed=1):
    """Plucked string (Karplus-Strong): a burst of noise circulating through a damped delay line."""
    rng = random.Random(seed)
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # Soften the burst so high notes are not harsh.
    for _ in range(2):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    n = samples(length)
    out = [0.0] * n
    keep = 0.5 + 0.5 * brightness  # weight of the newer sample in the averaging filter
    damping = 0.996
    prev = 0.0
    for i in range(n):
        j = i % period
        cur = line[j]
        out[i] = cur
        line[j] = damping * (keep * cur + (1.0 - keep) * prev)
        prev = cur
    return out


def noise(length, seed=1):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(length))]


# --- filters -------------------------------------------------------------------------------------

def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or a per-sample list."""
    cut = cutoff if isinstance(cutoff, list) else None
    out = [0.0] * len(x)
    y = 0.0
    k_fixed = 1.0 - math.exp(-TAU * float(cutoff) / RATE) if cut is None else 0.0
    for i, v in enumerate(x):
        k = k_fixed if cut is None else 1.0 - math.exp(-TAU * cut[min(i, len(cut) - 1)] / RATE)
        y += k * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, centre, q=2.0):
    """State-variable band-pass; `centre` in Hz, a number or a per-sample list (a sweep)."""
    cen = centre if isinstance(centre, list) else None
    out = [0.0] * len(x)
    low = band = 0.0
    damp = 1.0 / q
    for i, v in enumerate(x):
        fc = float(centre) if cen is None else cen[min(i, len(cen) - 1)]
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.0) / RATE)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


# --- combining -----------------------------------------------------------------------------------

def shaped(x, env, gain=1.0):
    return [a * b * gain for a, b in zip(x, env)]


def scaled(x, gain):
    return [a * gain for a in x]


def mix_into(target, part, at=0.0, gain=1.0):
    """Adds `part` into `target` starting `at` seconds in, growing the target when needed."""
    start = samples(at)
    end = start + len(part)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, v in enumerate(part):
        target[start + i] += v * gain
    return target


def mix(*parts):
    out = []
    for p in parts:
        mix_into(out, p)
    return out


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def fold_loop(x, loop_length):
    """Wraps everything past the loop's end back onto its start, so tails ring across the loop point."""
    n = samples(loop_length)
    out = list(x[:n]) + [0.0] * max(0, n - len(x))
    for i in range(n, len(x)):
        out[i % n] += x[i]
    return out


def loop_echo(x, delay, feedback=0.3, wet=0.25):
    """A feedback delay whose line runs round the buffer, so the echoes of a loop's end sound at its start."""
    d = samples(delay)
    n = len(x)
    line = [0.0] * n
    for _ in range(2):  # the second pass hears the tail of the first across the loop point
        for i in range(n):
            line[i] = x[i - d] + feedback * line[i - d]  # negative indexes wrap round the loop
    return [a + wet * b for a, b in zip(x, line)]


def fade_edges(x, fade_in=0.002, fade_out=0.005):
    """Guarantees silence at both ends, so no sound starts or stops with a click."""
    n = len(x)
    a, r = min(n, samples(fade_in)), min(n, samples(fade_out))
    out = list(x)
    for i in range(a):
        out[i] *= smooth_step(i / a)
    for i in range(r):
        out[n - 1 - i] *= smooth_step(i / r)
    return out


def remove_dc(x):
    mean = sum(x) / max(1, len(x))
    return [v - mean for v in x]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def loudest_window_rms(x, window=0.05):
    """The RMS of the loudest `window` seconds: how loud a short sound seems, roughly."""
    w = max(1, samples(window))
    acc = sum(v * v for v in x[:w])
    best = acc
    for i in range(w, len(x)):
        acc += x[i] * x[i] - x[i - w] * x[i - w]
        best = max(best, acc)
    return math.sqrt(max(0.0, best) / w)


def levelled(x, loudness_db, ceiling_db=-1.0, window=0.05):
    """Scaled so its loudest `window` seconds (the whole sound when None) have an RMS of `loudness_db`
    dBFS, never peaking above `ceiling_db`."""
    level = rms(x) if window is None else loudest_window_rms(x, window)
    top = peak(x)
    if level <= 0.0 or top <= 0.0:
        return list(x)
    gain = min(10.0 ** (loudness_db / 20.0) / level, 10.0 ** (ceiling_db / 20.0) / top)
    return scaled(x, gain)

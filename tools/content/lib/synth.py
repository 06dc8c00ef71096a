"""A small synthesiser: oscillators, envelopes, noise and FFT filters on numpy arrays."""

import numpy as np

RATE = 22050


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def freq_line(f0, f1, dur, curve="exp"):
    n = int(dur * RATE)
    if curve == "exp":
        return f0 * (f1 / f0) ** (np.arange(n) / max(1, n - 1))
    return np.linspace(f0, f1, n)


def osc(freq, dur, shape="sine", pw=0.5):
    n = int(dur * RATE)
    f = np.broadcast_to(np.asarray(freq, np.float64), (n,)) if np.ndim(freq) == 0 else freq[:n]
    phase = np.cumsum(f) / RATE
    ph = phase % 1.0
    if shape == "sine":
        return np.sin(2 * np.pi * phase)
    if shape == "square":
        return np.where(ph < pw, 1.0, -1.0) * 0.7
    if shape == "saw":
        return (2 * ph - 1) * 0.7
    if shape == "tri":
        return 2 * np.abs(2 * ph - 1) - 1
    raise ValueError(shape)


def noise(dur, seed=0):
    return np.random.default_rng(seed).uniform(-1, 1, int(dur * RATE))


def env(dur, a=0.005, d=0.1, s=0.0, r=0.05, hold=None):
    """ADSR; hold = time the sustain lasts (default: what is left)."""
    n = int(dur * RATE)
    e = np.zeros(n)
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    nh = n - na - nd - nr if hold is None else int(hold * RATE)
    nh = max(0, nh)
    seg = np.concatenate([np.linspace(0, 1, max(1, na), endpoint=False),
                          np.linspace(1, s, max(1, nd), endpoint=False),
                          np.full(nh, s), np.linspace(s, 0, max(1, nr))])
    m = min(n, len(seg))
    e[:m] = seg[:m]
    return e


def decay(dur, k):
    return np.exp(-t_axis(dur) * k)


def filt(x, lo=None, hi=None):
    """Band limit by FFT: keep lo..hi Hz (soft edges)."""
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    g = np.ones_like(f)
    if hi is not None:
        g *= 1 / (1 + (f / hi) ** 4)
    if lo is not None:
        g *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** 4)
    return np.fft.irfft(X * g, len(x))


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def at(x, t, total):
    out = np.zeros(int(total * RATE))
    i = int(t * RATE)
    m = min(len(x), len(out) - i)
    if m > 0:
        out[i:i + m] += x[:m]
    return out


def normalize(x, peak=0.8):
    m = np.max(np.abs(x)) or 1.0
    return np.tanh(1.5 * x / m) / np.tanh(1.5) * peak


def fade(x, fin=0.003, fout=0.02):
    n = len(x)
    a, b = int(fin * RATE), int(fout * RATE)
    y = x.copy()
    if a:
        y[:a] *= np.linspace(0, 1, a)
    if b:
        y[n - b:] *= np.linspace(1, 0, b)
    return y


def note_hz(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + (octave - 4) * 12) / 12)


def write_wav(path, x):
    import wave
    y = np.clip(x, -1, 1)
    data = (y * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)

"""How loud a sound is, measured the way the content checker measures the encoded files:
K-weighted (a high shelf above 1.5 kHz and a low cut below 38 Hz, as in broadcast loudness
meters), then the loudest 200-ms window, in dB (LK). Short sounds count their window's
silence too, as the ear does."""

import numpy as np

WINDOW = 0.2
HOP = 0.02


def _biquad_response(b, a, f, rate):
    z = np.exp(-1j * 2 * np.pi * f / rate)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_filters(rate):
    """The two K-weighting biquads for a sample rate (RBJ shelf and high pass)."""
    w = 2 * np.pi * 1500.0 / rate
    amp = 10 ** (4.0 / 40)
    alpha = np.sin(w) / (2 * (1 / np.sqrt(2)))
    cw = np.cos(w)
    sa = 2 * np.sqrt(amp) * alpha
    shelf = ([amp * ((amp + 1) + (amp - 1) * cw + sa), -2 * amp * ((amp - 1) + (amp + 1) * cw),
              amp * ((amp + 1) + (amp - 1) * cw - sa)],
             [(amp + 1) - (amp - 1) * cw + sa, 2 * ((amp - 1) - (amp + 1) * cw),
              (amp + 1) - (amp - 1) * cw - sa])
    w = 2 * np.pi * 38.0 / rate
    alpha = np.sin(w) / (2 * 0.5)
    cw = np.cos(w)
    high = ([(1 + cw) / 2, -(1 + cw), (1 + cw) / 2], [1 + alpha, -2 * cw, 1 - alpha])
    return shelf, high


def k_weight(x, rate):
    n = len(x)
    f = np.fft.rfftfreq(n, 1 / rate)
    g = np.ones(len(f), complex)
    for b, a in k_filters(rate):
        g *= _biquad_response(b, a, f, rate)
    return np.fft.irfft(np.fft.rfft(x) * np.abs(g), n)


def loudness(x, rate):
    y = k_weight(np.asarray(x, np.float64), rate) ** 2
    win, hop = int(WINDOW * rate), int(HOP * rate)
    if len(y) < win:
        y = np.concatenate([y, np.zeros(win - len(y))])
    c = np.concatenate([[0.0], np.cumsum(y)])
    starts = np.arange(0, len(y) - win + 1, hop)
    power = (c[starts + win] - c[starts]) / win
    return -0.691 + 10 * np.log10(max(power.max(), 1e-12))

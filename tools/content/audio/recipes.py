"""Sound effect recipes: every effect as a short synthesis function."""

import numpy as np

from lib.loudness import loudness
from lib.synth import (RATE, at, decay, env, fade, filt, freq_line, mix, noise, normalize,
                       note_hz, osc, t_axis)

N = note_hz


def blip(f0, f1, dur, shape="sine", k=30, vol=1.0):
    return osc(freq_line(f0, f1, dur), dur, shape) * decay(dur, k) * vol


def chime(notes, step, dur_each, shape="sine", k=9, total=None):
    total = total or step * len(notes) + dur_each
    parts = []
    for i, n in enumerate(notes):
        tone = (osc(N(n), dur_each, shape) + 0.3 * osc(N(n) * 2, dur_each, "sine"))
        parts.append(at(tone * decay(dur_each, k) * env(dur_each, 0.003, 0.01, 1.0, 0.05),
                        i * step, total))
    return mix(*parts)


def boom(dur, lo_hz=900, seed=1, sub=55.0):
    n = noise(dur, seed) * decay(dur, 4.5 / dur)
    n = filt(n, hi=lo_hz)
    s = osc(freq_line(sub * 2, sub * 0.6, dur), dur, "sine") * decay(dur, 5 / dur)
    crack = filt(noise(0.08, seed + 1), lo=1500) * decay(0.08, 40)
    return mix(n * 1.0, s * 0.9, crack * 0.5)


def whoosh(dur, f0, f1, seed=2):
    x = noise(dur, seed)
    out = np.zeros_like(x)
    # a sweeping band: filter overlapping segments
    seg = int(0.05 * RATE)
    win = np.hanning(2 * seg)
    centres = freq_line(f0, f1, dur)
    for i in range(0, len(x) - 2 * seg, seg):
        c = centres[i]
        out[i:i + 2 * seg] += filt(x[i:i + 2 * seg] * win, lo=c * 0.6, hi=c * 1.6)
    return out * env(dur, dur * 0.3, dur * 0.2, 0.6, dur * 0.4)


def sfx():
    s = {}
    s["button"] = mix(blip(1500, 900, 0.07, "sine", 50), blip(3000, 1800, 0.03, "sine", 90) * 0.3)
    s["button_action"] = mix(whoosh(0.45, 400, 3000) * 0.8, chime(["E6"], 0.1, 0.2) * 0.2)
    s["Item_gold"] = chime(["E6", "B6"], 0.06, 0.22, "sine", 14)
    s["get_item_gold"] = s["Item_gold"]
    s["Item_shield"] = chime(["C5", "E5", "G5", "C6"], 0.05, 0.25, "tri", 10)
    s["get_item"] = chime(["G5", "C6", "E6"], 0.05, 0.22, "tri", 12)
    s["Item_up"] = mix(chime(["C5", "G5", "C6", "E6", "G6"], 0.045, 0.2, "square", 14) * 0.5,
                       blip(300, 1200, 0.35, "tri", 4) * 0.3)
    s["player_level_up"] = s["Item_up"]
    d = 1.1
    s["Transform_hero_0"] = mix(osc(freq_line(120, 900, d), d, "saw") * env(d, 0.05, 0.1, 0.8,
                                                                            0.3) * 0.35,
                                filt(noise(d, 3), lo=2000) * env(d, 0.4, 0.2, 0.5, 0.4) * 0.3,
                                at(chime(["C6", "E6", "G6", "C7"], 0.06, 0.4, "sine", 6), 0.7,
                                   d + 0.3) * 0.5)
    d = 0.8
    s["Transform_hero_1"] = osc(freq_line(800, 110, d), d, "tri") * env(d, 0.01, 0.1, 0.7,
                                                                        0.3) * 0.6
    s["boss_explo_00"] = boom(1.6, 1200, 5, 48)
    s["boss_explo_01"] = mix(boom(2.4, 1000, 6, 40), at(boom(1.4, 1600, 7, 60), 0.35, 2.4) * 0.7)
    s["Select"] = blip(900, 1300, 0.1, "tri", 35) * 0.8
    s["select_enhance"] = chime(["A5", "E6"], 0.05, 0.18, "sine", 16)
    s["enhance"] = mix(chime(["C5", "E5", "G5", "C6", "E6"], 0.07, 0.45, "square", 7) * 0.45,
                       whoosh(0.5, 800, 5000) * 0.4)
    s["item_buy"] = chime(["G5", "D6", "G6"], 0.07, 0.3, "sine", 10)
    s["test_sound_1"] = chime(["C5", "G5", "C6", "E6"], 0.11, 0.8, "tri", 4)
    s["test_sound_2"] = chime(["A4", "E5", "A5", "C6"], 0.11, 0.8, "tri", 4)
    s["test_sound_3"] = chime(["F4", "C5", "F5", "A5"], 0.11, 0.8, "tri", 4)
    s["shot_pulse"] = blip(1300, 520, 0.08, "square", 45) * 0.35
    s["shot_leaf"] = blip(1800, 900, 0.07, "tri", 50) * 0.45
    s["shot_beam"] = mix(osc(freq_line(220, 180, 0.14), 0.14, "saw") * decay(0.14, 18),
                         blip(2400, 1800, 0.1, "sine", 40) * 0.3) * 0.35
    s["shot_bolt"] = mix(filt(noise(0.1, 9), lo=1200, hi=6000) * decay(0.1, 35) * 0.6,
                         blip(600, 200, 0.1, "square", 30) * 0.25)
    s["shot_super"] = mix(blip(900, 300, 0.12, "saw", 25) * 0.4,
                          filt(noise(0.12, 10), lo=800) * decay(0.12, 30) * 0.3)
    s["bomb_fire"] = mix(whoosh(0.5, 300, 2500) * 0.6, boom(0.5, 700, 11, 70) * 0.5)
    s["boss_shot"] = mix(blip(260, 90, 0.18, "sine", 16), filt(noise(0.1, 12), hi=1200) *
                         decay(0.1, 30) * 0.5) * 0.6
    s["boss_beam"] = mix(osc(freq_line(150, 600, 0.45), 0.45, "saw") * env(0.45, 0.05, 0.1,
                                                                           0.6, 0.15) * 0.3,
                         filt(noise(0.45, 13), lo=3000) * env(0.45, 0.1, 0.1, 0.4, 0.2) * 0.2)
    s["explosion0"] = boom(0.3, 2200, 14, 90) * 0.7
    s["explosion1"] = boom(0.5, 1800, 15, 70) * 0.8
    s["explosion3"] = boom(0.75, 1400, 16, 60)
    s["explosion_big"] = boom(1.3, 1100, 17, 45)
    s["game_over"] = chime(["E5", "C5", "A4", "F4"], 0.22, 0.7, "tri", 3)
    s["sprint"] = mix(whoosh(0.9, 200, 1800) * 0.8,
                      osc(freq_line(80, 200, 0.9), 0.9, "saw") * env(0.9, 0.2, 0.2, 0.5, 0.3)
                      * 0.15)
    d = 1.8
    t = t_axis(d)
    siren = osc(np.where((t * 2.5) % 1 < 0.5, 660.0, 520.0), d, "square") * 0.35
    s["warning"] = filt(siren, hi=2500) * env(d, 0.02, 0.05, 1.0, 0.2)
    s["count"] = blip(880, 880, 0.16, "sine", 12) * env(0.16, 0.002, 0.01, 1, 0.05)
    d = 1.6
    s["Transform_boss"] = mix(osc(freq_line(60, 240, d), d, "saw") * env(d, 0.1, 0.2, 0.7, 0.4)
                              * 0.4, filt(noise(d, 18), lo=1500) * env(d, 0.6, 0.2, 0.4, 0.5)
                              * 0.25, at(boom(0.8, 1500, 19, 60) * 0.6, 0.8, d))
    return {k: level(fade(normalize(v)), FIRING_LEVEL if k in FIRING else EFFECT_LEVEL)
            for k, v in s.items()}


# Every effect is levelled to one loudness, except the weapon sounds a skill repeats
# several times a second while it fires: those sit lower, so steady fire never buries
# pick-ups, alarms and explosions. The content checker holds the encoded files to these.
EFFECT_LEVEL = -13.0  # LK
FIRING_LEVEL = -21.0
FIRING = {"shot_pulse", "shot_leaf", "shot_beam", "shot_bolt", "shot_super", "bomb_fire",
          "boss_shot", "boss_beam"}
CEILING = 0.95


def level(x, target):
    """Scales x to the target loudness; peaks above the ceiling are rounded off softly, and
    the loudness they take away is made up in the next pass."""
    y = x
    for _ in range(4):
        y = y * 10 ** ((target - loudness(y, RATE)) / 20)
        over = np.abs(y) > CEILING * 0.8
        if over.any():
            knee = CEILING * 0.8
            y = np.where(over, np.sign(y) * (knee + (CEILING - knee) *
                                             np.tanh((np.abs(y) - knee) / (CEILING - knee))), y)
    return y

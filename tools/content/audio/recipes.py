"""Sound recipes: every effect and music track as a short synthesis function."""

import numpy as np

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
    # loudness: frequent sounds sit well below the music, alarms are not shrill
    peak = {"shot_pulse": 0.22, "shot_leaf": 0.22, "shot_beam": 0.25, "shot_bolt": 0.3,
            "shot_super": 0.3, "boss_shot": 0.45, "boss_beam": 0.45, "warning": 0.45,
            "count": 0.6, "Transform_hero_1": 0.6, "explosion0": 0.55, "explosion1": 0.6,
            "Item_gold": 0.55, "get_item_gold": 0.55, "button": 0.6, "Select": 0.6}
    return {k: fade(normalize(v, peak.get(k, 0.8))) for k, v in s.items()}


# ------------------------------------------------------------------------------ music
def _drums(total, bpm, pattern, seed=20):
    beat = 60.0 / bpm
    kick = osc(freq_line(160, 50, 0.2), 0.2, "sine") * decay(0.2, 18) * 0.6
    snare = mix(filt(noise(0.18, seed), lo=900, hi=7000) * decay(0.18, 22) * 0.6,
                osc(200, 0.18, "tri") * decay(0.18, 30) * 0.3)
    hat = filt(noise(0.05, seed + 1), lo=6000) * decay(0.05, 70) * 0.25
    parts = []
    steps = int(total / (beat / 4))
    for i in range(steps):
        t = i * beat / 4
        ch = pattern[i % len(pattern)]
        if ch == "k":
            parts.append(at(kick, t, total))
        elif ch == "s":
            parts.append(at(snare, t, total))
        elif ch == "h":
            parts.append(at(hat, t, total))
        elif ch == "x":
            parts.append(at(kick, t, total))
            parts.append(at(hat, t, total))
    return mix(*parts) if parts else np.zeros(int(total * RATE))


def _voice(freq, dur, kind):
    if kind == "pad":
        x = (osc(freq, dur, "saw") + osc(freq * 1.007, dur, "saw") +
             osc(freq * 0.5, dur, "tri") * 0.3)
        x = filt(x, lo=180, hi=1800) * env(dur, 0.25, 0.3, 0.7, 0.5)
        return x * 0.2
    if kind == "arp":
        x = filt(osc(freq, dur, "square", 0.25), hi=3200)
        return x * decay(dur, 9) * env(dur, 0.003, 0.02, 1, 0.03) * 0.26
    if kind == "bass":
        x = filt(osc(freq, dur, "saw"), hi=700) + osc(freq, dur, "tri") * 0.3
        return x * env(dur, 0.005, 0.15, 0.6, 0.05) * 0.2
    if kind == "lead":
        vib = freq * (1 + 0.004 * np.sin(2 * np.pi * 5.5 * t_axis(dur)))
        return filt(osc(vib, dur, "square", 0.4), hi=3000) * env(dur, 0.02, 0.1, 0.7, 0.1) * 0.3
    raise ValueError(kind)


CHORDS = {"Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "C": ["C4", "E4", "G4"],
          "G": ["G3", "B3", "D4"], "Em": ["E3", "G3", "B3"], "Dm": ["D3", "F3", "A3"],
          "Bb": ["Bb2", "D3", "F3"], "A": ["A3", "C#4", "E4"], "E": ["E3", "G#3", "B3"]}


def song(bpm, chords, bars_per_chord, drum_pattern, lead=None, arp_rate=4, loops=2):
    beat = 60.0 / bpm
    bar = 4 * beat
    total = bar * bars_per_chord * len(chords) * loops
    tail = 1.5
    buf = np.zeros(int((total + tail) * RATE))

    def add(x, t):
        i = int(t * RATE)
        m = min(len(x), len(buf) - i)
        if m > 0:
            buf[i:i + m] += x[:m]

    t = 0.0
    for _ in range(loops):
        for ch in chords:
            notes = [N(n) for n in CHORDS[ch]]
            dur = bar * bars_per_chord
            for f in notes:
                add(_voice(f, dur, "pad"), t)
            for b in range(bars_per_chord * 4):
                add(_voice(notes[0] / 2, beat * 0.9, "bass"), t + b * beat)
            step = beat / arp_rate
            seq = notes + [notes[1] * 2, notes[2] * 2, notes[1] * 2]
            for k in range(int(dur / step)):
                add(_voice(seq[k % len(seq)] * 2, step * 0.95, "arp"), t + k * step)
            t += dur
    if lead:
        t = bar * bars_per_chord * len(chords)  # the melody plays in the second pass
        for name, beats in lead:
            if name != "-":
                add(_voice(N(name), beats * beat * 0.95, "lead"), t)
            t += beats * beat
    add(_drums(total, bpm, drum_pattern), 0)
    # fold the tail onto the start so the loop is seamless
    n = int(total * RATE)
    out = buf[:n].copy()
    out[:len(buf) - n] += buf[n:]
    return normalize(out, 0.7)


MENU_LEAD = [("E5", 2), ("D5", 1), ("C5", 1), ("A4", 4), ("F5", 2), ("E5", 1), ("C5", 1),
             ("A4", 4), ("G5", 2), ("E5", 2), ("C5", 2), ("D5", 2), ("B4", 4), ("-", 4)]
PLAY_LEAD = [("A4", 1), ("C5", 1), ("E5", 1), ("A5", 1), ("G5", 2), ("E5", 2),
             ("F5", 1), ("E5", 1), ("C5", 1), ("A4", 1), ("C5", 4),
             ("G4", 1), ("B4", 1), ("D5", 1), ("G5", 1), ("F5", 2), ("D5", 2),
             ("E5", 2), ("D5", 1), ("B4", 1), ("E5", 4)]
BOSS_LEAD = [("D5", 1), ("F5", 1), ("A5", 2), ("G5", 1), ("F5", 1), ("D5", 2),
             ("Bb4", 1), ("D5", 1), ("F5", 2), ("E5", 4),
             ("D5", 1), ("F5", 1), ("A5", 2), ("C6", 2), ("Bb5", 2),
             ("A5", 2), ("G5", 1), ("E5", 1), ("A5", 4)]


def music():
    return {
        "Bgm_normal": song(96, ["Am", "F", "C", "G"], 2, "k...h...s...h...", MENU_LEAD),
        "music_menu0": song(96, ["C", "G", "Am", "F"], 2, "k...h...s...h..h.", MENU_LEAD),
        "music_play0": song(132, ["Am", "F", "C", "G"], 2, "x.h.s.h.x.h.s.hh", PLAY_LEAD,
                            loops=2),
        "Bgm_battle": song(144, ["Dm", "Bb", "C", "A"], 2, "x.hkshh.x.hks.hh", BOSS_LEAD,
                           loops=2),
    }

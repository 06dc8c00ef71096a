"""Music: one looping track for the menus, one for battles and one for bosses.

A track is a tempo, a sound (the voices it plays with) and a list of sections; a section is
a chord progression with the parts that play over it. The track is rendered once around
and whatever rings past its end (pad releases, the last notes' tails) is folded onto its
start, so the loop has no seam and begins on sound rather than on silence.
"""

import numpy as np

from lib.synth import RATE, decay, env, filt, freq_line, noise, normalize, note_hz, osc, t_axis

N = note_hz

CHORDS = {"Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "C": ["C4", "E4", "G4"],
          "G": ["G3", "B3", "D4"], "Em": ["E3", "G3", "B3"], "Dm": ["D3", "F3", "A3"],
          "Bb": ["Bb2", "D3", "F3"], "A": ["A3", "C#4", "E4"], "E": ["E3", "G#3", "B3"],
          "Gm": ["G3", "Bb3", "D4"], "Eb": ["Eb3", "G3", "Bb3"], "Cm": ["C4", "Eb4", "G4"]}

# How each track sounds: the shape of its lead and arpeggio, how bright its pad is.
SOUNDS = {
    "calm": {"lead": ("tri", 0.5), "arp": ("tri", 0.5), "pad_hi": 1400, "bass": 0.16},
    "drive": {"lead": ("square", 0.4), "arp": ("square", 0.25), "pad_hi": 1800, "bass": 0.2},
    "boss": {"lead": ("saw", 0.5), "arp": ("square", 0.125), "pad_hi": 2200, "bass": 0.24},
}


def section(chords, bars_per_chord, parts, lead=None, drums=None, arp_rate=4, octave=0):
    """parts: the words pad, bass, arp; lead: [(note, beats)] ("-" rests), repeated over
    the section; drums: one character per sixteenth (k kick, s snare, h hat, x kick and
    hat, . rest), repeated; octave: moves the lead."""
    return {"chords": chords, "bars": bars_per_chord, "parts": parts.split(), "lead": lead,
            "drums": drums, "arp_rate": arp_rate, "octave": octave}


class Score:
    """A buffer one loop long that notes are added into; what runs past the end wraps."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = np.zeros(self.n + int(4 * RATE))

    def add(self, x, t):
        i = int(round(t * RATE))
        self.buf[i:i + len(x)] += x[:len(self.buf) - i]

    def loop(self):
        out = self.buf[:self.n].copy()
        tail = self.buf[self.n:]
        out[:len(tail)] += tail
        return out


def _pad(freq, dur, sound):
    x = (osc(freq, dur, "saw") + osc(freq * 1.006, dur, "saw") + osc(freq * 0.5, dur, "tri") * 0.3)
    return filt(x, lo=180, hi=sound["pad_hi"]) * env(dur, 0.3, 0.3, 0.7, 0.6) * 0.16


def _bass(freq, dur, sound):
    x = filt(osc(freq, dur, "saw"), hi=700) + osc(freq, dur, "tri") * 0.3
    return x * env(dur, 0.005, 0.12, 0.6, 0.05) * sound["bass"]


def _arp(freq, dur, sound):
    shape, pw = sound["arp"]
    x = filt(osc(freq, dur, shape, pw), hi=3200)
    return x * decay(dur, 9) * env(dur, 0.003, 0.02, 1, 0.03) * 0.2


def _lead(freq, dur, sound):
    shape, pw = sound["lead"]
    vib = freq * (1 + 0.004 * np.sin(2 * np.pi * 5.5 * t_axis(dur)))
    return filt(osc(vib, dur, shape, pw), hi=3000) * env(dur, 0.02, 0.1, 0.7, 0.12) * 0.28


def _drum_kit(seed):
    # each hit rises over a millisecond or two: a hit that starts on a full-scale sample
    # is a click, and one on the loop's first beat would be heard as the seam
    kick = osc(freq_line(160, 50, 0.2), 0.2, "sine") * decay(0.2, 18) * 0.6
    snare = (filt(noise(0.18, seed), lo=900, hi=7000) * decay(0.18, 22) * 0.6 +
             osc(200, 0.18, "sine") * decay(0.18, 30) * 0.3) * env(0.18, 0.001, 0, 1, 0)
    hat = filt(noise(0.05, seed + 1), lo=6000) * decay(0.05, 70) * 0.25 * env(0.05, 0.002, 0,
                                                                              1, 0)
    return {"k": [kick], "s": [snare], "h": [hat], "x": [kick, hat]}


def track(bpm, sound_name, sections, seed=20):
    sound = SOUNDS[sound_name]
    beat = 60.0 / bpm
    bar = 4 * beat
    score = Score(sum(bar * s["bars"] * len(s["chords"]) for s in sections))
    kit = _drum_kit(seed)
    t0 = 0.0
    for s in sections:
        length = bar * s["bars"] * len(s["chords"])
        for i, name in enumerate(s["chords"]):
            notes = [N(n) for n in CHORDS[name]]
            t, dur = t0 + i * bar * s["bars"], bar * s["bars"]
            if "pad" in s["parts"]:
                # held into the next chord, so the harmony never drops out between chords
                for f in notes:
                    score.add(_pad(f, dur + 0.5, sound), t)
            if "bass" in s["parts"]:
                for b in range(s["bars"] * 4):
                    score.add(_bass(notes[0] / 2, beat * 0.9, sound), t + b * beat)
            if "arp" in s["parts"]:
                step = beat / s["arp_rate"]
                seq = notes + [notes[1] * 2, notes[2] * 2, notes[1] * 2]
                for k in range(int(round(dur / step))):
                    score.add(_arp(seq[k % len(seq)] * 2, step * 0.95, sound), t + k * step)
        if s["lead"]:
            t, shift = t0, 2.0 ** s["octave"]
            while t < t0 + length - 1e-6:
                for name, beats in s["lead"]:
                    if t >= t0 + length - 1e-6:
                        break
                    if name != "-":
                        score.add(_lead(N(name) * shift, beats * beat * 0.95, sound), t)
                    t += beats * beat
        if s["drums"]:
            step = beat / 4
            for k in range(int(round(length / step))):
                for hit in kit.get(s["drums"][k % len(s["drums"])], []):
                    score.add(hit, t0 + k * step)
        t0 += length
    return normalize(score.loop(), 0.7)


# Melodies: (note, beats), "-" rests.
MENU_A = [("E5", 2), ("D5", 1), ("C5", 1), ("A4", 4), ("F5", 2), ("E5", 1), ("C5", 1),
          ("A4", 4), ("G5", 2), ("E5", 2), ("C5", 2), ("D5", 2), ("B4", 4), ("-", 4)]
MENU_B = [("C5", 3), ("D5", 1), ("E5", 4), ("G5", 2), ("F5", 2), ("E5", 4),
          ("A5", 2), ("G5", 1), ("E5", 1), ("D5", 4), ("E5", 2), ("C5", 2), ("A4", 4)]
PLAY_A = [("A4", 1), ("C5", 1), ("E5", 1), ("A5", 1), ("G5", 2), ("E5", 2),
          ("F5", 1), ("E5", 1), ("C5", 1), ("A4", 1), ("C5", 4),
          ("G4", 1), ("B4", 1), ("D5", 1), ("G5", 1), ("F5", 2), ("D5", 2),
          ("E5", 2), ("D5", 1), ("B4", 1), ("E5", 4)]
PLAY_B = [("C5", 2), ("E5", 2), ("G5", 3), ("E5", 1), ("F5", 2), ("A5", 2), ("G5", 4),
          ("E5", 2), ("G5", 2), ("B5", 3), ("A5", 1), ("G5", 2), ("E5", 2), ("D5", 4)]
BOSS_A = [("D5", 1), ("F5", 1), ("A5", 2), ("G5", 1), ("F5", 1), ("D5", 2),
          ("Bb4", 1), ("D5", 1), ("F5", 2), ("E5", 4),
          ("D5", 1), ("F5", 1), ("A5", 2), ("C6", 2), ("Bb5", 2),
          ("A5", 2), ("G5", 1), ("E5", 1), ("A5", 4)]
BOSS_B = [("G5", 1), ("A5", 1), ("Bb5", 2), ("A5", 1), ("G5", 1), ("F5", 2),
          ("Eb5", 2), ("F5", 2), ("G5", 4), ("F5", 1), ("G5", 1), ("A5", 2), ("D6", 4),
          ("C6", 2), ("A5", 2), ("F5", 4)]

CALM = "k...h...s...h..."
CALM_FULL = "k...h.h.s...h.hh"
DRIVE = "x.h.s.h.x.h.s.hh"
DRIVE_FILL = "x.hks.h.x.hkshss"
BOSS = "x.hkshh.x.hks.hh"
BOSS_FILL = "xkhksxhkxkhkssss"


def tracks():
    four = ["Am", "F", "C", "G"]
    menu = track(96, "calm", [
        section(four, 2, "pad arp"),
        section(four, 2, "pad bass arp", MENU_A, CALM),
        section(["F", "G", "Em", "Am"], 2, "pad bass arp", MENU_B, CALM_FULL),
        section(four, 2, "pad bass", MENU_A, CALM, octave=1),
    ])
    battle = track(132, "drive", [
        section(four, 2, "pad bass arp", None, DRIVE),
        section(four, 2, "pad bass arp", PLAY_A, DRIVE),
        section(["C", "G", "F", "Am"], 2, "pad bass arp", PLAY_B, DRIVE_FILL),
        section(["Dm", "Am", "F", "E"], 2, "pad bass", None, DRIVE, arp_rate=2),
        section(four, 2, "pad bass arp", PLAY_A, DRIVE_FILL, octave=1),
        section(["C", "G", "F", "E"], 1, "pad bass arp", PLAY_B, DRIVE),
    ])
    boss = track(150, "boss", [
        section(["Dm", "Bb", "C", "A"], 2, "pad bass arp", None, BOSS),
        section(["Dm", "Bb", "C", "A"], 2, "pad bass arp", BOSS_A, BOSS),
        section(["Gm", "Eb", "Bb", "A"], 2, "pad bass arp", BOSS_B, BOSS_FILL),
        section(["Dm", "Bb", "Gm", "A"], 2, "bass arp", None, BOSS, arp_rate=2),
        section(["Dm", "Bb", "C", "A"], 2, "pad bass arp", BOSS_A, BOSS_FILL, octave=1),
        section(["Gm", "Eb", "Bb", "A"], 2, "pad bass arp", BOSS_B, BOSS),
    ], seed=40)
    return {"music_menu0": menu, "music_play0": battle, "music_boss0": boss}

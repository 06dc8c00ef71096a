"""Gate maps, boss maps and the tutorial map, written as formations on a time line.

Paths: a wave's first step runs on a multi-particle "w_" file (its emission rate spaces the
enemies); later steps run each enemy on a one-particle "s_" file. Angles are degrees
counter-clockwise from +x (-90 flies down), speeds units/s, times seconds.
Every wave ends with a short "tail" step off screen, so that a kill during the real exit
leg does not withdraw the rest of the wave.
"""

from . import units

TOP = 1010  # just above the screen
W = 540


def mv(delay, speed, angle, plist):
    return {"delay": round(delay, 2), "speed": round(speed, 1), "angle": round(angle, 1),
            "plist": "path/" + plist}


def tail():
    return mv(0.4, 0, -90, "s_line")


class Gate:
    def __init__(self):
        self.groups = []

    def group(self, t, mid, n, pos, steps, drop=None, aura="", finish=False, kind=0,
              lv=1):
        self.groups.append({
            "run": 0, "monster_number": n, "monsterID": mid, "monster_lv": lv,
            "kind": kind, "time_0": round(t, 2), "position_x": int(pos[0]),
            "position_y": int(pos[1]), "score": units.monster_score(mid) * n,
            "win_key": bool(finish), "Modification": aura, "drop": dict(drop or {}),
            "main": steps})

    # -- formations ---------------------------------------------------------------
    def column(self, t, mid, n, x, speed=230, drop=None, aura="", spacing="w_line"):
        """Straight down through the screen."""
        d = (TOP + 120) / speed
        self.group(t, mid, n, (x, TOP), [mv(d, speed, -90, spacing),
                                         mv(3.0, speed, -90, "s_line"), tail()], drop, aura)

    def dive(self, t, mid, n, x, stop_y=620, speed=300, hold=2.4, out_angle=None,
             drop=None, aura="", spacing="w_line"):
        """Down to stop_y, hover and fire, then leave sideways."""
        if out_angle is None:
            out_angle = -30 if x < W / 2 else -150
        d = 0.45 + (TOP - stop_y) / speed
        self.group(t, mid, n, (x, TOP), [mv(d, speed, -90, spacing), mv(hold, 0, -90, "s_line"),
                                         mv(3.6, 240, out_angle, "s_line"), tail()], drop, aura)

    def sweep(self, t, mid, n, y, left=True, speed=210, drop=None, aura="", spacing="w_line",
              dip=-8):
        """Across the screen from one side to the other."""
        x = -50 if left else W + 50
        ang = dip if left else 180 - dip
        d = (W + 100) / speed + 0.45 * n
        self.group(t, mid, n, (x, y), [mv(d, speed, ang, spacing),
                                       mv(2.5, speed, ang, "s_line"), tail()], drop, aura)

    def swoop(self, t, mid, n, left=True, speed=330, drop=None, aura="", spacing="w_line"):
        """Falls in from a top corner, brakes, turns back up and away."""
        x = 70 if left else W - 70
        ang = -72 if left else -108
        self.group(t, mid, n, (x, TOP), [mv(3.2 + 0.45 * n, speed, ang, "w_brake"),
                                         mv(3.0, 260, 60 if left else 120, "s_line"), tail()],
                   drop, aura)

    def arc(self, t, mid, n, left=True, speed=260, drop=None, aura="", spacing="w_arc"):
        """Comes down one side and curves across and down the other side."""
        x = 40 if left else W - 40
        plist = spacing + ("_r" if left else "_l")
        self.group(t, mid, n, (x, TOP), [mv(3.4 + 0.45 * n, speed, -90, plist),
                                         mv(2.6, 300, -60 if left else -120, "s_line"),
                                         tail()], drop, aura)

    def zigzag(self, t, mid, n, x, speed=200, legs=4, drop=None, aura=""):
        d = 0.45 * n + (TOP - 760) / speed
        steps = [mv(d, speed, -90, "w_line")]
        for i in range(legs):
            steps.append(mv(1.3, speed, -45 if (i % 2 == 0) == (x < W / 2) else -135,
                            "s_line"))
        steps += [mv(3.5, speed, -90, "s_line"), tail()]
        self.group(t, mid, n, (x, TOP), steps, drop, aura)

    def loop(self, t, mid, n, x, speed=260, drop=None, aura=""):
        """Down, a spiral loop, then away downward."""
        d = 0.45 * n + (TOP - 650) / speed
        self.group(t, mid, n, (x, TOP), [mv(d, speed, -90, "w_line"),
                                         mv(2.6, 0, 90 if x < W / 2 else -90, "s_spiral"),
                                         mv(3.5, 280, -90, "s_line"), tail()], drop, aura)

    def heavy(self, t, mid, x, stop_y=700, hold=9.0, drop=None, aura="", speed=120):
        """A big enemy that comes down slowly, holds its position and fires, then sinks.
        Every heavy enemy carries a power-up."""
        drop = dict(drop or {})
        drop.setdefault("item_up", 1)
        d = 0.6 + (TOP + 60 - stop_y) / speed
        self.group(t, mid, 1, (x, TOP + 60),
                   [mv(d, speed, -90, "w_single"), mv(hold / 2, 18, 0 if x < W / 2 else 180,
                                                     "s_line"),
                    mv(hold / 2, 18, 180 if x < W / 2 else 0, "s_line"),
                    mv(8.0, 110, -90, "s_line"), tail()], drop, aura, kind=1)

    def row(self, t, mid, xs, formation="dive", **kw):
        for i, x in enumerate(xs):
            getattr(self, formation)(t + 0.15 * i, mid, 1, x, **kw)

    def boss(self, t, gate, diff=units.MISSION, escort_drop=None):
        """Two-stage boss: the second stage's group waits far in the future, so that it is
        only launched by the first stage's transformation."""
        b1 = units.boss_id(gate, 1, diff)
        b2 = units.boss_id(gate, 2, diff)
        sway = []
        for i in range(24):  # about four minutes of swaying before it gets away
            sway.append(mv(4.0, 45, 0 if i % 2 == 0 else 180, "s_line"))
            sway.append(mv(2.0, 0, -90, "s_line"))
        self.group(t, b1, 1, (270, TOP + 120),
                   [mv(4.2, 110, -90, "w_single"), mv(2.0, 45, 180, "s_line")] + sway +
                   [mv(6.0, 160, 90, "s_line"), tail()],
                   drop={}, kind=2)
        self.group(t + 900, b2, 1, (270, 720),
                   [mv(1.5, 0, -90, "w_single"), mv(2.0, 45, 180, "s_line")] + sway +
                   [mv(6.0, 160, 90, "s_line"), tail()],
                   drop={"item_03": 4, "coin_02": 10, "item_shield": 1}, finish=True, kind=2)

    def data(self):
        return sorted(self.groups, key=lambda g: g["time_0"])


C1 = {"coin_01": 1}
C2 = {"coin_01": 2}
UP = {"item_up": 1, "coin_02": 1}
RICH = {"coin_02": 3, "item_03": 1}
SHIELD = {"item_shield": 1, "coin_02": 2}
BOMB = {"item_bomb": 1, "coin_02": 2}


def gate_1():
    g = Gate()
    g.column(3, 101, 5, 150, drop=C1)
    g.column(6, 101, 5, 390, drop=C1)
    g.swoop(10, 102, 4, left=True, drop=C1)
    g.swoop(13, 102, 4, left=False, drop=C1)
    g.row(18, 101, [110, 200, 290, 380, 470], "dive", stop_y=700, drop=C1)
    g.heavy(24, 103, 270, stop_y=740, hold=6, drop=UP)
    g.sweep(29, 101, 6, 820, left=True, drop=C1)
    g.sweep(33, 101, 6, 740, left=False, drop=C1)
    g.arc(38, 102, 5, left=True, drop=C1)
    g.arc(41, 102, 5, left=False, drop=C1)
    g.row(46, 105, [150, 390], "dive", stop_y=680, hold=3.0, drop=UP)
    g.zigzag(51, 101, 5, 130, drop=C1)
    g.zigzag(53, 101, 5, 410, drop=C1)
    g.heavy(58, 106, 270, stop_y=730, hold=8, drop=UP)
    g.column(62, 102, 4, 80, drop=C1)
    g.column(64, 102, 4, 460, drop=C1)
    g.swoop(69, 101, 6, left=True, drop=C1)
    g.swoop(71, 101, 6, left=False, drop=C1)
    g.row(76, 103, [160, 380], "dive", stop_y=720, hold=3.0, drop=C2)
    g.loop(82, 102, 4, 140, drop=C1)
    g.loop(84, 102, 4, 400, drop=C1)
    g.heavy(89, 106, 160, stop_y=760, hold=7, drop=SHIELD)
    g.heavy(91, 103, 380, stop_y=700, hold=6, drop=BOMB)
    g.sweep(97, 101, 7, 800, left=True, drop=C1)
    g.sweep(99, 101, 7, 700, left=False, drop=C1)
    g.row(104, 105, [120, 270, 420], "dive", stop_y=650, hold=2.5, drop=C2)
    g.boss(114, 1)
    return g


def gate_2():
    g = Gate()
    g.swoop(3, 102, 5, left=True, drop=C1)
    g.swoop(5, 102, 5, left=False, drop=C1)
    g.row(10, 108, [120, 270, 420], "dive", stop_y=720, hold=2.0, drop=C1)
    g.column(15, 101, 6, 200, spacing="w_line_tight", drop=C1)
    g.column(16, 101, 6, 340, spacing="w_line_tight", drop=C1)
    g.heavy(21, 103, 130, stop_y=730, hold=6, drop=UP)
    g.heavy(22, 103, 410, stop_y=700, hold=6, drop=C2)
    g.arc(28, 108, 5, left=True, drop=C1)
    g.arc(30, 108, 5, left=False, drop=C1)
    g.sweep(35, 102, 6, 840, left=True, drop=C1)
    g.sweep(36.5, 102, 6, 760, left=False, drop=C1)
    g.row(42, 104, [100, 220, 320, 440], "dive", stop_y=760, hold=2.0, drop=C1)
    g.heavy(48, 109, 270, stop_y=720, hold=10, drop=UP, aura="aura_fire")
    g.zigzag(54, 108, 5, 100, drop=C1)
    g.zigzag(56, 108, 5, 440, drop=C1)
    g.loop(62, 102, 5, 150, drop=C1)
    g.loop(64, 102, 5, 390, drop=C1)
    g.row(70, 105, [100, 270, 440], "dive", stop_y=640, hold=3.0, drop=UP)
    g.swoop(76, 101, 7, left=True, drop=C1)
    g.swoop(77, 101, 7, left=False, drop=C1)
    g.heavy(82, 106, 150, stop_y=760, hold=8, drop=BOMB)
    g.heavy(84, 106, 390, stop_y=700, hold=8, drop=UP)
    g.column(92, 104, 4, 270, drop=C1)
    g.arc(96, 102, 6, left=True, drop=C1)
    g.arc(98, 102, 6, left=False, drop=C1)
    g.row(104, 103, [150, 390], "dive", stop_y=720, hold=3.0, drop=RICH)
    g.boss(114, 2)
    return g


def gate_3():
    g = Gate()
    g.row(3, 101, [90, 180, 270, 360, 450], "dive", stop_y=760, hold=1.5, drop=C1)
    g.swoop(8, 108, 5, left=True, drop=C1)
    g.swoop(9.5, 108, 5, left=False, drop=C1)
    g.heavy(14, 110, 270, stop_y=730, hold=8, drop=UP)
    g.sweep(20, 104, 5, 830, left=True, drop=C1)
    g.sweep(21, 104, 5, 730, left=False, drop=C1)
    g.row(27, 107, [130, 270, 410], "column", speed=140, drop=C2)
    g.arc(32, 102, 6, left=True, drop=C1)
    g.arc(33.5, 102, 6, left=False, drop=C1)
    g.heavy(39, 103, 120, stop_y=750, hold=5, drop=C2)
    g.heavy(40, 103, 420, stop_y=750, hold=5, drop=UP)
    g.zigzag(46, 108, 6, 120, drop=C1)
    g.zigzag(47, 108, 6, 420, drop=C1)
    g.heavy(53, 109, 270, stop_y=720, hold=10, drop=SHIELD, aura="aura_fire")
    g.loop(60, 104, 4, 140, drop=C1)
    g.loop(61, 104, 4, 400, drop=C1)
    g.row(67, 105, [100, 200, 340, 440], "dive", stop_y=660, hold=2.5, drop=C2)
    g.column(73, 101, 8, 120, spacing="w_line_tight", drop=C1)
    g.column(74, 101, 8, 420, spacing="w_line_tight", drop=C1)
    g.heavy(79, 110, 150, stop_y=760, hold=7, drop=UP)
    g.heavy(81, 110, 390, stop_y=700, hold=7, drop=RICH)
    g.swoop(89, 102, 7, left=True, drop=C1)
    g.swoop(90, 102, 7, left=False, drop=C1)
    g.row(96, 107, [90, 450], "column", speed=150, drop=C2)
    g.heavy(100, 106, 270, stop_y=740, hold=7, drop=BOMB)
    g.boss(114, 3)
    return g


def gate_4():
    g = Gate()
    g.sweep(3, 102, 6, 860, left=True, drop=C1)
    g.sweep(4, 102, 6, 780, left=False, drop=C1)
    g.row(9, 104, [110, 210, 330, 430], "dive", stop_y=740, hold=2.0, drop=C1)
    g.heavy(15, 109, 150, stop_y=740, hold=9, drop=UP, aura="aura_ice")
    g.arc(20, 108, 6, left=False, drop=C1)
    g.arc(22, 108, 6, left=True, drop=C1)
    g.loop(27, 103, 3, 140, drop=C2)
    g.loop(28, 103, 3, 400, drop=C2)
    g.row(34, 107, [120, 270, 420], "column", speed=150, drop=C2)
    g.swoop(38, 101, 8, left=True, spacing="w_line_tight", drop=C1)
    g.swoop(39, 101, 8, left=False, spacing="w_line_tight", drop=C1)
    g.heavy(44, 110, 390, stop_y=720, hold=8, drop=UP)
    g.heavy(45, 106, 150, stop_y=680, hold=8, drop=C2)
    g.zigzag(52, 104, 5, 100, drop=C1)
    g.zigzag(53, 104, 5, 440, drop=C1)
    g.row(59, 105, [90, 200, 340, 450], "dive", stop_y=640, hold=3.0, drop=C2)
    g.heavy(65, 111, 270, stop_y=760, hold=12, drop=SHIELD, aura="aura_ice")
    g.sweep(72, 108, 6, 820, left=True, drop=C1)
    g.sweep(73, 108, 6, 560, left=False, drop=C1)
    g.arc(80, 102, 7, left=True, drop=C1)
    g.arc(81, 102, 7, left=False, drop=C1)
    g.heavy(87, 109, 390, stop_y=740, hold=8, drop=BOMB)
    g.loop(93, 104, 5, 150, drop=C1)
    g.loop(95, 104, 5, 390, drop=C1)
    g.row(100, 103, [120, 270, 420], "dive", stop_y=720, hold=3.0, drop=UP)
    g.boss(114, 4)
    return g


def gate_5():
    g = Gate()
    g.row(3, 108, [90, 180, 270, 360, 450], "dive", stop_y=760, hold=2.0, drop=C1)
    g.heavy(8, 110, 130, stop_y=740, hold=7, drop=UP)
    g.heavy(9, 110, 410, stop_y=700, hold=7, drop=C2)
    g.swoop(15, 104, 6, left=True, drop=C1)
    g.swoop(16, 104, 6, left=False, drop=C1)
    g.row(22, 107, [100, 220, 320, 440], "column", speed=150, drop=C2)
    g.heavy(27, 111, 270, stop_y=770, hold=12, drop=UP, aura="aura_elite")
    g.arc(33, 102, 7, left=True, spacing="w_arc_t", drop=C1)
    g.arc(34, 102, 7, left=False, spacing="w_arc_t", drop=C1)
    g.sweep(41, 103, 4, 820, left=True, drop=C2)
    g.sweep(42, 103, 4, 700, left=False, drop=C2)
    g.zigzag(48, 108, 6, 110, drop=C1)
    g.zigzag(49, 108, 6, 430, drop=C1)
    g.heavy(55, 109, 150, stop_y=730, hold=9, drop=SHIELD)
    g.heavy(56, 109, 390, stop_y=700, hold=9, drop=UP)
    g.loop(64, 104, 5, 130, drop=C1)
    g.loop(65, 104, 5, 410, drop=C1)
    g.row(71, 105, [90, 200, 340, 450], "dive", stop_y=640, hold=3.0, drop=C2)
    g.column(77, 101, 9, 200, spacing="w_line_tight", drop=C1)
    g.column(78, 101, 9, 340, spacing="w_line_tight", drop=C1)
    g.heavy(83, 106, 120, stop_y=760, hold=7, drop=BOMB)
    g.heavy(84, 106, 420, stop_y=760, hold=7, drop=RICH)
    g.swoop(91, 102, 8, left=True, drop=C1)
    g.swoop(92, 102, 8, left=False, drop=C1)
    g.heavy(99, 110, 270, stop_y=720, hold=8, drop=UP, aura="aura_fire")
    g.boss(114, 5)
    return g


def gate_6():
    g = Gate()
    g.swoop(3, 108, 6, left=True, drop=C1)
    g.swoop(4, 108, 6, left=False, drop=C1)
    g.row(9, 103, [130, 270, 410], "dive", stop_y=740, hold=2.5, drop=C2)
    g.heavy(15, 111, 270, stop_y=760, hold=11, drop=UP, aura="aura_elite")
    g.sweep(22, 104, 6, 850, left=True, drop=C1)
    g.sweep(23, 104, 6, 650, left=False, drop=C1)
    g.arc(29, 108, 7, left=True, spacing="w_arc_t", drop=C1)
    g.arc(30, 108, 7, left=False, spacing="w_arc_t", drop=C1)
    g.row(36, 107, [90, 200, 340, 450], "column", speed=160, drop=C2)
    g.heavy(41, 109, 130, stop_y=740, hold=9, drop=SHIELD, aura="aura_fire")
    g.heavy(42, 109, 410, stop_y=700, hold=9, drop=UP, aura="aura_ice")
    g.zigzag(50, 104, 6, 100, drop=C1)
    g.zigzag(51, 104, 6, 440, drop=C1)
    g.loop(57, 103, 4, 140, drop=C2)
    g.loop(58, 103, 4, 400, drop=C2)
    g.row(64, 105, [80, 180, 270, 360, 460], "dive", stop_y=640, hold=3.0, drop=C2)
    g.heavy(70, 110, 150, stop_y=760, hold=8, drop=UP)
    g.heavy(71, 110, 390, stop_y=760, hold=8, drop=BOMB)
    g.swoop(79, 101, 9, left=True, spacing="w_line_tight", drop=C1)
    g.swoop(80, 101, 9, left=False, spacing="w_line_tight", drop=C1)
    g.heavy(86, 111, 270, stop_y=740, hold=10, drop=RICH, aura="aura_elite")
    g.arc(93, 102, 8, left=True, drop=C1)
    g.arc(94, 102, 8, left=False, drop=C1)
    g.row(101, 106, [140, 400], "dive", stop_y=720, hold=4.0, drop=UP)
    g.boss(114, 6)
    return g


GATES = [gate_1, gate_2, gate_3, gate_4, gate_5, gate_6]


def boss_map(gate, diff):
    """Boss mode: a short warm-up (more of it on harder levels), then the boss."""
    g = Gate()
    t = 3
    if diff >= 1:
        g.swoop(3, 102, 5, left=True, drop=C1)
        g.swoop(4, 102, 5, left=False, drop=C1)
        g.heavy(8, 103, 270, stop_y=740, hold=5, drop=UP)
        t = 16
    if diff >= 2:
        g.row(16, 104, [110, 220, 320, 430], "dive", stop_y=740, hold=2.0, drop=C1)
        g.heavy(20, 110, 270, stop_y=720, hold=7, drop=UP)
        t = 30
    g.boss(t, gate, diff)
    return g


def teach_map():
    """The tutorial: gentle waves with plenty of power-ups and no finishing group, so the
    tutorial script decides when the training flight ends."""
    g = Gate()
    g.column(2, 101, 4, 270, speed=180, drop=C1)
    g.swoop(6, 101, 4, left=True, speed=280, drop=C1)
    g.swoop(8, 101, 4, left=False, speed=280, drop=C1)
    g.heavy(11, 103, 270, stop_y=740, hold=5, drop={"item_up": 2, "coin_02": 2})
    g.row(17, 101, [120, 270, 420], "dive", stop_y=720, hold=2.0, drop=UP)
    g.sweep(22, 102, 5, 800, left=True, drop=C1)
    g.heavy(27, 106, 270, stop_y=740, hold=7, drop={"item_up": 2, "item_shield": 1})
    g.arc(34, 101, 5, left=True, drop=C1)
    g.arc(36, 101, 5, left=False, drop=C1)
    for k in range(8):  # keeps the training ground busy however long the player reads
        t = 42 + 12 * k
        g.swoop(t, 101, 5, left=(k % 2 == 0), drop=C1)
        g.row(t + 6, 102, [150, 390], "dive", stop_y=720, hold=2.0,
              drop=UP if k % 3 == 0 else C1)
    return g

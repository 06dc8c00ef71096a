"""Skills: the general table (the bomb), the planes' weapons and the enemies' weapons."""

from . import bullets

ENEMY_HIT = "hit_pink"


def effect(pattern, angle, speed, size, px=0, py=0, t=0.0, box=None):
    tex = bullets.texture(pattern)
    e = {"modle": "bullet/" + tex, "plist": "bullet/" + pattern, "time": t,
         "speed": speed, "angle": angle, "px": px, "py": py, "startsize": size,
         "hit": bullets.HIT.get(tex, "") if bullets.is_player(pattern) else ENEMY_HIT}
    if box:
        e["sx"], e["sy"] = box
    return e


def skill(name, effects, attack=1.0, aimed=False, kind=0, sound="", period=0.0,
          track=False):
    return {"name": name, "shoot_kind": 1 if aimed else 0, "shoot_kind_var": 0,
            "track_bullet": 1 if track else 0, "track_delay": 0.25 if track else 0,
            "track_speed": 600 if track else 0, "attack": attack, "bullet_kind": kind,
            "skill_sound": sound, "sound_cercle": period, "main": effects}


# --------------------------------------------------------------------------------------
# general table: the first skill is every unit's default weapon, so it fires nothing
def general():
    bomb = [effect("p_bomb", 90, 760, 72, px=x, py=-20, box=None) for x in
            (45, 135, 225, 315, 405, 495)]
    return [
        skill("skill_default", []),
        skill("skill_super", bomb, attack=2.0, kind=2, sound="bomb_fire", period=0.5),
    ]


# --------------------------------------------------------------------------------------
# planes. Each main level is one skill, (px, py, angle, size) per bullet stream.
PULSE = [  # 飞空承影: twin pulse cannons that fan out
    [(-9, 30, 90, 26), (9, 30, 90, 26)],
    [(-12, 30, 90, 26), (0, 36, 90, 28), (12, 30, 90, 26)],
    [(-8, 32, 90, 28), (8, 32, 90, 28), (-22, 20, 93, 24), (22, 20, 87, 24)],
    [(0, 38, 90, 30), (-12, 32, 90, 28), (12, 32, 90, 28), (-26, 18, 96, 26),
     (26, 18, 84, 26)],
    [(-8, 36, 90, 30), (8, 36, 90, 30), (-22, 26, 92, 28), (22, 26, 88, 28),
     (-34, 14, 100, 26), (34, 14, 80, 26)],
    [(0, 40, 90, 34), (-12, 34, 90, 32), (12, 34, 90, 32), (-24, 26, 94, 30),
     (24, 26, 86, 30), (-36, 14, 102, 28), (36, 14, 78, 28)],
]
LEAF = [  # 七星龙渊: a widening jade spread
    [(0, 34, 90, 24), (-6, 30, 100, 22), (6, 30, 80, 22)],
    [(0, 34, 90, 24), (-6, 30, 99, 22), (6, 30, 81, 22), (-10, 26, 108, 22),
     (10, 26, 72, 22)],
    [(-5, 34, 93, 24), (5, 34, 87, 24), (-8, 30, 101, 22), (8, 30, 79, 22),
     (-12, 26, 110, 22), (12, 26, 70, 22)],
    [(0, 36, 90, 26), (-5, 34, 97, 24), (5, 34, 83, 24), (-8, 30, 104, 24),
     (8, 30, 76, 24), (-12, 26, 112, 22), (12, 26, 68, 22)],
    [(0, 36, 90, 28), (-5, 34, 96, 26), (5, 34, 84, 26), (-8, 30, 102, 24),
     (8, 30, 78, 24), (-12, 26, 109, 24), (12, 26, 71, 24), (-16, 22, 117, 22),
     (16, 22, 63, 22)],
    [(0, 38, 90, 30), (-4, 36, 95, 28), (4, 36, 85, 28), (-8, 32, 100, 28),
     (8, 32, 80, 28), (-12, 28, 106, 26), (12, 28, 74, 26), (-16, 24, 113, 26),
     (16, 24, 67, 26), (-20, 20, 121, 24), (20, 20, 59, 24)],
]
BEAM = [  # 朱曦素影: a golden beam that rides on the plane and thickens
    [(0, 40, 90, 30)],
    [(0, 40, 90, 38)],
    [(0, 42, 90, 40), (-20, 24, 90, 24), (20, 24, 90, 24)],
    [(0, 44, 90, 48), (-22, 24, 90, 28), (22, 24, 90, 28)],
    [(0, 46, 90, 54), (-24, 24, 90, 32), (24, 24, 90, 32)],
    [(0, 48, 90, 64), (-26, 26, 90, 36), (26, 26, 90, 36), (-40, 10, 92, 26),
     (40, 10, 88, 26)],
]
BOLT = [  # 雷霆之翼: heavy thunder bolts
    [(-10, 30, 90, 34), (10, 30, 90, 34)],
    [(-14, 30, 90, 36), (0, 36, 90, 38), (14, 30, 90, 36)],
    [(-10, 34, 90, 40), (10, 34, 90, 40), (-26, 18, 92, 34), (26, 18, 88, 34)],
    [(0, 40, 90, 44), (-14, 34, 90, 40), (14, 34, 90, 40), (-28, 18, 93, 36),
     (28, 18, 87, 36)],
    [(-10, 40, 90, 46), (10, 40, 90, 46), (-24, 30, 91, 42), (24, 30, 89, 42),
     (-36, 16, 95, 36), (36, 16, 85, 36)],
    [(0, 44, 90, 52), (-14, 38, 90, 48), (14, 38, 90, 48), (-28, 28, 92, 44),
     (28, 28, 88, 44), (-40, 14, 96, 38), (40, 14, 84, 38)],
]

PLANES = [
    # id, weapon pattern, streams, base attack, attack growth, bullet speed, box per size
    dict(id=1000, key="pulse", pattern="p_pulse", streams=PULSE, attack=1.15, grow=0.1,
         speed=1000, kind=0, sound="shot_pulse"),
    dict(id=1100, key="leaf", pattern="p_leaf", streams=LEAF, attack=1.8, grow=0.12,
         speed=900, kind=0, sound="shot_leaf"),
    dict(id=1200, key="beam", pattern="p_beam", streams=BEAM, attack=0.38, grow=0.03,
         speed=1300, kind=1, sound="shot_beam"),
    dict(id=1300, key="bolt", pattern="p_bolt", streams=BOLT, attack=1.6, grow=0.18,
         speed=850, kind=0, sound="shot_bolt"),
]


def _box(size, angle):
    if angle == 90:
        return (round(size * 0.45), round(size * 0.95))
    return (round(size * 0.6), round(size * 0.7))


def plane_main(p):
    out = []
    for lv, streams in enumerate(p["streams"]):
        effs = [effect(p["pattern"], a, p["speed"], s, px=x, py=y, box=_box(s, a))
                for x, y, a, s in streams]
        out.append(skill("h%d_main_%d" % (p["id"], lv), effs,
                         attack=round(p["attack"] + p["grow"] * lv, 2), kind=p["kind"],
                         sound=p["sound"], period=0.32))
    return out


# The wing weapon is what the upgrades buy in a battle: the main weapon climbs to its top
# level from power-ups whatever the upgrades, so the wing weapon's level (the "shenyi"
# upgrade) carries the difference between tiers.
AUX_GROWTH = 1.2


def aux_attack(base, lv):
    return round(base * (1 + AUX_GROWTH * lv), 2)


def plane_aux(p):
    out = []
    pid = p["id"]
    for lv in range(6):
        if pid == 1000:  # homing-style missiles from the wing pods, aimed
            xs = [(-30, 0), (30, 0)] + ([(-42, -8), (42, -8)] if lv >= 3 else [])
            effs = [effect("p_missile", 0, 700 + 40 * lv, 26, px=x, py=y, t=0.15 * i,
                           box=(14, 18)) for i, (x, y) in enumerate(xs)]
            out.append(skill("h%d_aux_%d" % (pid, lv), effs, attack=aux_attack(1.2, lv),
                             aimed=True, track=True))
        elif pid == 1100:  # side shots from the wing tips
            angs = [(-30, 0, 100), (30, 0, 80)]
            if lv >= 2:
                angs += [(-34, -6, 112), (34, -6, 68)]
            if lv >= 4:
                angs += [(-24, 6, 95), (24, 6, 85)]
            effs = [effect("p_side", a, 800, 22 + lv, px=x, py=y, box=(16, 18))
                    for x, y, a in angs]
            out.append(skill("h%d_aux_%d" % (pid, lv), effs, attack=aux_attack(0.8, lv)))
        elif pid == 1200:  # golden orbs that seek the nearest enemy
            xs = [(-28, 4), (28, 4)] + ([(0, -20)] if lv >= 3 else [])
            effs = [effect("p_orb", 0, 620 + 30 * lv, 24 + 2 * lv, px=x, py=y, t=0.2 * i)
                    for i, (x, y) in enumerate(xs)]
            out.append(skill("h%d_aux_%d" % (pid, lv), effs, attack=aux_attack(1.0, lv),
                             aimed=True))
        else:  # crackling sparks around the bolts
            xs = [(-32, 6), (32, 6)] + ([(-20, 14), (20, 14)] if lv >= 3 else [])
            effs = [effect("p_spark", 90, 880, 20 + 2 * lv, px=x, py=y, box=(14, 16))
                    for x, y in xs]
            out.append(skill("h%d_aux_%d" % (pid, lv), effs, attack=aux_attack(0.6, lv)))
    return out


def plane_super(p):
    pid = p["id"]
    fan = [effect("p_super", a, 1100, 44, px=dx, py=30, box=(26, 34))
           for a, dx in ((90, 0), (96, -14), (84, 14), (103, -24), (77, 24), (111, -32),
                         (69, 32))]
    if pid == 1200:
        fan = [effect("p_beam", 90, 1400, 80, px=0, py=50, box=(40, 76)),
               effect("p_beam", 90, 1400, 44, px=-36, py=20, box=(24, 40)),
               effect("p_beam", 90, 1400, 44, px=36, py=20, box=(24, 40))]
        main = skill("h%d_super" % pid, fan, attack=1.6, kind=1, sound="shot_beam",
                     period=0.3)
    else:
        main = skill("h%d_super" % pid, fan, attack=2.2, sound="shot_super", period=0.28)
    side = skill("h%d_super_aux" % pid,
                 [effect("p_missile", 0, 900, 30, px=x, py=0, t=0.1 * i, box=(16, 20))
                  for i, x in enumerate((-40, 40, -24, 24))], attack=2.0, aimed=True,
                 track=True)
    return [main, side]


def hero_skills():
    out = []
    for p in PLANES:
        out += plane_main(p) + plane_aux(p) + plane_super(p)
    return out


# --------------------------------------------------------------------------------------
# enemies: endless weapons of ordinary enemies
def ring(pattern, n, speed, size, box, offset=0.0, px=0, py=0, t=0.0):
    return [effect(pattern, offset + 360.0 * i / n, speed, size, px=px, py=py, t=t, box=box)
            for i in range(n)]


def fan(pattern, n, spread, speed, size, box, center=-90.0, px=0, py=0, t=0.0):
    if n == 1:
        return [effect(pattern, center, speed, size, px=px, py=py, t=t, box=box)]
    return [effect(pattern, center - spread / 2 + spread * i / (n - 1), speed, size, px=px,
                   py=py, t=t, box=box) for i in range(n)]


ORB = (11, 11)
BIG = (22, 22)
RICE = (8, 16)
NEEDLE = (6, 20)


def monster_skills():
    s = [
        skill("ms_down", fan("e_slow", 1, 0, 210, 26, ORB, py=-16)),
        skill("ms_aim", fan("e_aim", 1, 0, 200, 26, ORB, center=0, py=-12), aimed=True),
        skill("ms_aim_fast", fan("e_aim", 1, 0, 270, 26, ORB, center=0, py=-12), aimed=True),
        skill("ms_aim3", fan("e_aim", 3, 30, 210, 26, ORB, center=0, py=-14), aimed=True),
        skill("ms_fan5", fan("e_mid", 5, 60, 190, 26, ORB, py=-30)),
        skill("ms_fan3_rice", fan("e_rice", 3, 36, 230, 26, RICE, py=-20)),
        skill("ms_ring8", ring("e_slow", 8, 150, 26, ORB, offset=22.5)),
        skill("ms_ring12", ring("e_mid", 12, 140, 26, ORB)),
        skill("ms_needle", fan("e_needle", 1, 0, 330, 30, NEEDLE, center=0, py=-14),
              aimed=True),
        skill("ms_twin_needle", fan("e_needle", 1, 0, 320, 30, NEEDLE, px=-20, py=-10) +
              fan("e_needle", 1, 0, 320, 30, NEEDLE, px=20, py=-10)),
        skill("ms_spray", fan("e_spray", 1, 0, 200, 26, ORB, py=-40)),
        skill("ms_big", fan("e_big", 1, 0, 150, 42, BIG, center=0, py=-30), aimed=True),
        skill("ms_sides", fan("e_rice", 2, 50, 220, 26, RICE, px=-40, py=-20) +
              fan("e_rice", 2, 50, 220, 26, RICE, px=40, py=-20)),
    ]
    return s


# --------------------------------------------------------------------------------------
# bosses: per gate, stage and difficulty a set of finite skills that the boss cycles
def boss_skill_set(gate, stage, diff):
    """Returns [(skill record, start delay)] for one boss form."""
    v = 1.0 + 0.12 * diff + 0.05 * (gate - 1)  # bullet speed factor
    dens = diff + (gate - 1) // 2              # extra bullets per ring
    tag = "b%d_%d_%d" % (gate, stage, diff)
    sk = []

    def add(name, effs, delay, **kw):
        sk.append((skill("%s_%s" % (tag, name), effs, **kw), delay))

    if stage == 1:
        add("fan", fan("b_fan", 5 + dens, 70, 190 * v, 28, ORB, px=-50, py=-60) +
            fan("b_fan", 5 + dens, 70, 190 * v, 28, ORB, px=50, py=-60), 1.0)
        add("aim", fan("b_stream", 3, 24, 260 * v, 28, RICE, center=0, py=-70), 4.5,
            aimed=True, sound="boss_shot", period=0.8)
        add("ring", ring("b_ring", 14 + 2 * dens, 150 * v, 28, ORB, py=-20), 7.0)
        if gate >= 3 or diff >= 1:
            add("needle", fan("b_needle", 1, 0, 360 * v, 32, NEEDLE, center=0, px=-80,
                              py=-40) +
                fan("b_needle", 1, 0, 360 * v, 32, NEEDLE, center=0, px=80, py=-40),
                10.5, aimed=True)
        if gate >= 5 or diff >= 2:
            add("big", fan("b_big", 3, 50, 140 * v, 46, BIG, py=-60), 12.0)
    else:
        add("spiral", [effect("b_spiral", a, 0, 28, py=-30, box=ORB)
                       for a in (0, 90, 180, 270)][:3 + min(1, dens)], 1.0,
            sound="boss_shot", period=1.0)
        add("spray", fan("b_spray", 1, 0, 220 * v, 28, ORB, py=-60), 5.5)
        add("beam", [effect("b_beam", -90, 420 * v, 44, px=-70, py=-50, box=BIG),
                     effect("b_beam", -90, 420 * v, 44, px=70, py=-50, box=BIG)], 8.5,
            kind=1, sound="boss_beam", period=0.6)
        add("ring", ring("b_ring", 16 + 2 * dens, 160 * v, 28, ORB, py=-20) +
            ring("b_ring", 16 + 2 * dens, 110 * v, 28, ORB, py=-20, offset=11.25, t=0.4),
            11.0)
        if gate >= 2 or diff >= 1:
            add("rain", [effect("b_rain", -90, 260 * v, 30, px=x, py=950, box=NEEDLE)
                         for x in (60, 170, 270, 370, 480)], 14.0, kind=2)
        if gate >= 4 or diff >= 2:
            add("spiral2", [effect("b_spiral_rev", a, 0, 28, py=-30, box=ORB)
                            for a in (45, 135, 225, 315)], 17.5)
    return sk

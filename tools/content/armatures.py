"""Skeletal animations: the planes, the animated enemies, the bosses and the UI effects.

Bone positions are y-up design units around the armature's origin; rotations are degrees
clockwise; keyframe values are offsets from the bone's setup pose.
"""

import math
import os

from art import bosses, parts, ships, text_art
from lib.armature import Armature
from lib.draw import Canvas, darken, lighten, rgba, star_points

BANKS = [("n", 0.0), ("r60", 0.5), ("r30", 1.0), ("l120", -0.5), ("l150", -1.0)]


def hero(stem):
    pal = ships.PALETTES[stem]
    a = Armature(stem)
    for key, bank in BANKS:
        a.image("body_" + key, ships.draw_ship(stem, 100, 100, bank=bank, flame=False))
    a.image("flame", ships.flame_img(pal["engine"]), pivot=(0.5, 1.0))
    a.image("pod", parts.pod(22, 40, pal["main"], pal["engine"]))
    a.image("aura", parts.aura(70, pal["engine"]))
    a.bone("aura", displays=["aura"], dI=-1, z=0)
    flames = []
    for ex, ey in ships.ENGINES[stem]:
        for sx in ((ex, -ex) if ex else (0.0,)):
            name = "flame%d" % len(flames)
            a.bone(name, x=sx * 46, y=-(ey + 0.02) * 46, z=1, displays=["flame"])
            flames.append(name)
    a.bone("pod_l", x=-20, y=-6, z=2, displays=["pod"], dI=-1)
    a.bone("pod_r", x=20, y=-6, z=2, displays=["pod"], dI=-1)
    a.bone("body", z=3, displays=["body_" + k for k, _ in BANKS])

    def flicker(m, n=20):
        for f in flames:
            m.key(f, 0, sy=1.0).key(f, n // 2, sy=0.7, sx=0.9).key(f, n - 1, sy=1.0)

    m = a.movement(stem, loop=True, to=3)
    m.key("body", 0, dI=0).key("body", 19, dI=0)
    flicker(m)
    for i, (key, _) in enumerate(BANKS[1:], start=1):
        suffix = {"r60": "_60", "r30": "_30", "l120": "_120", "l150": "_150"}[key]
        m = a.movement(stem + suffix, loop=False, to=4)
        m.key("body", 0, dI=i, tween=False).key("body", 19, dI=i)
        flicker(m)
    m = a.movement("super_in", loop=False, to=2)
    m.key("body", 0, dI=0).key("body", 8, sx=1.12, sy=1.12).key("body", 23, dI=0)
    for b, d in (("pod_l", -1), ("pod_r", 1)):
        m.key(b, 0, dI=0, x=0, alpha=0).key(b, 12, dI=0, x=d * 34, alpha=255, ease=26) \
         .key(b, 23, dI=0, x=d * 30)
    m.key("aura", 0, dI=0, sx=0.2, sy=0.2, alpha=0) \
     .key("aura", 10, dI=0, sx=1.5, sy=1.5, alpha=255, additive=True) \
     .key("aura", 23, dI=0, sx=1.1, sy=1.1, alpha=200, additive=True)
    flicker(m, 24)
    m = a.movement("super_loop", loop=True, to=2)
    m.key("body", 0, dI=0).key("body", 29, dI=0)
    for b, d in (("pod_l", -1), ("pod_r", 1)):
        m.key(b, 0, dI=0, x=d * 30).key(b, 15, dI=0, x=d * 30, y=4).key(b, 29, dI=0,
                                                                           x=d * 30)
    m.key("aura", 0, dI=0, sx=1.1, sy=1.1, alpha=200, additive=True) \
     .key("aura", 15, dI=0, sx=1.3, sy=1.3, alpha=255, additive=True) \
     .key("aura", 29, dI=0, sx=1.1, sy=1.1, alpha=200, additive=True)
    flicker(m, 30)
    m = a.movement("super_out", loop=False, to=2)
    m.key("body", 0, dI=0).key("body", 17, dI=0)
    for b, d in (("pod_l", -1), ("pod_r", 1)):
        m.key(b, 0, dI=0, x=d * 30).key(b, 17, dI=0, x=0, alpha=0, ease=5)
    m.key("aura", 0, dI=0, sx=1.1, sy=1.1, alpha=200, additive=True) \
     .key("aura", 17, dI=0, sx=0.3, sy=0.3, alpha=0, additive=True)
    flicker(m, 18)
    return a


# ------------------------------------------------------------------ animated enemies
def drone():
    a = Armature("m_drone")
    a.image("body", parts.saucer(24, "#5a6470", "#c9d3dc", "#ff5a3c"))
    a.image("ring", parts.ring_part(30, "#ff7a3c", 3, 6))
    a.image("core", parts.core(12, "#ff4a2c"))
    a.bone("ring", displays=["ring"], z=0)
    a.bone("body", displays=["body"], z=1)
    a.bone("core", displays=["core"], z=2)
    m = a.movement("idle", loop=True)
    m.key("ring", 0, rot=0).key("ring", 60, rot=360)
    m.key("core", 0, sx=1, sy=1).key("core", 30, sx=0.8, sy=0.8).key("core", 60, sx=1, sy=1)
    m = a.movement("flash", loop=False, to=2)
    m.key("ring", 0, rot=0).key("ring", 16, rot=180)
    m.key("core", 0).key("core", 6, sx=1.9, sy=1.9, color=(255, 220, 160)).key("core", 15)
    return a


def gunship():
    a = Armature("m_gunship")
    main, trim = "#4b5560", "#ff7a2c"
    a.image("hull", parts.hull(150, 120, [(0, 1.0), (0.35, 0.8), (0.62, 0.2), (1.0, -0.1),
                                          (0.9, -0.5), (0.5, -0.6), (0.3, -1.0),
                                          (0, -0.9)], main, trim))
    a.image("turret", parts.cannon(20, 44, "#3a424a", "#ff5a2c"))
    a.image("hatch", parts.door(34, 26, main))
    a.image("light", parts.light_dot(8, "#ff7a2c"))
    a.image("core", parts.core(16, "#ff3b2c"))
    a.bone("hull", displays=["hull"], z=0)
    a.bone("hatch_l", x=-18, y=10, z=1, displays=["hatch"])
    a.bone("hatch_r", x=18, y=10, z=1, displays=["hatch"])
    a.bone("core", x=0, y=10, z=0, displays=["core"])
    a.bone("turret_l", x=-46, y=-20, z=2, displays=["turret"])
    a.bone("turret_r", x=46, y=-20, z=2, displays=["turret"])
    a.bone("light_l", x=-62, y=16, z=3, displays=["light"])
    a.bone("light_r", x=62, y=16, z=3, displays=["light"])
    m = a.movement("idle", loop=True, to=4)
    for t, d in (("turret_l", 1), ("turret_r", -1)):
        m.key(t, 0, rot=0).key(t, 20, rot=d * 12, ease=3).key(t, 39, rot=0, ease=3)
    for l in ("light_l", "light_r"):
        m.key(l, 0, alpha=255).key(l, 20, alpha=60).key(l, 39, alpha=255)
    m.key("core", 0, alpha=120).key("core", 39, alpha=120)
    m = a.movement("open", loop=False, to=3)
    m.key("hatch_l", 0).key("hatch_l", 10, x=-16, ease=5).key("hatch_l", 30, x=-16) \
     .key("hatch_l", 39, x=0)
    m.key("hatch_r", 0).key("hatch_r", 10, x=16, ease=5).key("hatch_r", 30, x=16) \
     .key("hatch_r", 39, x=0)
    m.key("core", 0, alpha=120).key("core", 12, sx=1.5, sy=1.5, alpha=255) \
     .key("core", 30, sx=1.2, sy=1.2).key("core", 39, alpha=120)
    m = a.movement("close", loop=False, to=3)
    for t in ("turret_l", "turret_r"):
        m.key(t, 0).key(t, 4, y=6).key(t, 14, y=0)
    m.key("core", 0, alpha=120).key("core", 14, alpha=120)
    return a


def crab():
    a = Armature("m_crab")
    main = "#7a3b2a"
    a.image("body", parts.hull(100, 84, [(0, 1.0), (0.5, 0.85), (0.95, 0.3), (0.95, -0.3),
                                         (0.6, -0.8), (0, -1.0)], main, "#ffb03c"))
    a.image("claw", parts.claw(44, 60, "#8f4a34", "#ffd27a"))
    a.image("eye", parts.light_dot(7, "#ff3c3c"))
    a.bone("claw_l", x=-38, y=-26, z=0, displays=["claw"], sx=-1)
    a.bone("claw_r", x=38, y=-26, z=0, displays=["claw"])
    a.bone("body", z=1, displays=["body"])
    a.bone("eye_l", x=-14, y=-24, z=2, displays=["eye"])
    a.bone("eye_r", x=14, y=-24, z=2, displays=["eye"])
    m = a.movement("idle", loop=True, to=4)
    m.key("claw_l", 0, rot=0).key("claw_l", 25, rot=-8, ease=3).key("claw_l", 49, rot=0, ease=3)
    m.key("claw_r", 0, rot=0).key("claw_r", 25, rot=8, ease=3).key("claw_r", 49, rot=0, ease=3)
    m.key("eye_l", 0).key("eye_l", 25, alpha=90).key("eye_l", 49)
    m.key("eye_r", 0).key("eye_r", 25, alpha=90).key("eye_r", 49)
    m = a.movement("attack", loop=False, to=2)
    m.key("claw_l", 0).key("claw_l", 8, rot=28, ease=5).key("claw_l", 14, rot=-10, ease=7) \
     .key("claw_l", 24, rot=0)
    m.key("claw_r", 0).key("claw_r", 8, rot=-28, ease=5).key("claw_r", 14, rot=10, ease=7) \
     .key("claw_r", 24, rot=0)
    m.key("eye_l", 0).key("eye_l", 8, sx=1.6, sy=1.6).key("eye_l", 24)
    m.key("eye_r", 0).key("eye_r", 8, sx=1.6, sy=1.6).key("eye_r", 24)
    return a


def carrier():
    a = Armature("m_carrier")
    main = "#3f4f5e"
    a.image("hull", parts.hull(180, 140, [(0, 1.0), (0.4, 0.95), (0.85, 0.55), (1.0, 0.0),
                                          (0.85, -0.6), (0.45, -0.85), (0.25, -1.0),
                                          (0, -0.95)], main, "#5ad0ff"))
    a.image("door", parts.door(40, 30, main))
    a.image("light", parts.light_dot(8, "#5ad0ff"))
    a.image("flash", parts.flash(40, "#ffb03c"))
    a.bone("hull", displays=["hull"], z=0)
    a.bone("bay", y=-30, z=0, displays=["flash"], dI=-1)
    a.bone("door_l", x=-21, y=-30, z=1, displays=["door"])
    a.bone("door_r", x=21, y=-30, z=1, displays=["door"])
    for i, (x, y) in enumerate(((-70, 10), (70, 10), (-40, 50), (40, 50))):
        a.bone("light%d" % i, x=x, y=y, z=2, displays=["light"])
    m = a.movement("idle", loop=True, to=4)
    for i in range(4):
        b = "light%d" % i
        m.key(b, 0, alpha=255 if i % 2 else 60).key(b, 20, alpha=60 if i % 2 else 255) \
         .key(b, 39, alpha=255 if i % 2 else 60)
    m = a.movement("launch", loop=False, to=3)
    m.key("door_l", 0).key("door_l", 10, x=-20, ease=5).key("door_l", 34, x=-20) \
     .key("door_l", 44, x=0)
    m.key("door_r", 0).key("door_r", 10, x=20, ease=5).key("door_r", 34, x=20) \
     .key("door_r", 44, x=0)
    m.key("bay", 0, dI=-1, tween=False).key("bay", 10, dI=0, sx=0.4, sy=0.4, additive=True) \
     .key("bay", 20, dI=0, sx=1.3, sy=1.3, additive=True) \
     .key("bay", 34, dI=0, sx=0.6, sy=0.6, alpha=0, additive=True).key("bay", 44, dI=-1)
    return a


# ------------------------------------------------------------------ bosses
def boss(gate):
    """One boss, pieces from its recipe in art/bosses.py. Bone and movement names are the
    same for all six; the ornament bones (vents, ring, claws, fins, turrets, orbs) are each
    boss's own and move in its idle and attack movements."""
    st = bosses.RECIPES[gate]
    a = Armature("boss_%d" % gate)
    a.image("hull1", bosses.hull(st, 1))
    a.image("hull2", bosses.hull(st, 2))
    a.image("wing1", bosses.wing(st, 1))
    a.image("wing2", bosses.wing(st, 2))
    a.image("cannon", bosses.cannon(st))
    a.image("core", parts.core(26, st["core"]))
    a.image("flash", bosses.muzzle(st))
    a.image("eye", parts.light_dot(9, st["trim"]))
    ornament_bones = []
    kind = st["ornament"]
    if kind == "vents":
        a.image("vent", bosses.vent_flame(st))
        for b, x in (("vent_l", -34), ("vent_r", 34)):
            a.bone(b, x=x, y=100, z=-1, displays=["vent"])
            ornament_bones.append(b)
    elif kind == "ring":
        a.image("ring", bosses.ring(st))
        a.bone("ring", z=-1, displays=["ring"])
        ornament_bones.append("ring")
    elif kind == "claws":
        a.image("claw", bosses.pincer(st))
        a.bone("claw_l", x=-66, y=-72, z=-1, displays=["claw"], sx=-1)
        a.bone("claw_r", x=66, y=-72, z=-1, displays=["claw"])
        ornament_bones += ["claw_l", "claw_r"]
    elif kind == "fins":
        a.image("fin", bosses.fluke(st))
        a.bone("fin_l", x=-30, y=118, z=-1, displays=["fin"], sx=-1)
        a.bone("fin_r", x=30, y=118, z=-1, displays=["fin"])
        ornament_bones += ["fin_l", "fin_r"]
    elif kind == "turrets":
        a.image("turret", bosses.turret(st))
        for i, (x, y) in enumerate(((-52, 42), (52, 42), (-30, -20), (30, -20))):
            a.bone("turret%d" % i, x=x, y=y, z=4, displays=["turret"])
            ornament_bones.append("turret%d" % i)
    elif kind == "orbs":
        a.image("orb", bosses.orb(st))
        a.bone("orbit", z=5)
        for k in range(4):
            ang = math.radians(k * 90)
            a.bone("orb%d" % k, parent="orbit", x=math.cos(ang) * 125, y=math.sin(ang) * 95,
                   displays=["orb"])
            ornament_bones.append("orb%d" % k)
        ornament_bones.append("orbit")
    wx, wy = st["wing_at"]
    cx, cy = st["cannon_at"]
    a.bone("wing_l", x=-wx, y=wy, z=0, displays=["wing1", "wing2"], sx=-1)
    a.bone("wing_r", x=wx, y=wy, z=0, displays=["wing1", "wing2"])
    a.bone("cannon_l", x=-cx, y=cy, z=1, displays=["cannon"])
    a.bone("cannon_r", x=cx, y=cy, z=1, displays=["cannon"])
    a.bone("hull", z=2, displays=["hull1", "hull2"])
    a.bone("core", y=0, z=3, displays=["core"])
    a.bone("eye_l", x=-20, y=-38, z=3, displays=["eye"])
    a.bone("eye_r", x=20, y=-38, z=3, displays=["eye"])
    a.bone("flash", y=cy - 20, z=4, displays=["flash"], dI=-1)

    def ornament(m, n, fast, attack=False):
        """The ornament's idle motion, or its part of the attack (the boss's own look)."""
        h = n // 2
        if kind == "vents":
            for b in ("vent_l", "vent_r"):
                big = 1.7 if attack else (1.25 if fast else 1.1)
                m.key(b, 0, sy=1.0, additive=True) \
                 .key(b, h // 2 if attack else h, sy=big, sx=1.15, additive=True) \
                 .key(b, n - 1, sy=1.0, additive=True)
        elif kind == "ring":
            turn = 180 if attack else (90 if fast else 45)
            m.key("ring", 0, rot=0).key("ring", n, rot=turn, ease=3 if attack else 0)
        elif kind == "claws":
            snap = 26 if attack else (10 if fast else 5)
            m.key("claw_l", 0).key("claw_l", 6 if attack else h, rot=snap, ease=3) \
             .key("claw_l", n - 1, ease=3)
            m.key("claw_r", 0).key("claw_r", 6 if attack else h, rot=-snap, ease=3) \
             .key("claw_r", n - 1, ease=3)
        elif kind == "fins":
            sweep = 18 if attack else 8
            m.key("fin_l", 0).key("fin_l", h, rot=-sweep, ease=3).key("fin_l", n - 1, ease=3)
            m.key("fin_r", 0).key("fin_r", h, rot=sweep, ease=3).key("fin_r", n - 1, ease=3)
        elif kind == "turrets":
            for i in range(4):
                b = "turret%d" % i
                d = 1 if i % 2 else -1
                if attack:
                    m.key(b, 0).key(b, 4, y=6, ease=2).key(b, 14, ease=5).key(b, n - 1)
                else:
                    m.key(b, 0, rot=0).key(b, h, rot=d * (30 if fast else 18), ease=3) \
                     .key(b, n - 1, rot=0, ease=3)
        elif kind == "orbs":
            m.key("orbit", 0, rot=0).key("orbit", n, rot=-(180 if attack else
                                                             120 if fast else 60))
            for k in range(4):
                b = "orb%d" % k
                if attack:
                    m.key(b, 0).key(b, 6, sx=1.6, sy=1.6, additive=True).key(b, n - 1)
                else:
                    m.key(b, 0).key(b, n - 1)

    def idle(name, form, n):
        m = a.movement(name, loop=True, to=6)
        m.key("hull", 0, dI=form).key("hull", n // 2, dI=form, y=-4, ease=3) \
         .key("hull", n - 1, dI=form, ease=3)
        for w, d in (("wing_l", -1), ("wing_r", 1)):
            m.key(w, 0, dI=form).key(w, n // 2, dI=form, rot=d * -5, y=-3, ease=3) \
             .key(w, n - 1, dI=form, ease=3)
        m.key("core", 0, sx=1, sy=1).key("core", n // 2, sx=1.25, sy=1.25, alpha=200) \
         .key("core", n - 1, sx=1, sy=1)
        for e in ("eye_l", "eye_r"):
            m.key(e, 0).key(e, n // 2, alpha=80).key(e, n - 1)
        ornament(m, n, form == 1)
        return m

    def attack(name, form):
        m = a.movement(name, loop=False, to=3)
        for c in ("cannon_l", "cannon_r"):
            m.key(c, 0).key(c, 4, y=10, ease=2).key(c, 20, y=0, ease=5).key(c, 29)
        m.key("flash", 0, dI=-1, tween=False).key("flash", 4, dI=0, sx=0.5, sy=0.5,
                                                   additive=True) \
         .key("flash", 10, dI=0, sx=1.5, sy=1.5, alpha=0, additive=True) \
         .key("flash", 11, dI=-1, tween=False).key("flash", 29, dI=-1)
        m.key("hull", 0, dI=form).key("hull", 29, dI=form)
        m.key("wing_l", 0, dI=form).key("wing_l", 29, dI=form)
        m.key("wing_r", 0, dI=form).key("wing_r", 29, dI=form)
        m.key("core", 0).key("core", 6, sx=1.6, sy=1.6, color=(255, 240, 200)).key("core", 29)
        ornament(m, 30, form == 1, attack=True)

    idle("idle", 0, 60)
    attack("attack", 0)
    m = a.movement("transform", loop=False, to=4)
    for i, fi in enumerate(range(0, 30, 3)):
        m.key("hull", fi, dI=0, x=(3 if i % 2 else -3))
    m.key("hull", 30, dI=1, sx=1.15, sy=1.15, tween=False).key("hull", 40, dI=1, ease=26) \
     .key("hull", 59, dI=1)
    for w, d in (("wing_l", -1), ("wing_r", 1)):
        m.key(w, 0, dI=0).key(w, 24, dI=0, rot=d * 30, ease=4) \
         .key(w, 30, dI=1, rot=d * -20, x=d * 10, tween=False) \
         .key(w, 44, dI=1, ease=26).key(w, 59, dI=1)
    m.key("flash", 0, dI=-1, tween=False).key("flash", 26, dI=0, sx=0.4, sy=0.4,
                                               additive=True) \
     .key("flash", 32, dI=0, sx=3.0, sy=3.0, additive=True) \
     .key("flash", 44, dI=0, sx=4.0, sy=4.0, alpha=0, additive=True) \
     .key("flash", 45, dI=-1, tween=False).key("flash", 59, dI=-1)
    m.key("core", 0).key("core", 28, sx=2.2, sy=2.2, color=(255, 255, 255)) \
     .key("core", 59, sx=1.2, sy=1.2)
    for b in ornament_bones:
        m.key(b, 0).key(b, 59)
    idle("idle2", 1, 40)
    attack("attack2", 1)
    return a


# ------------------------------------------------------------------ UI effects
def glow_img(r, color, strength=1.0):
    c = Canvas(2 * r, 2 * r)
    c.glow(r, r, r, color, strength)
    return c.result()


def rays_img(r, color, n=12, alpha=90, blur=2):
    c = Canvas(2 * r, 2 * r)
    import math
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2.5)
        c.poly([(r, r), (r + r * math.cos(a0), r + r * math.sin(a0)),
                (r + r * math.cos(a1), r + r * math.sin(a1))], fill=rgba(color, alpha))
    from PIL import ImageFilter
    img = c.result().filter(ImageFilter.GaussianBlur(blur))
    # fade the rays out towards their ends
    mask = Canvas(2 * r, 2 * r)
    mask.glow(r, r, r, "#ffffff", 1.6)
    from PIL import ImageChops
    a = ImageChops.multiply(img.split()[3], mask.result().split()[3])
    img.putalpha(a)
    return img


def shine_img(w, h):
    c = Canvas(w, h)
    c.poly([(w * 0.35, 0), (w * 0.65, 0), (w * 0.45, h), (w * 0.15, h)],
           fill=rgba("#ffffff", 150))
    from PIL import ImageFilter
    return c.result().filter(ImageFilter.GaussianBlur(3))


def logo():
    a = Armature("logo")
    a.image("title", text_art.logo_title())
    a.image("glow", glow_img(200, "#3fa9ff", 0.8))
    a.image("shine", shine_img(90, 140))
    a.image("spark", parts.flash(26, "#bfe8ff"))
    a.bone("glow", y=250, z=0, displays=["glow"])
    a.bone("title", y=250, z=1, displays=["title"])
    a.bone("shine", x=-180, y=262, z=2, displays=["shine"])
    a.bone("spark", x=150, y=300, z=3, displays=["spark"])
    m = a.movement("play", loop=True)
    m.key("glow", 0, sx=0.9, sy=0.7, alpha=160).key("glow", 45, sx=1.05, sy=0.8, alpha=230,
                                                    ease=3) \
     .key("glow", 89, sx=0.9, sy=0.7, alpha=160, ease=3)
    m.key("title", 0).key("title", 45, sy=1.02, sx=1.02, ease=3).key("title", 89, ease=3)
    m.key("shine", 0, alpha=0, additive=True).key("shine", 10, alpha=255, additive=True) \
     .key("shine", 40, x=360, alpha=255, additive=True) \
     .key("shine", 50, x=400, alpha=0, additive=True).key("shine", 89, x=400, alpha=0,
                                                           additive=True)
    m.key("spark", 0, sx=0.1, sy=0.1, alpha=0, additive=True) \
     .key("spark", 46, sx=0.1, sy=0.1, alpha=0, additive=True) \
     .key("spark", 54, sx=1.3, sy=1.3, rot=45, alpha=255, additive=True) \
     .key("spark", 66, sx=0.1, sy=0.1, rot=90, alpha=0, additive=True) \
     .key("spark", 89, sx=0.1, sy=0.1, alpha=0, additive=True)
    return a


def jiazai():
    a = Armature("jiazai")
    a.image("ring", parts.ring_part(48, "#5fd0ff", 4, 8))
    a.image("ring2", parts.ring_part(34, "#ffd54f", 3, 4))
    a.image("plane", ships.draw_ship("hero_1", 40, 40, flame=True))
    a.bone("ring", displays=["ring"])
    a.bone("ring2", displays=["ring2"])
    a.bone("orbit")
    a.bone("plane", parent="orbit", x=48, displays=["plane"])
    m = a.movement("loading", loop=True)
    m.key("ring", 0, rot=0).key("ring", 80, rot=360)
    m.key("ring2", 0, rot=0).key("ring2", 80, rot=-360)
    m.key("orbit", 0, rot=0).key("orbit", 80, rot=-360)
    m.key("plane", 0, rot=0).key("plane", 80, rot=0)
    return a


def jiesuan():
    a = Armature("jiesuan")
    a.image("rays", rays_img(100, "#ffe082"))
    a.image("spark", parts.flash(20, "#fff3b0"))
    a.bone("rays", z=0, displays=["rays"])
    pts = [(-150, 20), (140, 30), (-90, -20), (100, -25), (0, 40)]
    for i, (x, y) in enumerate(pts):
        a.bone("s%d" % i, x=x, y=y, z=1, displays=["spark"])
    m = a.movement("shine", loop=True)
    m.key("rays", 0, rot=0, alpha=80, additive=True).key("rays", 120, rot=120, alpha=80,
                                                         additive=True)
    for i in range(len(pts)):
        b = "s%d" % i
        o = i * 20
        m.key(b, 0, sx=0.1, sy=0.1, alpha=0, additive=True) \
         .key(b, o, sx=0.1, sy=0.1, alpha=0, additive=True) \
         .key(b, o + 10, sx=1.2, sy=1.2, rot=45, alpha=255, additive=True) \
         .key(b, o + 22, sx=0.1, sy=0.1, rot=90, alpha=0, additive=True) \
         .key(b, 120, sx=0.1, sy=0.1, alpha=0, additive=True)
    return a


def jiesuan2():
    a = Armature("jiesuan2")
    a.image("badge", text_art.badge("首通奖励", "#ff6a3c", "#ffe08a"))
    a.image("ring", parts.ring_part(60, "#ffe08a", 3, 12))
    # sits in the result panel's upper left corner, clear of the stars and numbers
    a.bone("ring", x=-175, y=255, displays=["ring"])
    a.bone("badge", x=-175, y=255, displays=["badge"], sx=0.75, sy=0.75)
    m = a.movement("stamp", loop=False)
    m.key("badge", 0, sx=3.0, sy=3.0, alpha=0, rot=-20) \
     .key("badge", 8, sx=0.9, sy=0.9, alpha=255, rot=-12, ease=5) \
     .key("badge", 12, sx=1.0, sy=1.0, rot=-12).key("badge", 40, rot=-12)
    m.key("ring", 0, sx=0.3, sy=0.3, alpha=0).key("ring", 8, sx=0.3, sy=0.3, alpha=255) \
     .key("ring", 24, sx=1.8, sy=1.8, alpha=0, additive=True).key("ring", 40, alpha=0)
    return a


def dun():
    a = Armature("dun")
    a.image("bubble", text_art.bubble(72, "#6fd3ff"))
    a.image("hex", parts.ring_part(66, "#bff4ff", 2, 6))
    a.bone("bubble", displays=["bubble"])
    a.bone("hex", displays=["hex"])
    m = a.movement("shield", loop=True)
    m.key("bubble", 0, sx=0.95, sy=0.95, alpha=200, additive=True) \
     .key("bubble", 15, sx=1.05, sy=1.05, alpha=255, additive=True) \
     .key("bubble", 29, sx=0.95, sy=0.95, alpha=200, additive=True)
    m.key("hex", 0, rot=0, additive=True).key("hex", 30, rot=60, additive=True)
    return a


def boss_debris(folder):
    """The emitter of boss_si2's debris bone: a wide, slow-falling spray of hot shards."""
    from art import fx
    from lib import draw
    from lib.plist import particle
    draw.save_png(fx.debris(32), os.path.join(folder, "boss_si2_debris.png"))
    particle(os.path.join(folder, "boss_si2_debris.plist"), "boss_si2_debris.png",
             maxParticles=90, particleLifespan=1.4, particleLifespanVariance=0.4,
             duration=0.2, angle=90.0, angleVariance=180.0, speed=420.0, speedVariance=200.0,
             gravityy=-380.0, radialAcceleration=-220.0, startParticleSize=34.0,
             startParticleSizeVariance=14.0, finishParticleSize=18.0, rotationStart=0,
             rotationStartVariance=180, rotationEnd=720, rotationEndVariance=360,
             start=(1.0, 0.8, 0.5, 1.0), finish=(0.35, 0.3, 0.3, 0.0), positionType=0)


def boss_si2():
    a = Armature("boss_si2")
    a.image("fire", glow_img(60, "#ffb03c", 1.4))
    a.image("flash", parts.flash(60, "#fff3b0"))
    a.image("ring", parts.ring_part(80, "#ffd27a", 4, 16))
    pts = [(0, 0), (-60, 30), (55, -20), (-30, -50), (40, 50), (70, 20), (-70, -20),
           (-95, 55), (100, -45), (10, 80), (-15, -85)]
    for i, (x, y) in enumerate(pts):
        a.bone("f%d" % i, x=x, y=y, z=i, displays=["fire"])
    a.bone("flash", z=20, displays=["flash"])
    a.bone("ring", z=21, displays=["ring"])
    # hull shards thrown out of the blast, as an emitter the bone runs
    a.emitter("debris", "boss_si2_debris.plist", "boss_si2_debris.png")
    a.bone("debris", z=22, displays=["debris"])

    def burst(name, n, scale, last):
        m = a.movement(name, loop=False)
        for i in range(len(pts)):
            b = "f%d" % i
            o = (i * 5) % n
            m.key(b, 0, sx=0.05, sy=0.05, alpha=0, additive=True) \
             .key(b, o, sx=0.1, sy=0.1, alpha=255, additive=True) \
             .key(b, o + 10, sx=scale, sy=scale, alpha=230, additive=True, ease=5) \
             .key(b, o + 22, sx=scale * 1.2, sy=scale * 1.2, alpha=0, additive=True) \
             .key(b, last, sx=0.05, sy=0.05, alpha=0, additive=True)
        m.key("flash", 0, sx=0.2, sy=0.2, alpha=255, additive=True) \
         .key("flash", 6, sx=scale * 1.5, sy=scale * 1.5, rot=30, additive=True) \
         .key("flash", 16, sx=scale * 2, sy=scale * 2, rot=60, alpha=0, additive=True) \
         .key("flash", last, alpha=0, additive=True)
        m.key("ring", 0, sx=0.1, sy=0.1, alpha=255, additive=True) \
         .key("ring", 20, sx=scale * 2.2, sy=scale * 2.2, alpha=0, additive=True, ease=5) \
         .key("ring", last, alpha=0, additive=True)
        m.key("debris", 0, dI=0, tween=False).key("debris", last, dI=0)

    burst("kill_0", 30, 1.5, 44)
    burst("kill_1", 40, 2.6, 64)
    return a


def name_fx():
    a = Armature("name")
    a.image("sweep", shine_img(60, 70))
    a.image("spark", parts.flash(18, "#ffffff"))
    a.bone("sweep", x=-110, displays=["sweep"])
    a.bone("spark", x=90, y=12, displays=["spark"])
    m = a.movement("show", loop=False)
    m.key("sweep", 0, alpha=0, additive=True).key("sweep", 4, alpha=255, additive=True) \
     .key("sweep", 18, x=220, alpha=255, additive=True) \
     .key("sweep", 24, x=240, alpha=0, additive=True)
    m.key("spark", 0, sx=0.1, sy=0.1, alpha=0, additive=True) \
     .key("spark", 14, sx=0.1, sy=0.1, alpha=0, additive=True) \
     .key("spark", 19, sx=1.2, sy=1.2, rot=45, alpha=255, additive=True) \
     .key("spark", 24, sx=0.1, sy=0.1, rot=90, alpha=0, additive=True)
    return a


def xingqiuguang():
    a = Armature("xingqiuguang")
    a.image("beam", text_art.light_cone(120, 170, "#6fd3ff"), pivot=(0.5, 0.0))
    a.image("base", glow_img(50, "#9fe6ff", 1.0))
    a.bone("beam", displays=["beam"])
    a.bone("base", displays=["base"])
    m = a.movement("glow", loop=True)
    m.key("beam", 0, alpha=140, additive=True).key("beam", 30, alpha=255, sx=1.08,
                                                    additive=True) \
     .key("beam", 59, alpha=140, additive=True)
    m.key("base", 0, sx=0.8, sy=0.4, additive=True).key("base", 30, sx=1.0, sy=0.5,
                                                         additive=True) \
     .key("base", 59, sx=0.8, sy=0.4, additive=True)
    return a


def xuangguang():
    a = Armature("xuangguang")
    a.image("chev", text_art.chevron(30, 44, "#8fe0ff"))
    a.bone("c0", displays=["chev"])
    a.bone("c1", displays=["chev"])
    for name, d in (("left", -1), ("right", 1)):
        m = a.movement(name, loop=False)
        for i, b in enumerate(("c0", "c1")):
            s = -1 if d < 0 else 1
            m.key(b, 0, sx=s, alpha=0, additive=True) \
             .key(b, 6 + 6 * i, sx=s, x=0, alpha=255, additive=True) \
             .key(b, 24 + 6 * i, sx=s, x=d * 26, alpha=0, additive=True) \
             .key(b, 36, sx=s, x=d * 26, alpha=0, additive=True)
    return a


def write_model_pictures(root):
    """Animated units are drawn by their armature; their picture name still gets a picture
    of the idle pose, so every model name in the tables is a real file."""
    import sheet
    from data import units
    for m in units.MONSTERS + units.bosses():
        if m["kind"] != 1:
            continue
        stem = m["model"][:-4]
        path = os.path.join(root, "test", m["model"])
        if os.path.exists(path) and m.get("boss") and m["normal"] == "idle2":
            continue
        img = sheet.pose(os.path.join(root, "test", "spine", stem + ".ExportJson"), "idle",
                         1.0, (340, 320) if m.get("boss") else (200, 160))
        bbox = img.getbbox()
        img.crop(bbox).save(path, optimize=True)


def write_all(root):
    unit_dir = os.path.join(root, "test", "spine")
    ui_dir = os.path.join(root, "spine")
    for stem in ("hero_1", "hero_2", "hero_3", "hero_4"):
        hero(stem).write(unit_dir)
    for fn in (drone, gunship, crab, carrier):
        fn().write(unit_dir)
    for g in range(1, 7):
        boss(g).write(unit_dir)
    write_model_pictures(root)
    boss_debris(ui_dir)
    for fn in (logo, jiazai, jiesuan, jiesuan2, dun, boss_si2, name_fx, xingqiuguang,
               xuangguang):
        fn().write(ui_dir)

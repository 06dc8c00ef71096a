"""The six bosses, each a recipe of its own pieces, drawn nose down (towards the player).

Every boss has the same bones (a hull, two wings, two cannons, a core, two eyes, a muzzle
flash, plus the ornament its recipe names), so the game and the movements treat them
alike; what differs is the silhouette of each piece, its surface and the look of its fire.

Outlines are half outlines in unit coordinates: x from the centre line outwards, y from -1
at the top of the picture to +1 at the bottom (towards the player). Wing outlines run from
the root (x 0) to the tip (x 1). A form-2 piece is the same piece broken open: the surface
pattern glows in the core colour.
"""

import math

from lib.draw import Canvas, darken, lighten, mirror_x, rgba, star_points

RECIPES = {
    1: dict(  # a crimson arrowhead cruiser with blade wings and flame vents
        main="#8c2a1e", dark="#4a120c", trim="#ffb03c", core="#ff5a2c", fire="#ff8a2c",
        hull=(150, 190), surface="ridges",
        hull1=[(0, -1.0), (0.3, -0.85), (0.42, -0.3), (0.62, 0.05), (0.5, 0.45),
               (0.22, 0.7), (0, 1.0)],
        hull2=[(0, -1.0), (0.38, -0.9), (0.5, -0.4), (0.8, 0.0), (0.58, 0.3), (0.46, 0.62),
               (0.2, 0.68), (0.1, 0.95), (0, 0.85)],
        wing=(120, 70), wing_at=(98, 30),
        wing1=[(0, -0.6), (0.55, -0.2), (1.0, 0.55), (0.6, 0.4), (0, 0.7)],
        wing2=[(0, -0.7), (0.4, -0.6), (1.0, -0.1), (0.85, 0.25), (1.0, 0.75), (0.45, 0.4),
               (0, 0.8)],
        cannon="nozzle", cannon_at=(52, -62), ornament="vents"),
    2: dict(  # a ringed fortress: a disc hub on a turning ring with four pods
        main="#4a5a78", dark="#252d40", trim="#8fe0ff", core="#ff4fa3", fire="#ff6fbf",
        hull=(170, 170), surface="rings",
        hull1=[(0, -1.0), (0.38, -0.92), (0.7, -0.7), (0.92, -0.38), (1.0, 0), (0.92, 0.38),
               (0.7, 0.7), (0.38, 0.92), (0, 1.0)],
        hull2=[(0, -1.0), (0.2, -0.7), (0.7, -0.7), (0.7, -0.2), (1.0, 0), (0.7, 0.2),
               (0.7, 0.7), (0.2, 0.7), (0, 1.0)],
        wing=(70, 70), wing_at=(110, 0),
        wing1=[(0, -0.35), (0.5, -0.9), (1.0, -0.5), (1.0, 0.5), (0.5, 0.9), (0, 0.35)],
        wing2=[(0, -0.25), (0.3, -1.0), (1.0, -0.9), (0.75, 0.0), (1.0, 0.9), (0.3, 1.0),
               (0, 0.25)],
        cannon="emitter", cannon_at=(40, -70), ornament="ring"),
    3: dict(  # a sandstone golem: a blocky shell with huge pincers
        main="#8a6a3a", dark="#4a3418", trim="#ffe08a", core="#ff8a2c", fire="#ffb03c",
        hull=(190, 150), surface="stone",
        hull1=[(0, -1.0), (0.45, -1.0), (0.75, -0.75), (0.95, -0.2), (0.85, 0.45),
               (0.55, 0.85), (0.25, 1.0), (0, 0.9)],
        hull2=[(0, -0.8), (0.3, -1.0), (0.6, -0.85), (0.95, -0.45), (1.0, 0.15), (0.8, 0.6),
               (0.5, 0.95), (0.2, 0.85), (0, 1.0)],
        wing=(70, 90), wing_at=(102, 10),
        wing1=[(0, -0.8), (0.6, -1.0), (1.0, -0.4), (0.9, 0.5), (0.45, 0.9), (0, 0.6)],
        wing2=[(0, -0.9), (0.5, -1.0), (1.0, -0.6), (0.8, -0.1), (1.0, 0.45), (0.5, 1.0),
               (0, 0.7)],
        cannon="spout", cannon_at=(34, -78), ornament="claws"),
    4: dict(  # a frost whale: a long ice-armoured body, flippers and a tail fluke
        main="#5a86a8", dark="#22405a", trim="#e0f6ff", core="#7ad8ff", fire="#a8ecff",
        hull=(120, 210), surface="ice",
        hull1=[(0, -1.0), (0.35, -0.9), (0.6, -0.5), (0.72, 0.1), (0.62, 0.6), (0.35, 0.92),
               (0, 1.0)],
        hull2=[(0, -1.0), (0.4, -0.95), (0.55, -0.6), (0.9, -0.35), (0.68, -0.1),
               (0.78, 0.35), (0.55, 0.75), (0.3, 0.98), (0, 0.9)],
        wing=(110, 56), wing_at=(92, 0),
        wing1=[(0, -0.5), (0.6, -0.3), (1.0, 0.2), (0.85, 0.6), (0.4, 0.5), (0, 0.5)],
        wing2=[(0, -0.6), (0.35, -0.45), (0.55, -1.0), (0.7, -0.2), (1.0, 0.1), (0.8, 0.6),
               (0.35, 0.55), (0, 0.6)],
        cannon="spike", cannon_at=(38, -72), ornament="fins"),
    5: dict(  # a steel fortress: a square armoured deck carrying turret batteries
        main="#505860", dark="#262a30", trim="#ff5a3c", core="#ff2c2c", fire="#ff6a3c",
        hull=(200, 170), surface="deck",
        hull1=[(0, -1.0), (0.8, -1.0), (1.0, -0.8), (1.0, 0.6), (0.75, 0.95), (0.35, 0.95),
               (0.25, 1.0), (0, 1.0)],
        hull2=[(0, -0.9), (0.6, -1.0), (0.85, -0.8), (1.0, -0.2), (0.9, 0.5), (0.7, 0.9),
               (0.4, 1.0), (0, 0.85)],
        wing=(70, 110), wing_at=(112, 0),
        wing1=[(0, -0.9), (1.0, -0.9), (1.0, 0.9), (0, 0.9)],
        wing2=[(0, -1.0), (0.85, -0.8), (1.0, -0.2), (1.0, 0.6), (0.6, 1.0), (0, 0.9)],
        cannon="twin", cannon_at=(60, -76), ornament="turrets"),
    6: dict(  # a star-core demon: a horned crystal body, bat wings and orbiting orbs
        main="#5a3a8a", dark="#2a1648", trim="#ff7ae0", core="#e040fb", fire="#ff8af0",
        hull=(150, 180), surface="crystal",
        hull1=[(0, -0.75), (0.25, -0.8), (0.42, -1.0), (0.5, -0.55), (0.7, -0.2),
               (0.55, 0.3), (0.3, 0.75), (0, 1.0)],
        hull2=[(0, -0.6), (0.2, -0.75), (0.3, -1.0), (0.45, -0.7), (0.75, -0.95),
               (0.7, -0.4), (0.9, 0.0), (0.55, 0.35), (0.35, 0.85), (0, 1.0)],
        wing=(140, 90), wing_at=(100, 20),
        wing1=[(0, -0.3), (0.35, -0.8), (0.7, -0.7), (1.0, -1.0), (0.9, -0.2), (0.7, 0.2),
               (0.5, 0.05), (0.35, 0.4), (0, 0.3)],
        wing2=[(0, -0.4), (0.3, -1.0), (0.6, -0.75), (1.0, -1.0), (0.95, -0.3), (0.8, 0.35),
               (0.62, 0.1), (0.45, 0.6), (0.25, 0.25), (0, 0.45)],
        cannon="crystal", cannon_at=(46, -66), ornament="orbs"),
}


def _hull_points(w, h, half, margin=0.96):
    cx, cy = w / 2, h / 2
    return [(cx + x * w / 2 * margin, cy + y * h / 2 * margin) for x, y in mirror_x(half, 0)]


def _surface(c, st, w, h, form):
    """The pattern that tells the bosses apart at a glance; it glows in the second form."""
    cx, cy = w / 2, h / 2
    line = rgba(darken(st["main"], 0.55), 200)
    hot = st["core"] if form == 2 else None
    style = st["surface"]

    def seam(points, width=2.0):
        c.line(points, line, width)
        if hot:
            c.line(points, rgba(lighten(hot, 0.3), 230), width * 0.6)

    if style == "ridges":
        for k in (-1, 1):
            seam([(cx + k * w * 0.06, cy - h * 0.42), (cx + k * w * 0.22, cy + h * 0.05),
                  (cx + k * w * 0.1, cy + h * 0.3)])
            seam([(cx + k * w * 0.14, cy - h * 0.3), (cx + k * w * 0.34, cy + h * 0.02)])
        c.poly([(cx, cy - h * 0.46), (cx + w * 0.05, cy - h * 0.1), (cx, cy + h * 0.44),
                (cx - w * 0.05, cy - h * 0.1)], fill=rgba(st["trim"], 220))
    elif style == "rings":
        for r in (0.78, 0.56):
            c.ellipse(cx, cy, w / 2 * r, outline=line, width=2.5)
            if hot:
                c.ellipse(cx, cy, w / 2 * r, outline=rgba(hot, 200), width=1.2)
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            c.ellipse(cx + math.cos(a) * w * 0.33, cy + math.sin(a) * h * 0.33, w * 0.025,
                      fill=st["trim"])
    elif style == "stone":
        cracks = [[(0.0, -0.8), (-0.15, -0.45), (-0.05, -0.1)],
                  [(-0.6, -0.5), (-0.3, -0.3), (-0.45, 0.15), (-0.25, 0.55)],
                  [(0.55, -0.6), (0.35, -0.2), (0.55, 0.2), (0.3, 0.6)],
                  [(-0.05, 0.2), (0.15, 0.45), (0.0, 0.8)]]
        for crack in cracks:
            seam([(cx + x * w / 2, cy + y * h / 2) for x, y in crack], 2.5)
        for x, y, r in ((-0.5, -0.05, 0.06), (0.45, 0.4, 0.05), (0.15, -0.55, 0.05)):
            c.ellipse(cx + x * w / 2, cy + y * h / 2, r * w, fill=rgba(darken(st["main"], 0.3),
                                                                         200))
    elif style == "ice":
        for i in range(5):
            y = cy - h * 0.2 + i * h * 0.12
            seam([(cx - w * 0.22, y), (cx, y + h * 0.04), (cx + w * 0.22, y)], 1.5)
        for k in (-1, 1):
            c.poly([(cx + k * w * 0.2, cy - h * 0.38), (cx + k * w * 0.3, cy - h * 0.3),
                    (cx + k * w * 0.22, cy - h * 0.18)], fill=rgba(st["trim"], 200))
    elif style == "deck":
        for gx in (-0.5, 0.0, 0.5):
            seam([(cx + gx * w / 2, cy - h * 0.44), (cx + gx * w / 2, cy + h * 0.44)])
        for gy in (-0.5, 0.1, 0.6):
            seam([(cx - w * 0.44, cy + gy * h / 2), (cx + w * 0.44, cy + gy * h / 2)])
        for x in (-0.8, -0.3, 0.3, 0.8):
            for y in (-0.8, -0.2, 0.4):
                c.ellipse(cx + x * w / 2 * 0.9, cy + y * h / 2 * 0.9, 2.2,
                          fill=rgba(lighten(st["main"], 0.35), 230))
        for x in (-0.62, 0.62):
            c.rect(cx + x * w / 2 - 7, cy - h * 0.05, cx + x * w / 2 + 7, cy + h * 0.05,
                   fill=st["trim"], radius=2)
    elif style == "crystal":
        for x, y in ((-0.45, -0.75), (0.45, -0.75), (-0.6, -0.05), (0.6, -0.05),
                     (-0.35, 0.6), (0.35, 0.6), (0.0, 0.95)):
            seam([(cx, cy), (cx + x * w / 2, cy + y * h / 2)], 1.6)
        for k in (-1, 1):
            c.poly(star_points(cx + k * w * 0.2, cy - h * 0.15, w * 0.06, w * 0.025, 4, -90),
                   fill=rgba(st["trim"], 220))


def _piece(st, size_key, form, grow):
    """-> (canvas, width, height, main colour) of a piece; the second form is bigger by
    `grow` (x, y) and darker."""
    w, h = st[size_key]
    if form == 2:
        w, h = int(w * grow[0]), int(h * grow[1])
    return Canvas(w, h), w, h, st["main"] if form == 1 else darken(st["main"], 0.25)


def hull(st, form):
    c, w, h, main = _piece(st, "hull", form, (1.1, 1.06))
    pts = _hull_points(w, h, st["hull%d" % form])
    c.shade_poly(pts, lighten(main, 0.25), darken(main, 0.35), outline=st["dark"], width=2.5)
    # a lit inner plate one step inside the outline gives every hull the same flat depth
    inner = _hull_points(w, h, [(x * 0.78, y * 0.82) for x, y in st["hull%d" % form]])
    c.shade_poly(inner, lighten(main, 0.12), darken(main, 0.2),
                 outline=rgba(darken(main, 0.5), 180), width=1.5)
    _surface(c, st, w, h, form)
    if form == 2:
        c.blur_glow(3, rgba(st["core"], 120))
    return c.result()


def wing(st, form):
    c, w, h, main = _piece(st, "wing", form, (1.15, 1.1))
    pts = [(2 + x * (w - 4), h / 2 + y * (h / 2 - 2)) for x, y in st["wing%d" % form]]
    c.shade_poly(pts, lighten(main, 0.2), darken(main, 0.35), outline=st["dark"], width=2)
    c.line(pts[1:3], rgba(st["trim"] if form == 1 else st["core"], 230), 2)
    c.line([(w * 0.12, h / 2), (w * 0.7, h / 2 + h * 0.06)], rgba(darken(main, 0.55), 200), 1.5)
    if form == 2:
        c.ellipse(w * 0.55, h / 2, h * 0.09, fill=st["core"])
        c.glow(w * 0.55, h / 2, h * 0.22, st["core"], 0.9)
    return c.result()


def cannon(st):
    """The guns the boss fires from, pointing down; their shape is its attack look."""
    kind = st["cannon"]
    main = darken(st["main"], 0.2)
    dark = st["dark"]
    fire = st["fire"]
    if kind == "twin":
        c = Canvas(34, 60)
        for x in (8, 20):
            c.rect(x, 10, x + 6, 56, fill=main, outline=dark, width=1.5, radius=2)
            c.rect(x - 1, 50, x + 7, 58, fill=fire, radius=2)
        c.rect(3, 2, 31, 22, fill=lighten(main, 0.1), outline=dark, width=1.5, radius=5)
        return c.result()
    c = Canvas(30, 60)
    if kind == "nozzle":
        c.poly([(6, 4), (24, 4), (20, 44), (26, 56), (4, 56), (10, 44)], fill=main,
               outline=dark, width=1.5)
        c.ellipse(15, 52, 8, 4, fill=fire)
    elif kind == "emitter":
        c.rect(9, 4, 21, 40, fill=main, outline=dark, width=1.5, radius=4)
        c.ellipse(15, 46, 12, fill=dark)
        c.ellipse(15, 46, 8, fill=fire)
        c.ellipse(15, 46, 3.5, fill="#ffffff")
    elif kind == "spout":
        c.poly([(3, 6), (27, 6), (22, 50), (8, 50)], fill=main, outline=dark, width=1.5)
        c.rect(6, 46, 24, 56, fill=fire, radius=3)
    elif kind == "spike":
        c.poly([(6, 4), (24, 4), (15, 58)], fill=lighten(st["main"], 0.35), outline=dark,
               width=1.5)
        c.poly([(12, 10), (18, 10), (15, 44)], fill=fire)
    elif kind == "crystal":
        c.poly([(15, 2), (27, 20), (19, 58), (11, 58), (3, 20)], fill=main, outline=dark,
               width=1.5)
        c.poly([(15, 14), (21, 24), (15, 50), (9, 24)], fill=fire)
    return c.result()


def muzzle(st):
    """The flash the attack movements show in front of the hull, in the boss's fire."""
    r = 50
    c = Canvas(2 * r, 2 * r)
    c.glow(r, r, r, st["fire"], 1.3)
    points = {"nozzle": 6, "emitter": 8, "spout": 5, "spike": 4, "twin": 4, "crystal": 6}
    n = points[st["cannon"]]
    c.poly(star_points(r, r, r * 0.95, r * 0.22, n, -90), fill=rgba(lighten(st["fire"], 0.6), 230))
    c.ellipse(r, r, r * 0.22, fill="#ffffff")
    return c.result()


def vent_flame(st):
    c = Canvas(26, 60)
    c.glow(13, 40, 13, st["fire"], 1.2)
    c.poly([(5, 58), (21, 58), (13, 4)], fill=rgba(lighten(st["fire"], 0.3), 220))
    c.poly([(9, 58), (17, 58), (13, 26)], fill="#ffffff")
    return c.result()


def turret(st):
    c = Canvas(40, 40)
    c.ellipse(20, 20, 15, fill=darken(st["main"], 0.1), outline=st["dark"], width=2)
    c.rect(17, 22, 23, 40, fill=darken(st["main"], 0.35), outline=st["dark"], width=1.2,
           radius=2)
    c.ellipse(20, 20, 6, fill=st["trim"])
    return c.result()


def pincer(st):
    w, h = 70, 100
    c = Canvas(w, h)
    pts = [(w * 0.3, 2), (w * 0.8, h * 0.2), (w * 0.95, h * 0.62), (w * 0.62, h - 2),
           (w * 0.66, h * 0.62), (w * 0.48, h * 0.5), (w * 0.3, h * 0.72), (w * 0.12, h * 0.35)]
    c.shade_poly(pts, lighten(st["main"], 0.25), darken(st["main"], 0.3), outline=st["dark"],
                 width=2)
    c.line([(w * 0.35, h * 0.15), (w * 0.7, h * 0.35)], rgba(darken(st["main"], 0.5), 200), 2)
    c.poly([(w * 0.62, h - 2), (w * 0.8, h * 0.8), (w * 0.66, h * 0.66)], fill=st["trim"])
    return c.result()


def fluke(st):
    w, h = 70, 90
    c = Canvas(w, h)
    pts = [(4, h - 4), (w * 0.3, h * 0.3), (w * 0.75, 4), (w - 3, h * 0.15), (w * 0.55, h * 0.5),
           (w * 0.35, h - 4)]
    c.shade_poly(pts, lighten(st["main"], 0.3), darken(st["main"], 0.3), outline=st["dark"],
                 width=2)
    c.line([(w * 0.25, h * 0.75), (w * 0.72, h * 0.12)], rgba(st["trim"], 200), 2)
    return c.result()


def ring(st, r=118):
    c = Canvas(2 * r + 16, 2 * r + 16)
    cx = cy = r + 8
    c.ellipse(cx, cy, r, outline=st["dark"], width=9)
    c.ellipse(cx, cy, r, outline=st["trim"], width=4)
    for i in range(4):
        a = math.radians(i * 90 + 45)
        px, py = cx + math.cos(a) * r, cy + math.sin(a) * r
        c.ellipse(px, py, 13, fill=st["main"], outline=st["dark"], width=2)
        c.ellipse(px, py, 6, fill=st["core"])
    for i in range(12):
        a = math.radians(i * 30)
        c.ellipse(cx + math.cos(a) * r, cy + math.sin(a) * r, 2.5, fill="#ffffff")
    return c.result()


def orb(st, r=18):
    c = Canvas(2 * r + 4, 2 * r + 4)
    cx = cy = r + 2
    c.glow(cx, cy, r + 2, st["core"], 1.2)
    c.poly(star_points(cx, cy, r * 0.8, r * 0.35, 4, -90), fill=lighten(st["trim"], 0.3))
    c.ellipse(cx, cy, r * 0.25, fill="#ffffff")
    return c.result()

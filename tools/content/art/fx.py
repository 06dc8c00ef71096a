"""Textures of bullets and particle effects. All bullets point up in their square."""

import math

from lib.draw import Canvas, lighten, mix, rgba


def _glow_shape(c, draw_fn, glow, radius):
    draw_fn(c)
    c.blur_glow(radius, glow, strength=1.6)


def capsule(w, h, body, core, glow, size=64):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2

    def shape(cv):
        cv.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, fill=body, radius=w / 2)
        cv.rect(cx - w / 4, cy - h / 2 + 3, cx + w / 4, cy + h / 2 - 3, fill=core,
                radius=w / 4)
    _glow_shape(c, shape, glow, 5)
    return c.result()


def leaf(body, core, glow, size=64):
    c = Canvas(size, size)
    cx = size / 2

    def shape(cv):
        cv.poly([(cx, 6), (cx + 11, 30), (cx, 58), (cx - 11, 30)], fill=body)
        cv.poly([(cx, 14), (cx + 5, 30), (cx, 48), (cx - 5, 30)], fill=core)
    _glow_shape(c, shape, glow, 4)
    return c.result()


def beam(body, core, glow, size=64):
    c = Canvas(size, size)
    cx = size / 2

    def shape(cv):
        cv.rect(cx - 12, 0, cx + 12, size, fill=rgba(body, 200), radius=10)
        cv.rect(cx - 6, 0, cx + 6, size, fill=core, radius=6)
    _glow_shape(c, shape, glow, 6)
    return c.result()


def bolt(body, core, glow, size=64):
    c = Canvas(size, size)
    pts = [(36, 2), (22, 30), (32, 30), (24, 62), (44, 26), (33, 26), (42, 2)]

    def shape(cv):
        cv.poly(pts, fill=body)
        cv.poly([(36, 8), (27, 29), (34, 29), (29, 50), (40, 28), (32, 28), (38, 8)],
                fill=core)
    _glow_shape(c, shape, glow, 5)
    return c.result()


def missile(size=64):
    c = Canvas(size, size)
    cx = size / 2
    c.glow(cx, 50, 12, "#6fd3ff", 1.0)
    c.poly([(cx - 5, 44), (cx, 62), (cx + 5, 44)], fill="#bff4ff")
    c.rect(cx - 5, 16, cx + 5, 46, fill="#dfe8f0", radius=3)
    c.poly([(cx - 5, 18), (cx, 4), (cx + 5, 18)], fill="#4fb6ff")
    c.poly([(cx - 5, 38), (cx - 11, 48), (cx - 5, 46)], fill="#2f7fd0")
    c.poly([(cx + 5, 38), (cx + 11, 48), (cx + 5, 46)], fill="#2f7fd0")
    return c.result()


def orb(body, core, rim, glow=None, size=64, r=None):
    c = Canvas(size, size)
    cx = cy = size / 2
    r = r or size * 0.3
    if glow:
        c.glow(cx, cy, r * 1.7, glow, 0.9)
    c.ellipse(cx, cy, r, fill=rim)
    c.ellipse(cx, cy, r * 0.82, fill=body)
    c.ellipse(cx, cy, r * 0.48, fill=core)
    c.ellipse(cx - r * 0.2, cy - r * 0.25, r * 0.18, fill=rgba("#ffffff", 220))
    return c.result()


def rice(body, core, rim, size=64):
    c = Canvas(size, size)
    cx = cy = size / 2
    c.ellipse(cx, cy, 10, 22, fill=rim)
    c.ellipse(cx, cy, 7.5, 19, fill=body)
    c.ellipse(cx, cy, 3.5, 12, fill=core)
    return c.result()


def needle(body, core, rim, size=64):
    c = Canvas(size, size)
    cx = size / 2
    c.poly([(cx, 2), (cx + 6, 30), (cx, 62), (cx - 6, 30)], fill=rim)
    c.poly([(cx, 6), (cx + 4, 30), (cx, 58), (cx - 4, 30)], fill=body)
    c.poly([(cx, 14), (cx + 1.6, 30), (cx, 50), (cx - 1.6, 30)], fill=core)
    return c.result()


def spark(color, size=32):
    c = Canvas(size, size)
    cx = cy = size / 2
    c.glow(cx, cy, size / 2, color, 1.0)
    c.poly([(cx, 1), (cx + 3, cy - 3), (size - 1, cy), (cx + 3, cy + 3), (cx, size - 1),
            (cx - 3, cy + 3), (1, cy), (cx - 3, cy - 3)], fill=lighten(color, 0.7))
    return c.result()


def soft(color="#ffffff", size=32, power=2.0):
    """A round soft blob; tinted by the particle colour when white."""
    from PIL import Image
    img = Image.new("RGBA", (size, size))
    px = img.load()
    c = rgba(color)
    for j in range(size):
        for i in range(size):
            d = math.hypot(i + 0.5 - size / 2, j + 0.5 - size / 2) / (size / 2)
            if d < 1:
                px[i, j] = (c[0], c[1], c[2], int(255 * (1 - d) ** power))
    return img


def ring(color="#ffffff", size=64, width=5):
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2, size / 2 - width, outline=color, width=width)
    c.blur_glow(3, color)
    return c.result()


def smoke(size=48):
    from PIL import Image, ImageFilter
    c = Canvas(size, size)
    for dx, dy, r in ((0, 0, 14), (-8, 4, 10), (8, 5, 11), (3, -7, 9)):
        c.ellipse(size / 2 + dx, size / 2 + dy, r, fill="#ffffff")
    img = c.result().filter(ImageFilter.GaussianBlur(3))
    return img


def dot(size=4):
    c = Canvas(size, size)
    c.rect(0, 0, size, size, fill="#ffffff")
    return c.result()


def flake(size=24):
    c = Canvas(size, size)
    cx = cy = size / 2
    for a in range(0, 180, 60):
        ra = math.radians(a)
        dx, dy = math.cos(ra) * (size / 2 - 2), math.sin(ra) * (size / 2 - 2)
        c.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], "#ffffff", 2)
    c.ellipse(cx, cy, 2.5, fill="#ffffff")
    return c.result()


def streak(size=64):
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2, size / 2 - 2, 3, fill="#ffffff")
    c.blur_glow(2, "#ffffff")
    return c.result()


def flash_burst(size=96):
    """A white-hot kill flash: a bright disc with four short rays, tinted by the particle."""
    from lib.draw import star_points
    c = Canvas(size, size)
    r = size / 2
    c.glow(r, r, r, "#ffffff", 1.6)
    c.poly(star_points(r, r, r * 0.98, r * 0.12, 4, -90), fill=rgba("#ffffff", 230))
    c.poly(star_points(r, r, r * 0.6, r * 0.1, 4, -45), fill=rgba("#ffffff", 160))
    return c.result()


def shock_ring(size=128, width=7):
    """A shock-wave ring: a bright rim fading inwards, so it reads as a pressure front."""
    c = Canvas(size, size)
    r = size / 2
    for k in range(6):
        c.ellipse(r, r, r - width - k * 3, outline=rgba("#ffffff", 150 - 24 * k), width=3)
    c.ellipse(r, r, r - width, outline="#ffffff", width=width * 0.6)
    c.blur_glow(3, "#ffffff")
    return c.result()


def debris(size=24):
    """A torn metal shard: light edge, dark body; tinted warm by the emitter."""
    c = Canvas(size, size)
    pts = [(size * 0.15, size * 0.3), (size * 0.55, size * 0.08), (size * 0.9, size * 0.4),
           (size * 0.7, size * 0.85), (size * 0.3, size * 0.7)]
    c.poly(pts, fill="#8a8a8a", outline="#ffffff", width=1.5)
    c.poly([(size * 0.35, size * 0.35), (size * 0.6, size * 0.25), (size * 0.65, size * 0.55)],
           fill="#dddddd")
    return c.result()


def bomb_comet(size=64):
    """The bomb's bullet: a white-hot head on a fading tongue of flame that fills its
    square, so six columns of them make a burning curtain over the screen."""
    c = Canvas(size, size)
    cx = size / 2
    c.glow(cx, size * 0.3, size * 0.42, "#ff9a1c", 1.4)
    # the flame tongue: puffs shrinking, reddening and fading towards the tail
    for k in range(7):
        t = k / 6
        c.ellipse(cx, size * (0.32 + 0.6 * t), size * (0.2 - 0.15 * t),
                  size * (0.16 - 0.08 * t),
                  fill=rgba(mix("#ffd54f", "#ff3d1c", t), int(230 * (1 - t) + 25)))
    c.ellipse(cx, size * 0.28, size * 0.17, fill="#ffe9a0")
    c.ellipse(cx, size * 0.27, size * 0.11, fill="#ffffff")
    c.blur_glow(3, "#ffab00", strength=1.3)
    return c.result()


def super_lance(size=64):
    """The super weapon's bullet: a long white-gold lance in a wide halo, brighter and
    longer than any normal shot."""
    c = Canvas(size, size)
    cx = size / 2

    def shape(cv):
        cv.glow(cx, size / 2, size / 2, "#ffd23c", 1.1)
        cv.poly([(cx, 0), (cx + 12, 20), (cx + 7, size), (cx - 7, size), (cx - 12, 20)],
                fill="#ffe27a")
        cv.poly([(cx, 4), (cx + 6, 20), (cx + 3, size - 4), (cx - 3, size - 4), (cx - 6, 20)],
                fill="#ffffff")
    _glow_shape(c, shape, "#ffc400", 5)
    return c.result()


BULLETS = {
    "pb_pulse": lambda: capsule(20, 50, "#4fc3ff", "#ffffff", "#1e88ff"),
    "pb_pulse_big": lambda: capsule(24, 54, "#7fd8ff", "#ffffff", "#2f8fff"),
    "pb_leaf": lambda: leaf("#3dffa8", "#f0fff8", "#00c77a"),
    "pb_beam": lambda: beam("#ffd54f", "#ffffff", "#ffb300"),
    "pb_bolt": lambda: bolt("#7ff6ff", "#ffffff", "#00b8ff"),
    "pb_missile": missile,
    "pb_orb": lambda: orb("#ffe082", "#ffffff", "#ffb300", glow="#ffcc33", r=13),
    "pb_spark": lambda: leaf("#a0f8ff", "#ffffff", "#22d0ff"),
    "pb_super": super_lance,
    "pb_bomb": bomb_comet,
    "eb_orb_pink": lambda: orb("#ff4fa3", "#ffffff", "#4a0024", r=19),
    "eb_orb_red": lambda: orb("#ff3b3b", "#fff4f0", "#480000", r=19),
    "eb_orb_magenta": lambda: orb("#e040fb", "#ffffff", "#3a0048", r=19),
    "eb_rice": lambda: rice("#ff6fae", "#ffffff", "#4a0024"),
    "eb_needle": lambda: needle("#ff9a3c", "#ffffff", "#4a1800"),
    "eb_big": lambda: orb("#ff5fb0", "#ffe6f3", "#4a0024", glow="#ff2d8a", r=20),
    "eb_big_red": lambda: orb("#ff4a3a", "#fff0e0", "#4a0800", glow="#ff3020", r=20),
}

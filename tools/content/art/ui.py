"""Every picture of the menus and the battle HUD, by file name."""

import math

from PIL import Image, ImageFilter

from art import portraits, ships, text_art as T
from lib.draw import (FONT_SANS, FONT_SERIF, Canvas, darken, font, gradient, lighten, mix,
                      rgba, star_points)


def _pair(path, make):
    """path 'x/name.png' -> itself and 'x/name_press.png'."""
    return {path: lambda: make(False), path.replace(".png", "_press.png"): lambda: make(True)}


def hud_bar():
    """Top bar: the pause button sits on the left, the coin number from x 270 and the score
    number from x 459 (their icons at x 243 and 432)."""
    c = Canvas(540, 84)
    c.shade_rect(0, 0, 540, 70, rgba("#0a1f3a", 230), rgba("#0f2f55", 200))
    c.poly([(0, 70), (540, 70), (520, 84), (20, 84)], fill=rgba("#0f2f55", 200))
    c.line([(20, 82), (520, 82)], "#5fd0ff", 2)
    for x0, x1 in ((222, 404), (412, 536)):
        c.shade_rect(x0, 11, x1, 43, rgba("#000000", 130), rgba("#000000", 70), radius=12,
                     outline=rgba("#5fd0ff", 150), width=1.5)
    return c.result()


def icon_pic(size, fn, *a):
    c = Canvas(size, size)
    fn(c, size / 2, size / 2, size * 0.42, *a)
    return c.result()


def hud_button(d, icon, style, pressed, label=None):
    img = T.round_button(d, icon, style, pressed)
    if label:
        c = Canvas(d, d)
        c.img.paste(img.resize((d * 4, d * 4)), (0, 0))
        c.text(d / 2, d * 0.82, label, d * 0.18, "#ffffff", stroke=2, stroke_color="#000000")
        img = c.result()
    return img


def gauge_frame():
    c = Canvas(34, 210)
    c.rect(3, 3, 31, 207, fill=rgba("#061020", 200), outline="#5fd0ff", width=2, radius=8)
    for i in range(1, 5):
        c.line([(6, 207 - i * 40), (28, 207 - i * 40)], rgba("#5fd0ff", 120), 1)
    return c.result()


def gauge_fill(level):
    c = Canvas(34, 210)
    cols = ["#3fa9ff", "#3fd8c8", "#6ee08a", "#ffd84a", "#ff8a2c", "#ff4fa3"]
    top = 207 - level * 40
    if level >= 6:
        top = 4
    c.shade_rect(6, top, 28, 204, lighten(cols[level - 1], 0.3), cols[level - 1], radius=6)
    c.rect(9, top + 3, 14, 201, fill=rgba("#ffffff", 90), radius=3)
    return c.result()


def boss_bar():
    c = Canvas(420, 44)
    c.shade_rect(20, 6, 416, 38, rgba("#200a10", 230), rgba("#3a0f1a", 230), radius=12,
                 outline="#ff6a5a", width=2)
    return c.result()


def blood(color_a, color_b):
    c = Canvas(350, 18)
    c.shade_rect(0, 0, 350, 18, color_a, color_b, radius=8)
    c.rect(4, 2, 346, 7, fill=rgba("#ffffff", 80), radius=4)
    return c.result()


def boss_icon():
    c = Canvas(56, 56)
    c.ellipse(28, 28, 26, fill="#3a0f1a", outline="#ff6a5a", width=3)
    c.poly([(12, 20), (20, 16), (28, 24), (36, 16), (44, 20), (40, 40), (16, 40)],
           fill="#ff6a5a")
    c.ellipse(21, 28, 4, fill="#ffffff")
    c.ellipse(35, 28, 4, fill="#ffffff")
    return c.result()


def shield_bubble():
    c = Canvas(150, 150)
    c.glow(75, 75, 75, rgba("#4fc3ff", 140), 0.5)
    c.ellipse(75, 75, 66, outline=rgba("#bff4ff", 210), width=3)
    c.ellipse(50, 45, 18, 9, fill=rgba("#ffffff", 120))
    return c.result()


def shield_ring():
    c = Canvas(140, 140)
    for i in range(6):
        c.arc(70, 70, 62, i * 60 + 5, i * 60 + 45, rgba("#9fe8ff", 230), 4)
    return c.result()


def shield_frames():
    img = Image.new("RGBA", (580, 116))
    for i in range(5):
        c = Canvas(116, 116)
        r = 30 + i * 6
        c.ellipse(58, 58, r, outline=rgba("#bff4ff", 220 - i * 40), width=3)
        for k in range(6):
            a = math.radians(k * 60 + i * 12)
            c.ellipse(58 + math.cos(a) * r, 58 + math.sin(a) * r, 3, fill=rgba("#ffffff", 220))
        img.paste(c.result(), (i * 116, 0))
    return img


def banner(s, top, bottom, glow):
    """Level-up text: big gradient letters in a dark outline inside a bright rim and halo."""
    size = 72
    bb = font(size).getbbox(s)
    w, h = bb[2] - bb[0] + 36, int(size * 1.35) + 24
    c = Canvas(w, h)
    c.text(w / 2, h / 2 + 4, s, size, rgba("#000000", 150), stroke=size / 7,
           stroke_color=rgba("#000000", 150))
    c.text(w / 2, h / 2, s, size, glow, stroke=size / 7, stroke_color=glow)
    c.gradient_text(w / 2, h / 2, s, size, top, bottom, stroke=size / 14,
                    stroke_color="#1a0600")
    c.blur_glow(7, rgba(glow, 230), strength=1.4)
    return c.result()


# Where the banner's text sits in a lightning frame: the HUD centres it at 0.65 of the
# frame's height from the bottom.
BANNER_Y = 234 * 0.35


def bolt(rnd, x0, y0, x1, y1, jag, steps):
    """A jagged path from (x0, y0) to (x1, y1), its kinks at most `jag` off the line."""
    pts = [(x0, y0)]
    for k in range(1, steps):
        t = k / steps
        pts.append((x0 + (x1 - x0) * t + rnd.uniform(-8, 8),
                    y0 + (y1 - y0) * t + rnd.uniform(-jag, jag)))
    pts.append((x1, y1))
    return pts


def lightning(frame):
    """Frames of the level-up flash: a lens-shaped energy band behind the text, a white
    flare at its centre, speed streaks and forked bolts crackling along it. Frame 0 is the
    first sight of it; frames 1 and 2 alternate, 2 the brighter strike."""
    import random
    rnd = random.Random(frame * 7 + 3)
    W, H, cy = 540, 234, BANNER_Y
    bright = (0.7, 0.85, 1.0)[frame]
    c = Canvas(W, H)
    half = 50
    lens = [(0, cy), (70, cy - half), (W - 70, cy - half), (W, cy), (W - 70, cy + half),
            (70, cy + half)]
    c.shade_poly(lens, rgba("#0a1e4a", 200), rgba("#04102a", 210))
    for x in range(60, W - 59, 60):
        c.glow(x, cy, 120 - abs(x - W / 2) / 3, rgba("#3fa8ff", int(150 * bright)), 1.0)
    c.glow(W / 2, cy, 150, rgba("#ffffff", int(200 * bright)), 1.2)
    for edge in (-1, 1):
        rim = [(0, cy), (70, cy + edge * half), (W - 70, cy + edge * half), (W, cy)]
        c.line(rim, rgba("#7fd8ff", int(220 * bright)), 3)
        c.line(rim, rgba("#ffffff", int(255 * bright)), 1.2)
    for _ in range(18):
        y = cy + rnd.uniform(-half + 8, half - 8)
        x = rnd.uniform(0, W - 120)
        c.line([(x, y), (x + rnd.uniform(60, 200), y)], rgba("#cfefff", rnd.randint(90, 180)),
               rnd.uniform(1, 2.5))
    for k in range(3 + frame):
        side = -1 if k % 2 else 1
        y0 = cy + side * rnd.uniform(10, 70)
        y1 = cy - side * rnd.uniform(10, 70)
        main = bolt(rnd, -10, y0, W + 10, y1, 26, 16)
        c.line(main, rgba("#7fd0ff", 200), 7 + 2 * frame)
        c.line(main, rgba("#ffffff", 255), 2.2 + frame)
        for _ in range(3):
            i = rnd.randrange(2, len(main) - 3)
            x, y = main[i]
            fork = bolt(rnd, x, y, x + rnd.uniform(40, 110),
                        min(H - 4, max(4, y + rnd.choice((-1, 1)) * rnd.uniform(30, 80))), 14, 4)
            c.line(fork, rgba("#bfe8ff", 220), 2 + frame)
    for x in (18, W - 18):
        c.poly(star_points(x, cy, 22 + 6 * frame, 4, 4, 0), fill=rgba("#ffffff", 240))
    c.blur_glow(6, rgba("#4fc3ff", int(230 * bright)), strength=1.3)
    return c.result()


def boss_enter_bg():
    c = Canvas(540, 300)
    c.rect(0, 40, 540, 260, fill=rgba("#3a0000", 170))
    c.rect(0, 36, 540, 44, fill=rgba("#ff3b2c", 220))
    c.rect(0, 256, 540, 264, fill=rgba("#ff3b2c", 220))
    return c.result()


def hazard():
    c = Canvas(40, 20)
    c.rect(0, 0, 40, 20, fill="#ffcc00")
    c.poly([(0, 0), (14, 0), (34, 20), (20, 20)], fill="#1a1a1a")
    return c.result()


def warning_text(frame):
    c = Canvas(268, 52)
    col = "#ff3b2c" if frame == 0 else "#ffcc00"
    c.text(134, 26, "WARNING", 40, col, stroke=3, stroke_color="#200000")
    return c.result()


def item_ring(r, color, dashes):
    c = Canvas(2 * r + 4, 2 * r + 4)
    for i in range(dashes):
        a = 360 / dashes
        c.arc(r + 2, r + 2, r, i * a, i * a + a * 0.6, color, 3)
    return c.result()


def item_icon(kind):
    c = Canvas(46, 46)
    if kind == "item_up":
        c.glow(23, 23, 22, "#3fa9ff", 1.0)
        c.poly([(23, 4), (36, 20), (28, 20), (28, 40), (18, 40), (18, 20), (10, 20)],
               fill="#bfe8ff", outline="#0b2c66", width=2)
        c.text(23, 30, "P", 14, "#0b2c66")
    elif kind == "item_shield":
        T.icon_shield(c, 23, 23, 18)
    else:
        T.icon_bomb(c, 23, 25, 17)
    return c.result()


def coin_frame(kind, i):
    c = Canvas(40, 40)
    sq = [1.0, 0.55, 0.15, 0.55][i % 4]
    if kind == "coin_01":
        body, rim = "#ffd84a", "#8a5a00"
    elif kind == "coin_02":
        body, rim = "#e6ecf2", "#4a5a6a"
    else:
        body, rim = "#ff6ad8", "#5a0a4a"
    if kind == "item_03":
        w = 15 * sq + 2
        c.poly([(20 - w, 14), (20, 4), (20 + w, 14), (20, 36)], fill=body, outline=rim,
               width=2)
        c.poly([(20 - w * 0.5, 14), (20, 6), (20 + w * 0.5, 14), (20, 30)],
               fill=rgba("#ffffff", 150))
    else:
        c.ellipse(20, 20, 17 * sq + 1, 17, fill=body, outline=rim, width=2)
        if sq > 0.4:
            c.ellipse(20, 20, 11 * sq, 11, outline=rgba(rim, 150), width=1.5)
        c.ellipse(20 - 5 * sq, 13, 4 * sq + 0.5, 3, fill=rgba("#ffffff", 200))
    return c.result()


def dialog_box():
    c = Canvas(380, 150)
    c.shade_rect(4, 4, 376, 146, rgba("#0c2444", 235), rgba("#08162a", 235), radius=16,
                 outline="#5fd0ff", width=3)
    c.poly([(10, 60), (-2, 75), (10, 90)], fill="#5fd0ff")
    c.rect(14, 14, 366, 20, fill=rgba("#5fd0ff", 60), radius=3)
    return c.result()


def hand():
    """A pointing hand, finger up (the game mirrors it to point down)."""
    c = Canvas(64, 84)
    skin, line = "#ffe2cc", "#7a4a32"
    c.shade_rect(14, 4, 28, 52, "#fff0e4", skin, radius=7, outline=line, width=2)
    c.shade_rect(10, 38, 54, 80, "#fff0e4", "#f2c4a4", radius=13, outline=line, width=2)
    for y in (50, 60, 70):
        c.line([(28, y), (50, y)], "#c08a6a", 1.5)
    c.shade_rect(44, 44, 60, 66, "#fff0e4", skin, radius=7, outline=line, width=2)
    c.ellipse(21, 10, 4, 3, fill=rgba("#ffffff", 160))
    return c.result()


def star_slot(on):
    c = Canvas(52, 52)
    if on:
        c.glow(26, 26, 26, "#ffd84a", 0.9)
        c.poly(star_points(26, 27, 23, 10), fill="#ffd84a", outline="#7a4a00", width=2)
        c.poly(star_points(24, 24, 11, 5), fill=rgba("#ffffff", 150))
    else:
        c.poly(star_points(26, 27, 23, 10), fill="#2a3240", outline="#5a6a7a", width=2)
    return c.result()


def number_pic(n):
    c = Canvas(120, 140)
    c.gradient_text(60, 70, str(n), 120, "#ffffff", "#ffd84a", stroke=6,
                    stroke_color="#7a3300")
    c.blur_glow(4, rgba("#ffb300", 200))
    return c.result()


def pause_ring(r, color, dashes):
    c = Canvas(2 * r + 8, 2 * r + 8)
    for i in range(dashes):
        a = 360 / dashes
        c.arc(r + 4, r + 4, r, i * a, i * a + a * 0.7, color, 6)
    c.blur_glow(3, color)
    return c.result()


def planet(r, base, band, seed=0, ring=False, crater=False):
    import random
    from PIL import ImageChops, ImageDraw
    rnd = random.Random(seed)
    size = int(2 * r * (1.5 if ring else 1.0)) + 8
    S = 4
    c = Canvas(size, size)
    cx = cy = size / 2
    c.glow(cx, cy, r * 1.25, rgba(lighten(base, 0.3), 150), 0.6)
    if ring:
        c.ellipse(cx, cy, r * 1.45, r * 0.35, outline=rgba(band, 180), width=r * 0.08)
    lay = Canvas(size, size)
    lay.ellipse(cx, cy, r, fill=base)
    for k in range(6):
        y = cy - r + (k + 0.5) * 2 * r / 6 + rnd.uniform(-5, 5)
        lay.ellipse(cx + rnd.uniform(-r * 0.2, r * 0.2), y, r * 1.2,
                    r * 0.06 + rnd.uniform(0, r * 0.06), fill=rgba(band, 90))
    if crater:
        for k in range(7):
            a, d = rnd.uniform(0, 6.28), rnd.uniform(0, r * 0.75)
            rr = rnd.uniform(r * 0.06, r * 0.15)
            lay.ellipse(cx + math.cos(a) * d, cy + math.sin(a) * d, rr,
                        fill=rgba(darken(base, 0.3), 160))
    mask = Image.new("L", lay.img.size, 0)
    ImageDraw.Draw(mask).ellipse([(cx - r) * S, (cy - r) * S, (cx + r) * S, (cy + r) * S],
                                 fill=255)
    # night side: a soft shadow towards the lower right
    lit = Image.new("L", lay.img.size, 0)
    ImageDraw.Draw(lit).ellipse([(cx - r * 1.25) * S, (cy - r * 1.25) * S,
                                 (cx + r * 0.55) * S, (cy + r * 0.55) * S], fill=255)
    lit = lit.filter(ImageFilter.GaussianBlur(r * 0.35 * S))
    shadow = ImageChops.multiply(ImageChops.invert(lit), mask).point(lambda v: int(v * 0.75))
    dark = Image.new("RGBA", lay.img.size, (0, 0, 16, 255))
    dark.putalpha(shadow)
    body = Image.alpha_composite(lay.img, dark)
    r_, g_, b_, a_ = body.split()
    body = Image.merge("RGBA", (r_, g_, b_, ImageChops.multiply(a_, mask)))
    c.paste(body)
    # rim light
    c.arc(cx, cy, r - 1, 150, 290, rgba(lighten(base, 0.6), 160), 2)
    if ring:
        ringl = c.layer()
        ImageDraw.Draw(ringl).arc([(cx - r * 1.45) * S, (cy - r * 0.35) * S,
                                   (cx + r * 1.45) * S, (cy + r * 0.35) * S], 0, 180,
                                  fill=rgba(band, 220), width=int(r * 0.08 * S))
        c.paste(ringl)
    return c.result()


SPHERES = [("#3f7fd0", "#8fd0ff", False, False), ("#8a8fa0", "#c0c6d0", True, True),
           ("#c0703a", "#f0b070", False, True), ("#a8d8f0", "#ffffff", False, True),
           ("#5a6068", "#ff6a3c", True, False), ("#6a3aa8", "#ff7ae0", True, False)]


def sphere(i):
    base, band, ring, crater = SPHERES[i]
    return planet(60, base, band, seed=i, ring=ring, crater=crater)


def halo(r, color, dashes, width):
    c = Canvas(2 * r + 8, 2 * r + 8)
    for k in range(dashes):
        a = 360 / dashes
        c.arc(r + 4, r + 4, r, k * a, k * a + a * 0.55, color, width)
    c.blur_glow(3, color)
    return c.result()


def lock_overlay():
    c = Canvas(130, 130)
    c.ellipse(65, 65, 62, fill=rgba("#000000", 130))
    T.icon_lock(c, 65, 65, 34)
    return c.result()


def arrow_button():
    c = Canvas(64, 96)
    c.shade_rect(4, 4, 60, 92, rgba("#1a5fc8", 200), rgba("#0b2c66", 200), radius=14,
                 outline="#5fd0ff", width=2.5)
    return c.result()


def arrow_glyph(left):
    c = Canvas(30, 40)
    pts = [(24, 4), (6, 20), (24, 36)] if left else [(6, 4), (24, 20), (6, 36)]
    c.line(pts, "#ffffff", 6)
    return c.result()


def top_banner(w, h, title=None):
    c = Canvas(w, h)
    c.shade_poly([(0, 0), (w, 0), (w, h * 0.7), (w * 0.7, h * 0.7), (w * 0.65, h),
                  (w * 0.35, h), (w * 0.3, h * 0.7), (0, h * 0.7)],
                 rgba("#13325c", 240), rgba("#0a1a33", 240), outline="#5fd0ff", width=2.5)
    if title:
        c.text(w / 2, h * 0.45, title, h * 0.3, "#ffffff", stroke=2, stroke_color="#0b2c66")
    return c.result()


def pedestal():
    c = Canvas(480, 220)
    c.ellipse(240, 140, 230, 70, fill=rgba("#0a1a33", 230), outline="#5fd0ff", width=3)
    c.ellipse(240, 132, 200, 56, fill=rgba("#13325c", 230), outline=rgba("#8fe0ff", 180),
              width=2)
    c.ellipse(240, 128, 150, 40, outline=rgba("#5fd0ff", 120), width=1.5)
    return c.result()


def light_spot(w, h, color):
    c = Canvas(w, h)
    c.glow(w / 2, h / 2, min(w, h) / 2, color, 1.0)
    return c.result()


def beam_up(w, h, color):
    c = Canvas(w, h)
    c.poly([(w * 0.2, h), (w * 0.8, h), (w, 0), (0, 0)], fill=rgba(color, 120))
    return c.result().filter(ImageFilter.GaussianBlur(4))


def preview_frame():
    c = Canvas(500, 290)
    c.rect(4, 4, 496, 286, outline="#5fd0ff", width=3, radius=16)
    for x, y, sx, sy in ((10, 10, 1, 1), (490, 10, -1, 1), (10, 280, 1, -1), (490, 280, -1, -1)):
        c.poly([(x, y), (x + sx * 40, y), (x + sx * 40, y + sy * 6), (x + sx * 6, y + sy * 6),
                (x + sx * 6, y + sy * 40), (x, y + sy * 40)], fill="#8fe0ff")
    return c.result()


def progress_light(w, h):
    c = Canvas(w, h)
    c.shade_rect(0, 0, w, h, rgba("#ffffff", 0), rgba("#fff0a0", 200), horizontal=True,
                 radius=h / 2)
    return c.result()


def bottom_bar():
    c = Canvas(540, 150)
    c.shade_poly([(0, 40), (150, 40), (175, 10), (365, 10), (390, 40), (540, 40), (540, 150),
                  (0, 150)], rgba("#13325c", 240), rgba("#07111f", 250), outline="#5fd0ff",
                 width=2.5)
    return c.result()


def attr_button(i):
    c = Canvas(184, 104)
    c.shade_rect(4, 4, 180, 100, rgba("#13325c", 235), rgba("#0a1a33", 235), radius=14,
                 outline="#5fd0ff", width=2.5)
    x, y = 32, 34
    c.ellipse(x, y, 23, fill=rgba("#000000", 110), outline=rgba("#5fd0ff", 140), width=1.5)
    [lambda: T.icon_gem(c, x, y, 17), lambda: ships_icon(c, x, y),
     lambda: laser_icon(c, x, y), lambda: T.icon_star(c, x, y, 17, "#ff8a2c"),
     lambda: T.icon_shield(c, x, y, 17), lambda: storm_icon(c, x, y)][i]()
    return c.result()


def ships_icon(c, cx, cy):
    T.icon_plane(c, cx, cy, 20, "#8fe0ff")


def laser_icon(c, cx, cy):
    c.rect(cx - 4, cy - 22, cx + 4, cy + 22, fill="#ffd54f", radius=4)
    c.rect(cx - 1.5, cy - 22, cx + 1.5, cy + 22, fill="#ffffff", radius=2)


def storm_icon(c, cx, cy):
    for k in range(3):
        c.arc(cx, cy, 8 + k * 6, k * 60, k * 60 + 220, "#7ff6ff", 3)


ATTR_TEXT = ["获得宝石", "神翼辅助", "镭射攻击", "神翼暴击", "初始护盾", "神翼风暴"]


def level_pic(n):
    c = Canvas(74, 20)
    for k in range(5):
        x = 2 + k * 14.4
        c.rect(x, 3, x + 12, 17, fill="#ffd84a" if k < n else rgba("#2a3a4a", 230),
               outline="#0b2c66", width=1.5, radius=3)
    return c.result()


def select_marker(i):
    c = Canvas(192, 112)
    cols = ["#5fd0ff", "#6ee08a", "#ffd84a", "#ff8a2c", "#8fe0ff", "#c48cff"]
    c.rect(3, 3, 189, 109, outline=cols[i], width=4, radius=16)
    c.blur_glow(4, cols[i])
    return c.result()


def hero_big(stem):
    img = ships.draw_ship(stem, 160, 160)
    c = Canvas(170, 250)
    c.glow(85, 125, 84, rgba("#3fa9ff", 120), 0.6)
    out = c.result()
    out.alpha_composite(img, (5, 45))
    return out


def pilot_big():
    img = portraits.portrait("player")
    c = Canvas(170, 250)
    c.glow(85, 125, 84, rgba("#ff8a2c", 110), 0.6)
    out = c.result()
    out.alpha_composite(img.resize((170, 206)), (0, 30))
    return out


def coin_icon(size):
    c = Canvas(size, size)
    T.icon_coin(c, size / 2, size / 2, size * 0.44)
    return c.result()


def day_icon(d):
    c = Canvas(126, 126)
    big = d == 7
    c.shade_rect(4, 4, 122, 122, rgba("#1a3a66", 235) if not big else rgba("#5a3a0a", 235),
                 rgba("#0a1a33", 235) if not big else rgba("#2a1a05", 235), radius=16,
                 outline="#5fd0ff" if not big else "#ffd84a", width=2.5)
    c.text(63, 22, "第%d天" % d, 18, "#ffffff", stroke=2, stroke_color="#0b2c66")
    reward = {1: ("coin", "10000"), 2: ("shield", "1"), 3: ("coin", "20000"),
              4: ("both", "1+1"), 5: ("coin", "40000"), 6: ("both", "1+1"),
              7: ("gift", "神秘")}[d]
    kind, label = reward
    if kind == "coin":
        T.icon_coin(c, 63, 66, 26)
    elif kind == "shield":
        T.icon_shield(c, 63, 66, 26)
    elif kind == "both":
        T.icon_shield(c, 46, 66, 20)
        T.icon_bomb(c, 82, 68, 18)
    else:
        c.rect(38, 50, 88, 92, fill="#ff5a5a", outline="#6a0a0a", width=2, radius=4)
        c.rect(58, 50, 68, 92, fill="#ffd84a")
        c.rect(34, 42, 92, 54, fill="#ff7a6a", outline="#6a0a0a", width=2, radius=3)
    c.text(63, 106, label, 17, "#ffd84a", stroke=2, stroke_color="#3a2000")
    return c.result()


def select_day(big=False):
    c = Canvas(136, 136)
    c.rect(3, 3, 133, 133, outline="#ffd84a", width=5, radius=18)
    c.blur_glow(5, "#ffb300")
    c.poly([(100, 96), (132, 96), (132, 132), (100, 132)], fill=rgba("#000000", 0))
    c.ellipse(112, 112, 18, fill="#6ee08a", outline="#0b4a22", width=2)
    c.line([(103, 112), (110, 119), (122, 104)], "#ffffff", 4)
    return c.result()


def row_item():
    c = Canvas(410, 76)
    c.shade_rect(2, 2, 408, 74, rgba("#17355e", 230), rgba("#0c1d36", 230), radius=12,
                 outline=rgba("#5fd0ff", 200), width=2)
    c.ellipse(40, 38, 26, fill=rgba("#000000", 110))
    T.icon_trophy(c, 40, 38, 20)
    return c.result()


def claimed_mark():
    c = Canvas(96, 48)
    c.rect(3, 3, 93, 45, outline="#6ee08a", width=3, radius=10)
    c.text(48, 24, "已领取", 22, "#6ee08a")
    return c.result()


def roulette_pic():
    c = Canvas(240, 240)
    T.icon_wheel(c, 120, 120, 108)
    c.poly([(120, 2), (134, 30), (106, 30)], fill="#ffffff", outline="#5a3000", width=2)
    return c.result()


def bg_menu():
    from art import backgrounds
    return backgrounds.menu_background()


def vignette():
    img = Image.new("RGBA", (540, 960))
    g = Image.new("L", (54, 96))
    px = g.load()
    for j in range(96):
        for i in range(54):
            dx, dy = (i + 0.5) / 54 - 0.5, (j + 0.5) / 96 - 0.5
            d = math.sqrt((dx * 1.6) ** 2 + dy ** 2) * 2
            px[i, j] = int(max(0, min(1, (d - 0.55) / 0.6)) * 190)
    img.putalpha(g.resize((540, 960), Image.BILINEAR))
    return img


def click_start():
    return T.text_pic("点击屏幕开始游戏", 36, "#ffffff", "#ffd84a", stroke="#3a2000",
                      glow=rgba("#ffb300", 160))


def help_panel():
    # Tall enough that the wrapped help lines, placed at fixed fractions of the height,
    # do not run into each other.
    return T.panel(470, 640, title="游戏帮助")


def menu_panel():
    c = Canvas(400, 400)
    c.shade_rect(10, 10, 390, 390, rgba("#0a1a33", 150), rgba("#0a1a33", 60), radius=30,
                 outline=rgba("#5fd0ff", 120), width=2)
    return c.result()


def btn_shine():
    c = Canvas(60, 100)
    c.poly([(25, 0), (50, 0), (35, 100), (10, 100)], fill=rgba("#ffffff", 120))
    return c.result().filter(ImageFilter.GaussianBlur(3))


def fleet():
    c = Canvas(300, 120)
    for x, y, s, stem in ((150, 50, 90, "hero_1"), (60, 75, 62, "hero_2"), (240, 75, 62, "hero_3"),
                          (105, 95, 44, "hero_4"), (195, 95, 44, "hero_4")):
        img = ships.draw_ship(stem, int(s), int(s))
        c.img.alpha_composite(img.resize((int(s) * 4, int(s) * 4)), (int((x - s / 2) * 4),
                                                                    int((y - s / 2) * 4)))
    return c.result()


def comet():
    c = Canvas(200, 40)
    c.poly([(0, 20), (180, 12), (190, 20), (180, 28)], fill=rgba("#bfe8ff", 120))
    c.glow(182, 20, 16, "#ffffff", 1.2)
    return c.result().filter(ImageFilter.GaussianBlur(1.5))


def signal(i):
    c = Canvas(28, 28)
    col = ["#3a1a1a", "#ff5a3c", "#ffd0a0"][i]
    if i:
        c.glow(14, 14, 14, col, 1.0)
    c.ellipse(14, 14, 6, fill=col, outline="#200000", width=1.5)
    return c.result()


def scan_bar():
    c = Canvas(350, 10)
    c.shade_rect(0, 0, 350, 10, rgba("#5fd0ff", 40), rgba("#bff4ff", 230), horizontal=True,
                 radius=5)
    return c.result()


def small_icon(fn, style):
    return lambda p: T.round_button(76, fn, style, p)


def build():
    pics = {}
    A = pics.update
    # root
    pics["bg.jpg"] = bg_menu
    pics["mask.png"] = vignette
    pics["001.png"] = lambda: Image.new("RGBA", (4, 4), (0, 0, 0, 0))
    # ---------------- battle HUD
    pics["game/headBg.png"] = hud_bar
    pics["game/strok.png"] = lambda: icon_pic(34, T.icon_coin)
    pics["game/score.png"] = lambda: icon_pic(34, T.icon_star)
    A(_pair("game/pause.png", lambda p: T.round_button(64, T.icon_pause, "blue", p)))
    A(_pair("game/pow.png", lambda p: hud_button(100, T.icon_bomb, "orange", p, "必杀")))
    A(_pair("game/emp.png", lambda p: hud_button(100, T.icon_shield, "blue", p, "护盾")))
    pics["game/energyBg.png"] = gauge_frame
    for lv in range(1, 7):
        pics["game/energy_%d.png" % lv] = (lambda lv: lambda: gauge_fill(lv))(lv)
    pics["game/bossbg.png"] = boss_bar
    pics["game/blood1.png"] = lambda: blood("#ff5a4a", "#c8201a")
    pics["game/blood2.png"] = lambda: blood("#ffb03c", "#d86a10")
    pics["game/bossIcon.png"] = boss_icon
    pics["game/sheild.png"] = shield_bubble
    pics["game/sheild1.png"] = shield_ring
    pics["game/sheild2.png"] = shield_frames
    pics["game/label_fury.png"] = lambda: banner("神翼狂暴", "#ffffff", "#ff8a2c", "#ff3b2c")
    pics["game/lable_addLevel.png"] = lambda: banner("火力升级", "#ffffff", "#5fd0ff", "#1e88ff")
    for i in range(1, 4):
        pics["game/shandian_%d.png" % i] = (lambda i: lambda: lightning(i - 1))(i)
    pics["game/bossEnterBg.png"] = boss_enter_bg
    pics["game/bossEnter_1.png"] = hazard
    pics["game/bossEnter_2.png"] = lambda: warning_text(0)
    pics["game/bossEnter_3.png"] = lambda: warning_text(1)
    A(_pair("game/close.png", lambda p: T.round_button(64, T.icon_close, "red", p)))
    pics["game/revive.png"] = lambda: revive_panel()
    A(_pair("game/get.png", lambda p: T.button(200, 70, "立即复活", "green", p)))
    pics["game/dialog.png"] = dialog_box
    for s in ("npc", "player", "badman", "commander"):
        pics["game/%s.png" % s] = (lambda s: lambda: portraits.portrait(s))(s)
    pics["game/hand.png"] = hand
    pics["game/item_bg.png"] = lambda: item_ring(30, rgba("#8fe0ff", 220), 6)
    pics["game/item_bg1.png"] = lambda: item_ring(24, rgba("#ffffff", 200), 4)
    for k in ("item_up", "item_shield", "item_bomb"):
        pics["game/%s.png" % k] = (lambda k: lambda: item_icon(k))(k)
    for k, n in (("coin_01", 3), ("coin_02", 3), ("item_03", 4)):
        for i in range(n):
            pics["game/%s_%d.png" % (k, i)] = (lambda k, i: lambda: coin_frame(k, i))(k, i)
    pics["game/coin_03_0.png"] = lambda: coin_icon(56)
    pics["game/icon.png"] = roulette_pic
    # ---------------- pause and prompt
    pics["pause/reverse.png"] = lambda: pause_ring(110, "#5fd0ff", 8)
    pics["pause/reverse1.png"] = lambda: pause_ring(80, "#ffd84a", 5)
    for n in range(0, 4):
        pics["pause/%d.png" % n] = (lambda n: lambda: number_pic(n))(n)
    A(_pair("pause/continue.png", lambda p: T.button(260, 84, "继续游戏", "green", p)))
    A(_pair("pause/exit.png", lambda p: T.button(260, 84, "退出战斗", "red", p)))
    pics["pause/bg.png"] = lambda: T.panel(440, 290)
    A(_pair("pause/confirm.png", lambda p: T.button(160, 64, "确定", "orange", p)))
    A(_pair("pause/cancel.png", lambda p: T.button(160, 64, "取消", "blue", p)))
    # ---------------- result
    pics["result/bg.png"] = result_panel
    pics["result/star1.png"] = lambda: star_slot(True)
    pics["result/star2.png"] = lambda: star_slot(False)
    A(_pair("result/continue.png", lambda p: T.button(170, 66, "继续", "green", p)))
    A(_pair("result/restart.png", lambda p: T.button(170, 66, "重新开始", "orange", p)))
    A(_pair("result/shop.png", lambda p: T.button(170, 66, "强化战机", "blue", p)))
    pics["result/X20.png"] = lambda: T.text_pic("X20", 40, "#ffffff", "#ff8a2c", stroke="#5a1a00")
    pics["result/reward_title.png"] = lambda: T.text_pic("获得宝石", 28, "#ffffff", "#ffd84a",
                                                         stroke="#3a2000")
    pics["result/fail.png"] = lambda: T.text_pic("任务失败", 64, "#ffffff", "#ff5a4a",
                                                 stroke="#3a0000", glow=rgba("#ff2a1a", 150))
    # ---------------- main menu
    pics["main/clickStart.png"] = click_start
    pics["main/liubian.png"] = lambda: light_spark()
    pics["main/helpBg.png"] = help_panel
    pics["main/planet.png"] = lambda: planet(70, "#3f7fd0", "#8fd0ff", seed=11)
    pics["main/ring_glow.png"] = lambda: halo(84, "#8fe0ff", 12, 3)
    pics["main/rays.png"] = lambda: rays(240)
    pics["main/comet.png"] = comet
    pics["main/star_big.png"] = lambda: light_spark()
    pics["main/flare.png"] = lambda: light_spot(80, 80, "#ffe0a0")
    pics["main/shock_ring.png"] = lambda: halo(90, "#5fd0ff", 1, 3)
    pics["main/fleet.png"] = fleet
    for i in range(3):
        pics["main/signal_%d.png" % i] = (lambda i: lambda: signal(i))(i)
    pics["main/scan_bar.png"] = scan_bar
    pics["main/menu_panel.png"] = menu_panel
    pics["main/btn_shine.png"] = btn_shine
    A(_pair("main/btn_mission.png", lambda p: T.button(300, 92, "闯关模式", "orange", p)))
    A(_pair("main/btn_boss.png", lambda p: T.button(300, 92, "BOSS挑战", "red", p)))
    pics["main/btn_boss_disable.png"] = lambda: T.button(300, 92, "BOSS挑战", "gray", False)
    A(_pair("main/btn_shop.png", lambda p: T.button(300, 92, "战机强化", "blue", p)))
    pics["main/btn_shop_disable.png"] = lambda: T.button(300, 92, "战机强化", "gray", False)
    for name, fn, style in (("achieve", T.icon_trophy, "purple"), ("task", T.icon_list, "green"),
                            ("roulette", T.icon_wheel, "orange"), ("help", T.icon_question, "blue"),
                            ("music", T.icon_note, "blue"), ("about", T.icon_info, "blue")):
        A(_pair("main/icon_%s.png" % name, small_icon(fn, style)))
    pics["main/icon_sound_on.png"] = lambda: T.round_button(76, T.icon_speaker, "blue")
    pics["main/icon_sound_off.png"] = lambda: T.round_button(
        76, lambda c, x, y, r, fg: T.icon_speaker(c, x, y, r, fg, off=True), "gray")
    # ---------------- hangar
    names = ["飞空承影", "七星龙渊", "朱曦素影", "雷霆之翼"]
    for i, n in enumerate(names, start=1):
        pics["selectPlane/plane%d.png" % i] = (lambda n: lambda: T.text_pic(
            n, 40, "#ffffff", "#8fd0ff", stroke="#0b2c66", face=FONT_SERIF))(n)
        pics["selectPlane/plane%d_1.png" % i] = (lambda n: lambda: T.text_pic(
            n, 40, "#ffffff", "#ffd84a", stroke="#5a3000", face=FONT_SERIF,
            glow=rgba("#ffb300", 200)))(n)
        pics["selectPlane/plane_%d.png" % i] = (lambda i: lambda: ships.draw_ship(
            "hero_%d" % i, 200, 200))(i)
    pics["selectPlane/selectPlaneTop.png"] = lambda: top_banner(540, 150)
    pics["selectPlane/selectPlaneBottom.png"] = pedestal
    pics["selectPlane/light_1.png"] = lambda: light_spot(90, 60, "#5fd0ff")
    pics["selectPlane/light_2.png"] = lambda: light_spot(90, 60, "#5fd0ff")
    pics["selectPlane/light_3.png"] = lambda: beam_up(120, 160, "#8fe0ff")
    pics["selectPlane/selectPlaneBg1.png"] = preview_frame
    pics["selectPlane/playStarLight_1.png"] = lambda: progress_light(150, 16)
    pics["selectPlane/playStarLight_2.png"] = lambda: progress_light(150, 16)
    pics["selectPlane/start.png"] = lambda: Image.new("RGBA", (4, 4), (0, 0, 0, 0))
    # ---------------- level select
    pics["selectGate/selectGateBg.png"] = lambda: gate_panel()
    pics["selectGate/selectGateBg1.png"] = lambda: T.panel(500, 170, border="#5fd0ff")
    pics["selectGate/select.png"] = lambda: halo(80, "#8fe0ff", 6, 4)
    pics["selectGate/select1.png"] = lambda: halo(70, "#ffd84a", 3, 2)
    pics["selectGate/unlock.png"] = lock_overlay
    from data import meta
    for g in range(1, 7):
        n = meta.GATE_NAMES[g]
        pics["selectGate/gate%d.png" % g] = (lambda g, n: lambda: T.text_pic(
            "第%d关·%s" % (g, n), 24, "#ffffff", "#8fd0ff", stroke="#0b2c66", pad=4))(g, n)
        pics["selectGate/gate%d_1.png" % g] = (lambda g, n: lambda: T.text_pic(
            "第%d关·%s" % (g, n), 24, "#ffffff", "#ffd84a", stroke="#5a3000", pad=4,
            glow=rgba("#ffb300", 180)))(g, n)
        pics["selectGate/sphere_%d.png" % g] = (lambda g: lambda: sphere(g - 1))(g)
    pics["selectGate/click.png"] = arrow_button
    pics["selectGate/last.png"] = lambda: arrow_glyph(True)
    pics["selectGate/after.png"] = lambda: arrow_glyph(False)
    pics["selectGate/selectBg.png"] = lambda: T.panel(400, 420, title="选择难度")
    for name, label, style in (("normal", "普通", "green"), ("hard", "困难", "orange"),
                               ("hell", "地狱", "red")):
        A(_pair("selectGate/%s.png" % name, (lambda l, s: lambda p: T.button(
            240, 78, l, s, p))(label, style)))
    # ---------------- shop
    for i in range(6):
        pics["shop/props%d.png" % (i + 1)] = (lambda i: lambda: attr_button(i))(i)
        pics["shop/text%d.png" % (i + 1)] = (lambda i: lambda: T.text_pic(
            ATTR_TEXT[i], 22, "#ffffff", "#bfe8ff", stroke="#0b2c66", pad=4))(i)
        pics["shop/select%d.png" % (i + 1)] = (lambda i: lambda: select_marker(i))(i)
    for n in range(6):
        pics["shop/level%d.png" % n] = (lambda n: lambda: level_pic(n))(n)
    pics["shop/plane1.png"] = lambda: hero_big("hero_1")
    pics["shop/role.png"] = pilot_big
    pics["shop/coin.png"] = lambda: coin_icon(40)
    pics["shop/addLevel.png"] = lambda: T.button(150, 62, "升级", "orange", False)
    pics["shop/fullLevel.png"] = lambda: T.text_pic("已满级", 30, "#ffffff", "#6ee08a",
                                                    stroke="#0b4a22")
    pics["shop/title.png"] = lambda: T.text_pic("战机强化", 30, "#ffffff", "#8fd0ff",
                                                stroke="#0b2c66", face=FONT_SERIF, pad=4)
    # ---------------- bottom bar
    pics["bottom/selectBottom.png"] = bottom_bar
    A(_pair("bottom/back.png", lambda p: T.button(150, 72, "返回", "blue", p)))
    A(_pair("bottom/startGate.png", lambda p: T.button(180, 84, "出击", "orange", p)))
    # ---------------- achievements
    pics["activite/bg.png"] = lambda: T.panel(470, 640, title="成就")
    pics["activite/killPlane.png"] = lambda: icon_pic(30, T.icon_plane)
    pics["activite/diamond.png"] = lambda: icon_pic(30, T.icon_gem)
    pics["activite/score.png"] = lambda: icon_pic(30, T.icon_star)
    pics["activite/item.png"] = row_item
    pics["activite/getEnd.png"] = claimed_mark
    A(_pair("activite/get.png", lambda p: T.button(96, 48, "领取", "green", p)))
    # ---------------- login award
    pics["loginAward/bg.png"] = lambda: T.panel(490, 620, border="#ffd84a", title="七日登录奖励")
    for d in range(1, 8):
        pics["loginAward/%d.png" % d] = (lambda d: lambda: day_icon(d))(d)
    pics["loginAward/select.png"] = select_day
    pics["loginAward/select7.png"] = select_day
    A(_pair("loginAward/get.png", lambda p: T.button(200, 70, "领取奖励", "orange", p)))
    return pics


def light_spark():
    c = Canvas(40, 40)
    c.glow(20, 20, 20, "#bfe8ff", 1.0)
    c.poly(star_points(20, 20, 19, 3, 4), fill="#ffffff")
    return c.result()


def rays(r):
    from armatures import rays_img
    return rays_img(r, "#9fd8ff", 16, alpha=70, blur=5)


def revive_panel():
    img = T.panel(440, 320, border="#6ee08a", title="复活")
    c = Canvas(440, 320)
    c.img = img.resize((440 * 4, 320 * 4))
    c.text(220, 120, "战机被击落了！", 30, "#ffffff", stroke=2, stroke_color="#0b2c66")
    c.text(220, 168, "是否立即复活，继续战斗？", 24, "#bfe8ff")
    return c.result()


def result_panel():
    img = T.panel(470, 520, border="#ffd84a", title="战斗结算")
    c = Canvas(470, 520)
    c.img = img.resize((470 * 4, 520 * 4))
    c.text(80, 520 - 265, "得分", 26, "#bfe8ff")
    T.icon_coin(c, 245, 520 - 187, 18)
    return c.result()


def gate_panel():
    c = Canvas(540, 560)
    c.shade_rect(0, 0, 540, 560, rgba("#0a1a33", 120), rgba("#0a1a33", 20))
    c.line([(0, 556), (540, 556)], rgba("#5fd0ff", 120), 2)
    return c.result()


def write_all(root):
    from lib.draw import save_jpg, save_png
    import os
    for path, make in build().items():
        img = make()
        full = os.path.join(root, path)
        if path.endswith(".jpg"):
            save_jpg(img, full)
        else:
            save_png(img, full)

"""Scrolling backgrounds: six picture sets, each a back pair and a front pair of tiles.

A pair is drawn as one picture that repeats vertically every 1918 rows (every noise field
wraps at that height) and is cut in two tiles of 960 rows: the game shows the upper tile 959
units above the lower one and moves a tile that has left the screen up by 1918, so the two
tiles share one row at each seam. The back layers are dark and low in saturation so that
bullets stay readable on them.
"""

import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from lib.draw import Canvas, darken, lighten, rgba

W, H = 540, 1918  # H: the period the game scrolls the pair with
TILE = 960


def noise(w, h, cells_x, cells_y, seed, octaves=4, wrap_x=False):
    """Value-noise fBm in [0, 1], periodic in y (and in x when asked)."""
    rng = np.random.default_rng(seed)
    acc = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cx, cy = cells_x * 2 ** o, cells_y * 2 ** o
        grid = rng.random((cy, cx)).astype(np.float32)
        tiled = np.tile(grid, (3, 3 if wrap_x else 1))
        img = Image.fromarray((tiled * 255).astype(np.uint8))
        big = img.resize((w * (3 if wrap_x else 1), h * 3), Image.BICUBIC)
        arr = np.asarray(big, np.float32) / 255.0
        arr = arr[h:2 * h, w:2 * w] if wrap_x else arr[h:2 * h, :]
        acc += arr * amp
        total += amp
        amp *= 0.5
    return acc / total


def colorize(field, stops):
    """stops: [(t, '#rrggbb'), ...] ascending t."""
    ts = np.array([t for t, _ in stops], np.float32)
    cols = np.array([rgba(c)[:3] for _, c in stops], np.float32)
    out = np.zeros(field.shape + (3,), np.float32)
    for k in range(3):
        out[..., k] = np.interp(field, ts, cols[:, k])
    return out


def to_img(rgb, alpha=None):
    arr = np.clip(rgb, 0, 255).astype(np.uint8)
    img = Image.fromarray(arr, "RGB")
    if alpha is not None:
        img.putalpha(Image.fromarray(np.clip(alpha * 255, 0, 255).astype(np.uint8)))
    else:
        img = img.convert("RGBA")
    return img


def stars(img, n, seed, big=0.03):
    rnd = random.Random(seed)
    d = ImageDraw.Draw(img)
    for _ in range(n):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        b = rnd.randint(110, 255)
        r = 0.7 if rnd.random() > big else rnd.uniform(1.2, 2.0)
        col = (b, b, min(255, b + 20), 255)
        for dy in (-H, 0, H):
            d.ellipse([x - r, y + dy - r, x + r, y + dy + r], fill=col)
    return img


def split(img, translucent=False):
    """-> (tile 0, tile 1). Tile 1 is rows 0-959 of the period, tile 0 rows 959-1917 and then
    row 0 again, so each seam row is in both tiles and the game draws it twice. Translucent
    (front) tiles would double its alpha into a bright line: there each tile leaves its last
    row, which the other tile's first row covers, transparent."""
    upper = img.crop((0, 0, W, TILE))
    lower = Image.new(img.mode, (W, TILE))
    lower.paste(img.crop((0, TILE - 1, W, H)), (0, 0))
    lower.paste(img.crop((0, 0, W, 1)), (0, TILE - 1))
    if translucent:
        for tile in (upper, lower):
            tile.paste((0, 0, 0, 0), (0, TILE - 1, W, TILE))
    return lower, upper


def paste_wrapped(base, sprite, x, y):
    for dy in (-H, 0, H):
        base.alpha_composite(sprite, (int(x - sprite.size[0] / 2), int(y + dy - sprite.size[1] / 2))) \
            if -sprite.size[1] < y + dy < H + sprite.size[1] else None


# ------------------------------------------------------------------------------- sets
def set1():
    """Near orbit: ocean and continents far below, clouds in front."""
    f = noise(W, H, 4, 14, 101, 5)
    land = f > 0.55
    rgb = colorize(f, [(0.0, "#071a33"), (0.5, "#0d2f55"), (0.55, "#123c3a"),
                       (0.62, "#1f4a30"), (0.8, "#3a4a2a"), (1.0, "#4a4a3a")])
    rgb *= 0.85
    back = to_img(rgb)
    front_f = noise(W, H, 3, 10, 102, 5)
    # thin enough that blue player fire, drawn additively, still shows through
    a = np.clip((front_f - 0.56) * 1.6, 0, 0.34)
    fr = colorize(front_f, [(0.0, "#9fb8d8"), (1.0, "#ffffff")])
    front = to_img(fr, a)
    del land
    return back, front


def set2():
    """Asteroid belt: deep space with haze; rocks drifting in front."""
    f = noise(W, H, 3, 10, 201, 5)
    rgb = colorize(f, [(0.0, "#04040c"), (0.55, "#0b0f24"), (0.8, "#1d1540"), (1.0, "#2a2050")])
    back = stars(to_img(rgb), 700, 202)
    front = Image.new("RGBA", (W, H))
    rnd = random.Random(203)
    for _ in range(18):
        r = rnd.uniform(14, 46)
        rock = asteroid(r, rnd.randint(0, 9999))
        paste_wrapped(front, rock, rnd.uniform(0, W), rnd.uniform(0, H))
    return back, front


def asteroid(r, seed):
    rnd = random.Random(seed)
    c = Canvas(int(2.4 * r), int(2.4 * r))
    cx = cy = 1.2 * r
    pts = []
    for k in range(11):
        a = k / 11 * math.tau
        rr = r * rnd.uniform(0.75, 1.05)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.shade_poly(pts, "#6a6058", "#2a2420", outline="#1a1614", width=1.5)
    for _ in range(4):
        a, d = rnd.uniform(0, math.tau), rnd.uniform(0, r * 0.55)
        c.ellipse(cx + d * math.cos(a), cy + d * math.sin(a), rnd.uniform(r * 0.1, r * 0.22),
                  fill=rgba("#1f1a16", 170))
    return c.result()


def set3():
    """Red canyon: dusty ochre plateau with dark ridges, sand clouds in front."""
    f = noise(W, H, 4, 14, 301, 5)
    ridge = 1 - np.abs(noise(W, H, 3, 10, 302, 4) - 0.5) * 2
    # a product, not a power: numpy's float32 power takes CPU-specific SIMD paths, so
    # ridge ** 3 gave other bytes on other machines
    v = f * 0.6 + ridge * ridge * ridge * 0.4
    # dull and dark: enemy fire is warm, and a bright ochre would swallow it
    rgb = colorize(v, [(0.0, "#140c0a"), (0.35, "#2a1a14"), (0.6, "#3e2a1e"), (0.8, "#4a3424"),
                       (1.0, "#56402e")])
    back = to_img(rgb * 0.8)
    ff = noise(W, H, 2, 8, 303, 4)
    a = np.clip((ff - 0.55) * 1.6, 0, 0.3)
    front = to_img(colorize(ff, [(0, "#5a4434"), (1, "#8a7460")]), a)
    return back, front


def set4():
    """Ice field: dark teal ice with cracks; frost drifting in front."""
    f = noise(W, H, 4, 14, 401, 5)
    cr = np.abs(noise(W, H, 6, 20, 402, 3) - 0.5)
    rgb = colorize(f, [(0.0, "#0a1a26"), (0.5, "#163446"), (0.8, "#24506a"), (1.0, "#3a6a88")])
    crack = (cr < 0.018).astype(np.float32)
    rgb = rgb * (1 - crack[..., None] * 0.6) + crack[..., None] * np.array([10, 20, 30])
    back = to_img(rgb * 0.85)
    ff = noise(W, H, 3, 10, 403, 5)
    a = np.clip((ff - 0.58) * 2.0, 0, 0.42)
    front = to_img(colorize(ff, [(0, "#b8d8f0"), (1, "#ffffff")]), a)
    return back, front


def set5():
    """Steel fortress: plated hull with lights; girders crossing in front."""
    c = Canvas(W, H)
    c.rect(0, 0, W, H, fill="#161a1e")
    rnd = random.Random(501)
    y = 0
    while y < H:
        h = rnd.choice([80, 120, 160, 240])
        h = min(h, H - y)
        x = 0
        while x < W:
            w = rnd.choice([90, 135, 180, 270])
            shade = rnd.randint(26, 44)
            col = (shade, shade + 3, shade + 7, 255)
            c.rect(x + 2, y + 2, x + w - 2, y + h - 2, fill=col,
                   outline=(shade - 14, shade - 12, shade - 10, 255), width=2, radius=4)
            for _ in range(2):
                px, py = x + rnd.uniform(10, w - 10), y + rnd.uniform(10, h - 10)
                c.ellipse(px, py, 2.5, fill=(shade + 30, shade + 30, shade + 34, 255))
            if rnd.random() < 0.25:
                # a dim cool slit: a round red light reads as an enemy bullet
                cx, cy = x + w / 2, y + h / 2
                c.rect(cx - 9, cy - 3, cx + 9, cy + 3, fill="#0e2a2e", radius=2)
                c.rect(cx - 6, cy - 1.2, cx + 6, cy + 1.2, fill="#3a9a9a", radius=1)
            x += w
        y += h
    back = c.result()
    front = Image.new("RGBA", (W, H))
    g = Canvas(W, H)
    for gy in (300, 1100, 1650):
        g.rect(-10, gy, W + 10, gy + 46, fill=rgba("#2a2f35", 235), outline="#0c0e10", width=2)
        for k in range(12):
            x0 = k * 48
            g.line([(x0, gy + 4), (x0 + 44, gy + 42)], rgba("#3f464e", 255), 4)
            g.line([(x0 + 44, gy + 4), (x0, gy + 42)], rgba("#3f464e", 255), 4)
        g.rect(-10, gy - 4, W + 10, gy + 4, fill="#3a4048")
        g.rect(-10, gy + 42, W + 10, gy + 50, fill="#3a4048")
    front.alpha_composite(g.result())
    return back, front


def set6():
    """Nebula core: violet and blue clouds around bright stars; energy wisps in front."""
    f = noise(W, H, 3, 10, 601, 6)
    g = noise(W, H, 2, 8, 602, 5)
    # indigo more than violet, and the wisps blue: pink and magenta enemy fire must not
    # melt into them
    rgb = colorize(f, [(0.0, "#04040e"), (0.45, "#0c0c2a"), (0.7, "#1a1448"), (1.0, "#241c5c")])
    rgb += colorize(g, [(0.0, "#000000"), (0.6, "#000000"), (1.0, "#0a2a5a")])
    back = stars(to_img(rgb * 0.9), 900, 603, big=0.06)
    ff = noise(W, H, 2, 8, 604, 5)
    a = np.clip((ff - 0.6) * 1.6, 0, 0.32)
    front = to_img(colorize(ff, [(0, "#2a3a8a"), (1, "#7a9ae0")]), a)
    return back, front


SETS = [set1, set2, set3, set4, set5, set6]


def ball():
    from art.ui import planet
    return planet(230, "#7a5a9a", "#c8a0e0", seed=7, ring=True)


def menu_background():
    f = noise(540, 960, 3, 5, 901, 6)
    g = noise(540, 960, 2, 4, 902, 5)
    rgb = colorize(f, [(0.0, "#03040c"), (0.5, "#0a1230"), (0.75, "#18205a"), (1.0, "#2a3a8a")])
    rgb += colorize(g, [(0.0, "#000000"), (0.65, "#000000"), (1.0, "#3a1250")])
    img = to_img(rgb)
    rnd = random.Random(903)
    d = ImageDraw.Draw(img)
    for _ in range(500):
        x, y = rnd.uniform(0, 540), rnd.uniform(0, 960)
        b = rnd.randint(120, 255)
        r = 0.7 if rnd.random() > 0.04 else 1.6
        d.ellipse([x - r, y - r, x + r, y + r], fill=(b, b, 255, 255))
    return img


def write_all(root):
    import os
    from lib.draw import save_jpg, save_png
    for i, fn in enumerate(SETS, start=1):
        back, front = fn()
        b0, b1 = split(back)
        f0, f1 = split(front, translucent=True)
        save_jpg(b0, os.path.join(root, "bg/bg_%d_0.jpg" % i), 86)
        save_jpg(b1, os.path.join(root, "bg/bg_%d_1.jpg" % i), 86)
        save_png(f0, os.path.join(root, "bg/bg_front_%d_0.png" % i))
        save_png(f1, os.path.join(root, "bg/bg_front_%d_1.png" % i))
    save_png(ball(), os.path.join(root, "bg/ball.png"))

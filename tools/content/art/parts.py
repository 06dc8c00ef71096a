"""Parts of the animated enemies and bosses (each part is one armature display)."""

import math

from lib.draw import Canvas, darken, lighten, mirror_x, rgba, star_points


def saucer(r, main, light, accent):
    c = Canvas(2 * r + 8, 2 * r + 8)
    cx = cy = r + 4
    c.ellipse(cx, cy, r, fill=darken(main, 0.5))
    c.ellipse(cx, cy, r * 0.92, fill=main)
    c.ellipse(cx, cy, r * 0.6, fill=light, outline=darken(main, 0.6), width=1.5)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c.ellipse(cx + math.cos(a) * r * 0.77, cy + math.sin(a) * r * 0.77, r * 0.07,
                  fill=accent)
    return c.result()


def ring_part(r, color, width=4, notches=6):
    c = Canvas(2 * r + 8, 2 * r + 8)
    cx = cy = r + 4
    c.ellipse(cx, cy, r, outline=color, width=width)
    for i in range(notches):
        a = math.radians(i * 360 / notches)
        c.ellipse(cx + math.cos(a) * r, cy + math.sin(a) * r, width * 1.1, fill=lighten(color, 0.4))
    return c.result()


def core(r, color):
    c = Canvas(2 * r + 4, 2 * r + 4)
    cx = cy = r + 2
    c.glow(cx, cy, r + 2, color, 1.3)
    c.ellipse(cx, cy, r * 0.5, fill=lighten(color, 0.5))
    c.ellipse(cx, cy, r * 0.25, fill="#ffffff")
    return c.result()


def hull(w, h, half, main, trim, panel_lines=3):
    """A symmetric hull from a half outline in unit coordinates (y down, -1 top)."""
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    pts = [(cx + x * w / 2 * 0.96, cy + y * h / 2 * 0.96) for x, y in mirror_x(half, 0)]
    c.shade_poly(pts, lighten(main, 0.2), darken(main, 0.35), outline=darken(main, 0.6),
                 width=2)
    for i in range(panel_lines):
        y = cy - h * 0.3 + i * h * 0.3
        c.line([(cx - w * 0.18, y), (cx + w * 0.18, y)], rgba(darken(main, 0.5), 160), 1.5)
    c.rect(cx - w * 0.04, cy - h * 0.42, cx + w * 0.04, cy + h * 0.35, fill=trim, radius=2)
    return c.result()


def plate(w, h, main, trim, pointy=False):
    c = Canvas(w, h)
    if pointy:
        pts = [(2, 2), (w - 2, h * 0.35), (w - 2, h * 0.65), (2, h - 2)]
    else:
        pts = [(2, h * 0.2), (w - 2, 2), (w - 2, h - 2), (2, h * 0.8)]
    c.shade_poly(pts, lighten(main, 0.25), darken(main, 0.3), outline=darken(main, 0.6),
                 width=2)
    c.line([(w * 0.2, h / 2), (w * 0.85, h / 2)], trim, 2)
    return c.result()


def cannon(w, h, main, muzzle):
    c = Canvas(w, h)
    c.rect(w * 0.2, 2, w * 0.8, h - 8, fill=darken(main, 0.2), outline=darken(main, 0.6),
           width=1.5, radius=3)
    c.rect(w * 0.3, h - 12, w * 0.7, h - 2, fill=muzzle, radius=2)
    return c.result()


def claw(w, h, main, tip):
    c = Canvas(w, h)
    pts = [(w * 0.35, 2), (w * 0.75, h * 0.25), (w * 0.9, h * 0.7), (w * 0.55, h - 2),
           (w * 0.6, h * 0.6), (w * 0.25, h * 0.35)]
    c.shade_poly(pts, lighten(main, 0.25), darken(main, 0.3), outline=darken(main, 0.6),
                 width=2)
    c.poly([(w * 0.55, h - 2), (w * 0.75, h * 0.8), (w * 0.62, h * 0.65)], fill=tip)
    return c.result()


def door(w, h, main):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=darken(main, 0.15), outline=darken(main, 0.6), width=1.5,
           radius=2)
    for i in range(3):
        c.line([(3, h * (i + 1) / 4), (w - 3, h * (i + 1) / 4)], darken(main, 0.45), 1)
    return c.result()


def light_dot(r, color):
    c = Canvas(2 * r, 2 * r)
    c.glow(r, r, r, color, 1.4)
    c.ellipse(r, r, r * 0.35, fill="#ffffff")
    return c.result()


def flash(r, color):
    c = Canvas(2 * r, 2 * r)
    c.glow(r, r, r, color, 1.2)
    c.poly(star_points(r, r, r * 0.95, r * 0.25, 4, -90), fill=rgba(lighten(color, 0.6), 220))
    return c.result()


def pod(w, h, main, glow):
    c = Canvas(w, h)
    c.glow(w / 2, h * 0.85, w / 2, glow, 1.0)
    c.rect(w * 0.25, h * 0.1, w * 0.75, h * 0.85, fill=main, outline=darken(main, 0.6),
           width=1.5, radius=w * 0.25)
    c.ellipse(w / 2, h * 0.25, w * 0.15, fill=lighten(glow, 0.5))
    return c.result()


def aura(r, color):
    c = Canvas(2 * r, 2 * r)
    c.glow(r, r, r, color, 0.8)
    c.ellipse(r, r, r * 0.8, outline=rgba(lighten(color, 0.5), 160), width=3)
    return c.result()

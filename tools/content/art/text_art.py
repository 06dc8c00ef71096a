"""Shared drawings: titles, badges, icons and button faces."""

import math

from PIL import ImageFilter

from lib.draw import (FONT_SANS, FONT_SERIF, Canvas, darken, lighten, mix, rgba,
                      star_points)

STYLES = {  # top, bottom, border, text
    "blue": ("#4fb6ff", "#1a5fc8", "#0b2c66", "#ffffff"),
    "orange": ("#ffc24a", "#f07a12", "#7a3300", "#ffffff"),
    "green": ("#6ee08a", "#1f9e4c", "#0b4a22", "#ffffff"),
    "red": ("#ff7a6a", "#d8302a", "#6a0f0a", "#ffffff"),
    "purple": ("#c48cff", "#7a3fd8", "#35146a", "#ffffff"),
    "gray": ("#9aa4ae", "#59626b", "#2a3036", "#e0e4e8"),
    "gold": ("#fff0a0", "#f0b020", "#7a5200", "#5a3000"),
}


def button(w, h, label, style="blue", pressed=False, size=None, radius=None):
    top, bot, border, fg = STYLES[style]
    if pressed:
        top, bot = darken(top, 0.25), darken(bot, 0.25)
    c = Canvas(w, h)
    r = h * 0.32 if radius is None else radius
    c.rect(2, 4, w - 2, h - 1, fill=rgba("#000000", 90), radius=r)
    off = 2 if pressed else 0
    c.shade_rect(2, 1 + off, w - 2, h - 4 + off, top, bot, radius=r, outline=border,
                 width=2.5)
    c.rect(8, 5 + off, w - 8, h * 0.45 + off, fill=rgba("#ffffff", 55), radius=r * 0.7)
    if label:
        c.text(w / 2, h / 2 - 1 + off, label, size or h * 0.44, fg, stroke=2.2,
               stroke_color=border)
    return c.result()


def round_button(d, icon, style="blue", pressed=False):
    top, bot, border, fg = STYLES[style]
    if pressed:
        top, bot = darken(top, 0.25), darken(bot, 0.25)
    c = Canvas(d, d)
    c.ellipse(d / 2, d / 2 + 2, d / 2 - 2, fill=rgba("#000000", 90))
    mask_pts = [(d / 2 + (d / 2 - 3) * math.cos(a / 30 * math.pi),
                 d / 2 + (d / 2 - 3) * math.sin(a / 30 * math.pi)) for a in range(60)]
    c.shade_poly(mask_pts, top, bot, outline=border, width=2.5)
    c.ellipse(d / 2, d * 0.33, d * 0.3, d * 0.16, fill=rgba("#ffffff", 50))
    icon(c, d / 2, d / 2 + (1 if pressed else 0), d * 0.3, fg)
    return c.result()


def panel(w, h, border="#5fd0ff", fill_top="#14294a", fill_bot="#0a1426", title=None,
          alpha=235):
    c = Canvas(w, h)
    c.shade_rect(4, 4, w - 4, h - 4, rgba(fill_top, alpha), rgba(fill_bot, alpha),
                 radius=18, outline=border, width=3)
    c.rect(12, 12, w - 12, h - 12, outline=rgba(border, 90), width=1.5, radius=12)
    for x, y, sx, sy in ((14, 14, 1, 1), (w - 14, 14, -1, 1), (14, h - 14, 1, -1),
                         (w - 14, h - 14, -1, -1)):
        c.poly([(x, y), (x + sx * 26, y), (x + sx * 26, y + sy * 5), (x + sx * 5, y + sy * 5),
                (x + sx * 5, y + sy * 26), (x, y + sy * 26)], fill=border)
    if title:
        c.shade_rect(w / 2 - 110, -2 + 8, w / 2 + 110, 46, "#3fa9ff", "#1a5fc8", radius=12,
                     outline="#0b2c66", width=2)
        c.text(w / 2, 27, title, 24, "#ffffff", stroke=2, stroke_color="#0b2c66")
    return c.result()


def text_pic(s, size, top="#ffffff", bottom="#9fd8ff", stroke="#0b2c66", pad=10,
             face=FONT_SANS, glow=None):
    from lib.draw import font
    f = font(size, face)
    bb = f.getbbox(s)
    w = bb[2] - bb[0] + 2 * pad
    h = int(size * 1.35) + 2 * pad
    c = Canvas(w, h)
    c.gradient_text(w / 2, h / 2, s, size, top, bottom, stroke=max(2, size / 10),
                    stroke_color=stroke, face=face)
    if glow:
        c.blur_glow(4, glow)
    return c.result()


def logo_title():
    c = Canvas(470, 210)
    c.gradient_text(235, 88, "神翼战机", 96, "#ffffff", "#58b8ff", face=FONT_SERIF,
                    stroke=7, stroke_color="#0a2a5c")
    c.shade_rect(120, 150, 350, 188, "#ffcf4a", "#f08a12", radius=10, outline="#7a3300",
                 width=2)
    c.text(235, 168, "Z E P H Y R I X", 22, "#ffffff", stroke=2, stroke_color="#7a3300")
    c.blur_glow(6, rgba("#1e88ff", 200))
    return c.result()


def badge(s, fill, ring):
    c = Canvas(130, 130)
    c.poly(star_points(65, 65, 62, 52, 16, -90), fill=ring)
    c.ellipse(65, 65, 50, fill=fill, outline="#7a1a00", width=3)
    c.ellipse(65, 65, 42, outline=rgba("#ffffff", 160), width=2)
    c.text(65, 52, s[:2], 28, "#ffffff", stroke=2, stroke_color="#7a1a00")
    c.text(65, 82, s[2:], 28, "#ffffff", stroke=2, stroke_color="#7a1a00")
    return c.result()


def bubble(r, color):
    c = Canvas(2 * r + 8, 2 * r + 8)
    cx = cy = r + 4
    c.glow(cx, cy, r + 4, rgba(color, 120), 0.6)
    c.ellipse(cx, cy, r, outline=rgba(lighten(color, 0.5), 230), width=3)
    c.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.14, fill=rgba("#ffffff", 150))
    return c.result()


def light_cone(w, h, color):
    c = Canvas(w, h)
    c.poly([(w * 0.4, h), (w * 0.6, h), (w, 0), (0, 0)], fill=rgba(color, 110))
    c.poly([(w * 0.46, h), (w * 0.54, h), (w * 0.7, 0), (w * 0.3, 0)],
           fill=rgba(lighten(color, 0.5), 120))
    img = c.result().filter(ImageFilter.GaussianBlur(4))
    return img


def chevron(w, h, color):
    c = Canvas(w, h)
    c.poly([(4, 4), (w - 4, h / 2), (4, h - 4), (w * 0.45, h / 2)], fill=color)
    c.blur_glow(3, color)
    return c.result()


# -- icons: each draws at (cx, cy) with radius r ----------------------------------------
def icon_coin(c, cx, cy, r, fg=None):
    c.ellipse(cx, cy, r, fill="#f0a818", outline="#7a4a00", width=max(1, r / 7))
    c.ellipse(cx, cy, r * 0.72, fill="#ffd84a")
    c.poly(star_points(cx, cy, r * 0.5, r * 0.22, 5), fill="#f0a818")


def icon_gem(c, cx, cy, r, fg=None):
    c.poly([(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.85), (cx + r * 0.5, cy - r * 0.85),
            (cx + r, cy - r * 0.3), (cx, cy + r)], fill="#3fd8ff", outline="#0b3c66",
           width=max(1, r / 8))
    c.poly([(cx - r * 0.5, cy - r * 0.3), (cx, cy - r * 0.85), (cx + r * 0.5, cy - r * 0.3),
            (cx, cy + r * 0.7)], fill="#bff6ff")


def icon_star(c, cx, cy, r, fg="#ffd84a"):
    c.poly(star_points(cx, cy, r, r * 0.45, 5), fill=fg, outline="#7a4a00",
           width=max(1, r / 8))


def icon_shield(c, cx, cy, r, fg="#ffffff"):
    c.poly([(cx, cy - r), (cx + r * 0.85, cy - r * 0.6), (cx + r * 0.7, cy + r * 0.3),
            (cx, cy + r), (cx - r * 0.7, cy + r * 0.3), (cx - r * 0.85, cy - r * 0.6)],
           fill="#5fd0ff", outline="#0b2c66", width=max(1, r / 7))
    c.poly([(cx, cy - r * 0.65), (cx + r * 0.5, cy - r * 0.4), (cx + r * 0.4, cy + r * 0.2),
            (cx, cy + r * 0.65)], fill="#d8f6ff")


def icon_bomb(c, cx, cy, r, fg="#ffffff"):
    c.ellipse(cx, cy + r * 0.15, r * 0.8, fill="#ff7a2c", outline="#5a1a00",
              width=max(1, r / 7))
    c.ellipse(cx - r * 0.25, cy - r * 0.1, r * 0.25, fill=rgba("#ffffff", 180))
    c.line([(cx + r * 0.4, cy - r * 0.5), (cx + r * 0.75, cy - r * 0.95)], "#5a1a00",
           max(1, r / 5))
    c.poly(star_points(cx + r * 0.8, cy - r * 0.95, r * 0.35, r * 0.14, 6), fill="#ffe14a")


def icon_pause(c, cx, cy, r, fg="#ffffff"):
    c.rect(cx - r * 0.6, cy - r * 0.7, cx - r * 0.15, cy + r * 0.7, fill=fg, radius=r * 0.1)
    c.rect(cx + r * 0.15, cy - r * 0.7, cx + r * 0.6, cy + r * 0.7, fill=fg, radius=r * 0.1)


def icon_close(c, cx, cy, r, fg="#ffffff"):
    w = max(2, r * 0.35)
    c.line([(cx - r * 0.6, cy - r * 0.6), (cx + r * 0.6, cy + r * 0.6)], fg, w)
    c.line([(cx + r * 0.6, cy - r * 0.6), (cx - r * 0.6, cy + r * 0.6)], fg, w)


def icon_speaker(c, cx, cy, r, fg="#ffffff", off=False):
    c.poly([(cx - r * 0.8, cy - r * 0.3), (cx - r * 0.4, cy - r * 0.3), (cx, cy - r * 0.75),
            (cx, cy + r * 0.75), (cx - r * 0.4, cy + r * 0.3), (cx - r * 0.8, cy + r * 0.3)],
           fill=fg)
    if off:
        c.line([(cx + r * 0.2, cy - r * 0.4), (cx + r * 0.9, cy + r * 0.4)], "#ff4a4a",
               max(2, r * 0.25))
        c.line([(cx + r * 0.9, cy - r * 0.4), (cx + r * 0.2, cy + r * 0.4)], "#ff4a4a",
               max(2, r * 0.25))
    else:
        c.arc(cx, cy, r * 0.5, -50, 50, fg, max(1.5, r * 0.14))
        c.arc(cx, cy, r * 0.85, -50, 50, fg, max(1.5, r * 0.14))


def icon_note(c, cx, cy, r, fg="#ffffff"):
    c.ellipse(cx - r * 0.4, cy + r * 0.5, r * 0.3, r * 0.24, fill=fg)
    c.ellipse(cx + r * 0.45, cy + r * 0.35, r * 0.3, r * 0.24, fill=fg)
    c.line([(cx - r * 0.12, cy + r * 0.5), (cx - r * 0.12, cy - r * 0.7)], fg, r * 0.16)
    c.line([(cx + r * 0.73, cy + r * 0.35), (cx + r * 0.73, cy - r * 0.85)], fg, r * 0.16)
    c.poly([(cx - r * 0.2, cy - r * 0.78), (cx + r * 0.8, cy - r * 0.95),
            (cx + r * 0.8, cy - r * 0.65), (cx - r * 0.2, cy - r * 0.48)], fill=fg)


def icon_question(c, cx, cy, r, fg="#ffffff"):
    c.text(cx, cy, "?", r * 2, fg)


def icon_info(c, cx, cy, r, fg="#ffffff"):
    c.text(cx, cy, "i", r * 1.9, fg)


def icon_trophy(c, cx, cy, r, fg="#ffd84a"):
    c.poly([(cx - r * 0.7, cy - r * 0.8), (cx + r * 0.7, cy - r * 0.8), (cx + r * 0.5, cy),
            (cx + r * 0.15, cy + r * 0.2), (cx + r * 0.15, cy + r * 0.55),
            (cx + r * 0.5, cy + r * 0.8), (cx - r * 0.5, cy + r * 0.8),
            (cx - r * 0.15, cy + r * 0.55), (cx - r * 0.15, cy + r * 0.2), (cx - r * 0.5, cy)],
           fill="#ffd84a", outline="#7a4a00", width=max(1, r / 8))
    c.arc(cx - r * 0.7, cy - r * 0.4, r * 0.3, 90, 270, "#ffd84a", max(1.5, r * 0.15))
    c.arc(cx + r * 0.7, cy - r * 0.4, r * 0.3, -90, 90, "#ffd84a", max(1.5, r * 0.15))


def icon_list(c, cx, cy, r, fg="#ffffff"):
    c.rect(cx - r * 0.7, cy - r * 0.85, cx + r * 0.7, cy + r * 0.85, fill="#f4f0e6",
           outline="#5a4a30", width=max(1, r / 8), radius=r * 0.12)
    for i in range(3):
        y = cy - r * 0.45 + i * r * 0.45
        c.line([(cx - r * 0.4, y), (cx + r * 0.45, y)], "#5a4a30", max(1.5, r * 0.14))


def icon_wheel(c, cx, cy, r, fg="#ffffff"):
    cols = ["#ff5a5a", "#ffd84a", "#5ad0ff", "#6ee08a"] * 2
    for i in range(8):
        a0, a1 = math.radians(i * 45), math.radians(i * 45 + 45)
        c.poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                (cx + r * math.cos((a0 + a1) / 2), cy + r * math.sin((a0 + a1) / 2)),
                (cx + r * math.cos(a1), cy + r * math.sin(a1))], fill=cols[i])
    c.ellipse(cx, cy, r, outline="#5a3000", width=max(1, r / 8))
    c.ellipse(cx, cy, r * 0.18, fill="#ffffff")


def icon_plane(c, cx, cy, r, fg="#ffffff"):
    c.poly([(cx, cy - r), (cx + r * 0.2, cy - r * 0.2), (cx + r, cy + r * 0.35),
            (cx + r * 0.2, cy + r * 0.25), (cx + r * 0.4, cy + r * 0.9), (cx, cy + r * 0.7),
            (cx - r * 0.4, cy + r * 0.9), (cx - r * 0.2, cy + r * 0.25), (cx - r, cy + r * 0.35),
            (cx - r * 0.2, cy - r * 0.2)], fill=fg, outline="#0b2c66", width=max(1, r / 8))


def icon_lock(c, cx, cy, r, fg="#ffffff"):
    c.arc(cx, cy - r * 0.3, r * 0.45, 180, 360, "#c8d0d8", max(2, r * 0.2))
    c.rect(cx - r * 0.7, cy - r * 0.3, cx + r * 0.7, cy + r * 0.8, fill="#ffc24a",
           outline="#6a3a00", width=max(1, r / 8), radius=r * 0.15)
    c.ellipse(cx, cy + r * 0.2, r * 0.15, fill="#6a3a00")

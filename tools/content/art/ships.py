"""Top-down fighters drawn from symmetric outline recipes.

A recipe is a list of layers. Each layer is a half outline in unit coordinates (x from the
centre line to the right, y from -1 at the nose to +1 at the tail, y down), mirrored to a
whole shape, with a colour role from the palette. Banking squeezes the picture sideways
and shades the side that dips.
"""

from lib.draw import Canvas, darken, lighten, mirror_x, mix, rgba

RECIPES = {
    # the player's planes (nose up)
    "hero_1": [  # 飞空承影: slim azure interceptor with swept wings
        ("wing", [(0, -0.15), (0.55, 0.2), (0.98, 0.42), (0.96, 0.58), (0.5, 0.5),
                  (0, 0.52)], "main"),
        ("fin", [(0.12, 0.35), (0.42, 0.78), (0.4, 0.92), (0.1, 0.8)], "dark"),
        ("body", [(0, -1.0), (0.13, -0.62), (0.19, 0.1), (0.15, 0.78), (0, 0.86)], "light"),
        ("stripe", [(0, -0.55), (0.05, -0.4), (0.06, 0.6), (0, 0.66)], "accent"),
    ],
    "hero_2": [  # 七星龙渊: broad jade delta with forward canards
        ("wing", [(0, -0.35), (0.45, 0.05), (0.92, 0.5), (0.86, 0.68), (0.35, 0.58),
                  (0, 0.62)], "main"),
        ("canard", [(0.12, -0.5), (0.42, -0.32), (0.4, -0.22), (0.12, -0.3)], "dark"),
        ("body", [(0, -1.0), (0.16, -0.55), (0.22, 0.2), (0.17, 0.82), (0, 0.9)], "light"),
        ("stripe", [(0, -0.7), (0.05, -0.5), (0.05, 0.5), (0, 0.6)], "accent"),
    ],
    "hero_3": [  # 朱曦素影: vermilion forward-swept wings with a white spine
        ("wing", [(0, 0.0), (0.5, -0.12), (0.96, -0.2), (0.98, -0.02), (0.55, 0.4),
                  (0, 0.5)], "main"),
        ("tail", [(0.1, 0.45), (0.5, 0.75), (0.5, 0.9), (0.1, 0.86)], "dark"),
        ("body", [(0, -1.0), (0.14, -0.6), (0.18, 0.15), (0.14, 0.85), (0, 0.92)], "light"),
        ("stripe", [(0, -0.62), (0.05, -0.45), (0.06, 0.55), (0, 0.62)], "accent"),
    ],
    "hero_4": [  # 雷霆之翼: heavy steel-violet twin-boom bomber
        ("wing", [(0, -0.1), (0.5, 0.0), (0.98, 0.22), (0.98, 0.45), (0.5, 0.42),
                  (0, 0.45)], "main"),
        ("boom", [(0.32, -0.55), (0.44, -0.5), (0.46, 0.9), (0.3, 0.9)], "dark"),
        ("body", [(0, -0.95), (0.16, -0.6), (0.2, 0.1), (0.16, 0.7), (0, 0.78)], "light"),
        ("stripe", [(0, -0.6), (0.06, -0.45), (0.06, 0.4), (0, 0.5)], "accent"),
    ],
    # enemies (drawn nose up, then flipped to face down)
    "m_scout": [
        ("wing", [(0, -0.2), (0.9, 0.3), (0.8, 0.55), (0.2, 0.45), (0, 0.5)], "main"),
        ("body", [(0, -1.0), (0.2, -0.4), (0.22, 0.5), (0, 0.75)], "light"),
    ],
    "m_wasp": [
        ("wing", [(0, -0.5), (0.7, -0.2), (0.95, 0.35), (0.55, 0.2), (0.3, 0.6),
                  (0, 0.4)], "main"),
        ("body", [(0, -1.0), (0.18, -0.6), (0.25, 0.3), (0.12, 0.9), (0, 0.95)], "light"),
        ("stripe", [(0, -0.3), (0.12, -0.2), (0.12, 0.0), (0, 0.1)], "accent"),
    ],
    "m_raider": [
        ("wing", [(0, -0.3), (0.6, -0.1), (1.0, 0.3), (0.9, 0.6), (0.45, 0.45),
                  (0, 0.6)], "main"),
        ("fin", [(0.25, -0.2), (0.55, -0.7), (0.62, -0.6), (0.4, 0.1)], "dark"),
        ("body", [(0, -1.0), (0.22, -0.5), (0.26, 0.5), (0.15, 0.9), (0, 0.95)], "light"),
        ("stripe", [(0, -0.7), (0.06, -0.5), (0.07, 0.5), (0, 0.6)], "accent"),
    ],
    "m_lancer": [
        ("wing", [(0, 0.1), (0.7, 0.35), (0.9, 0.7), (0.3, 0.6), (0, 0.7)], "main"),
        ("body", [(0, -1.0), (0.1, -0.7), (0.2, 0.2), (0.18, 0.9), (0, 0.95)], "light"),
        ("lance", [(0.3, -0.8), (0.38, -0.75), (0.4, 0.3), (0.28, 0.3)], "dark"),
        ("stripe", [(0, -0.85), (0.04, -0.6), (0.05, 0.6), (0, 0.7)], "accent"),
    ],
    "m_bomber": [
        ("wing", [(0, -0.25), (0.7, -0.05), (1.0, 0.15), (1.0, 0.35), (0.6, 0.35),
                  (0, 0.45)], "main"),
        ("nacelle", [(0.42, -0.45), (0.56, -0.4), (0.58, 0.55), (0.4, 0.55)], "dark"),
        ("body", [(0, -0.95), (0.22, -0.6), (0.28, 0.3), (0.2, 0.85), (0, 0.9)], "light"),
        ("tail", [(0.15, 0.6), (0.5, 0.8), (0.5, 0.95), (0.1, 0.9)], "dark"),
        ("stripe", [(0, -0.7), (0.08, -0.5), (0.08, 0.5), (0, 0.6)], "accent"),
    ],
}

PALETTES = {
    "hero_1": dict(main="#2f7fe0", light="#e6f1ff", dark="#1b4a8c", accent="#5fd0ff",
                   glass="#7fe6ff", engine="#6fd3ff"),
    "hero_2": dict(main="#1fae7a", light="#e8fff4", dark="#0f6b4c", accent="#6bffc4",
                   glass="#aaffe0", engine="#6bffc4"),
    "hero_3": dict(main="#e2432c", light="#fff3ea", dark="#8e2012", accent="#ffcf4a",
                   glass="#ffe7a0", engine="#ffc94a"),
    "hero_4": dict(main="#5c5aa8", light="#e8eaf6", dark="#2e2d63", accent="#7ff6ff",
                   glass="#a0f4ff", engine="#7ff6ff"),
    "m_scout": dict(main="#8a3b2f", light="#d9c7b8", dark="#4a1d16", accent="#ff7a3c",
                    glass="#ff5a2c", engine="#ff8a3c"),
    "m_wasp": dict(main="#b88a1c", light="#2e2a24", dark="#5a4210", accent="#ffd23c",
                   glass="#ff3c3c", engine="#ffb03c"),
    "m_raider": dict(main="#6b2d6b", light="#c9b8c9", dark="#3a123a", accent="#ff5ad8",
                     glass="#ff4ab0", engine="#ff7ae0"),
    "m_lancer": dict(main="#3d4b52", light="#aab6bc", dark="#1c2428", accent="#ff4a4a",
                     glass="#ff4a4a", engine="#ff6a3c"),
    "m_bomber": dict(main="#5b5f3a", light="#b9bd9a", dark="#2e301c", accent="#ff8a2c",
                     glass="#ffa03c", engine="#ff8a2c"),
}

ENGINES = {"hero_1": [(0.0, 0.9)], "hero_2": [(0.09, 0.92)], "hero_3": [(0.0, 0.95)],
           "hero_4": [(0.38, 0.92), (0.0, 0.82)], "m_scout": [(0.0, 0.78)],
           "m_wasp": [(0.0, 0.95)], "m_raider": [(0.1, 0.95)], "m_lancer": [(0.0, 0.95)],
           "m_bomber": [(0.48, 0.6), (0.0, 0.92)]}
COCKPIT = {"hero_1": (-0.4, 0.07, 0.17), "hero_2": (-0.4, 0.08, 0.16),
           "hero_3": (-0.42, 0.07, 0.16), "hero_4": (-0.38, 0.09, 0.15),
           "m_scout": (-0.3, 0.08, 0.14), "m_wasp": (-0.45, 0.09, 0.15),
           "m_raider": (-0.35, 0.1, 0.16), "m_lancer": (-0.5, 0.06, 0.14),
           "m_bomber": (-0.55, 0.12, 0.14)}


def draw_ship(name, w, h, bank=0.0, flip=False, glow=True, flame=True, scale=0.92):
    """bank in [-1, 1]: positive rolls to the right (right wing dips)."""
    pal = PALETTES[name]
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    hw, hh = w / 2 * scale, h / 2 * scale
    squeeze = 1 - 0.32 * abs(bank)

    def P(x, y):
        yy = -y if flip else y
        return (cx + x * hw * squeeze + bank * 0.05 * hw * (1 - abs(y)), cy + yy * hh)

    # engine glow behind the plane
    if flame:
        for ex, ey in ENGINES[name]:
            for sx in ((ex, -ex) if ex else (0,)):
                px, py = P(sx, ey + 0.05)
                c.glow(px, py, w * 0.12, pal["engine"], 1.0)
    for lname, half, role in RECIPES[name]:
        pts = mirror_x([(x, y) for x, y in half], 0)
        pts = [P(x, y) for x, y in pts]
        base = pal[role]
        top = lighten(base, 0.25)
        bot = darken(base, 0.25)
        if flip:
            top, bot = bot, top
        c.shade_poly(pts, top, bot, outline=darken(base, 0.55), width=max(1.0, w / 90))
        if abs(bank) > 0.01:
            # shade the dipping half
            side = [p for p in pts]
            dip = [(x, y) for (x, y) in side]
            cut = cx + bank * 0.05 * hw
            if bank > 0:
                dip = [(max(x, cut), y) for x, y in side]
            else:
                dip = [(min(x, cut), y) for x, y in side]
            c.poly(dip, fill=rgba("#000000", int(70 * abs(bank))))
    cy0, crx, cry = COCKPIT[name]
    px, py = P(0, cy0)
    c.ellipse(px, py, crx * hw * squeeze, cry * hh, fill=pal["glass"],
              outline=darken(pal["glass"], 0.6), width=max(1.0, w / 120))
    c.ellipse(px - crx * hw * 0.3, py - cry * hh * 0.35 * (-1 if flip else 1),
              crx * hw * 0.3 * squeeze, cry * hh * 0.3, fill=rgba("#ffffff", 200))
    if glow:
        c.blur_glow(2.0, rgba(darken(pal["main"], 0.7), 160))
    return c.result()


def flame_img(color, w=18, h=40):
    c = Canvas(w, h)
    c.glow(w / 2, h * 0.3, w / 2, color, 1.2)
    c.poly([(w * 0.2, 0), (w * 0.8, 0), (w / 2, h)], fill=rgba(lighten(color, 0.4), 200))
    c.poly([(w * 0.35, 0), (w * 0.65, 0), (w / 2, h * 0.6)], fill="#ffffff")
    return c.result()

"""Every still picture: units, menus, HUD and backgrounds."""

import os

from art import backgrounds, ships, ui
from data import units
from lib.draw import save_png

BANK_FILES = [("_60", 0.5), ("_30", 1.0), ("_120", -0.5), ("_150", -1.0)]


def write_units(root):
    for h in units.HEROES:
        save_png(ships.draw_ship(h["stem"], 100, 100), os.path.join(root, "test",
                                                                     h["stem"] + ".png"))
    for m in units.MONSTERS:
        if m["kind"] != 0:
            continue
        stem = m["model"][:-4]
        name = os.path.basename(stem)
        w, h = m["pic"]
        if name in ships.RECIPES:
            img = ships.draw_ship(name, w, h, flip=True)
        else:
            img = special_enemy(name, w, h)
        save_png(img, os.path.join(root, "test", m["model"]))
        if m.get("move_act"):
            for suffix, bank in BANK_FILES:
                # moving right on screen rolls a down-facing plane to its own left
                save_png(ships.draw_ship(name, w, h, bank=bank, flip=True),
                         os.path.join(root, "test", stem + suffix + ".png"))


def special_enemy(name, w, h):
    from art import parts
    from lib.draw import Canvas, rgba, star_points
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    if name == "m_pod":
        c.glow(cx, cy, w / 2, rgba("#ff5a3c", 120), 0.8)
        c.img.alpha_composite(parts.saucer(int(w * 0.4), "#5a4a6a", "#c8b8d8",
                                           "#ff5a3c").resize((w * 4, h * 4)), (0, 0))
    elif name == "m_mine":
        c.poly(star_points(cx, cy, w / 2 - 1, w / 3, 8, -90), fill="#4a3a30",
               outline="#1a1410", width=2)
        c.ellipse(cx, cy, w / 3.2, fill="#6a5a50", outline="#1a1410", width=2)
        c.glow(cx, cy, w / 5, "#ff3b2c", 1.3)
        c.ellipse(cx, cy, w / 12, fill="#ffffff")
    return c.result()


def write_icon(root):
    """The program's icon (window, desktop menu): the first plane on a night-sky tile."""
    from lib.draw import Canvas
    size = 256
    c = Canvas(size, size)
    c.shade_rect(8, 8, size - 8, size - 8, "#1c2a5a", "#0a0f24", radius=44,
                 outline="#5a7ad8", width=4)
    for x, y, r in ((52, 60, 2.5), (200, 48, 2), (180, 200, 2.5), (70, 190, 1.5), (120, 36, 1.5)):
        c.ellipse(x, y, r, fill="#dde6ff")
    icon = c.result()
    icon.alpha_composite(ships.draw_ship(units.HEROES[0]["stem"], 210, 210), (23, 26))
    save_png(icon, os.path.join(root, "icon", "zephyrix.png"))


def write_all(root):
    write_icon(root)
    write_units(root)
    ui.write_all(root)
    backgrounds.write_all(root)

"""The four dialogue speakers as busts in the flat, two-tone style of the planes: each on a
card of its own colour, lit from the upper left, with one hard shadow shape per surface.

    npc        the navigator: headset and mic, visor band, bob cut, cool blue
    player     the player's pilot: flight helmet with the visor up, warm red and gold
    commander  the commander: peaked cap, grey temples, moustache, ribbons, olive
    badman     the enemy: a horned warlord in violet armour with a glowing slit visor
"""

from lib.draw import Canvas, darken, lighten, rgba, star_points

W, H = 190, 230

CARDS = {"npc": ("#1b4a8c", "#0a1a36"), "player": ("#8e2012", "#2a0c08"),
         "commander": ("#3a4a2a", "#141a0e"), "badman": ("#3a1050", "#12041c")}


def _card(c, style):
    top, bottom = CARDS[style]
    c.shade_rect(6, 6, W - 6, H - 6, top, bottom, radius=22, outline=lighten(top, 0.35),
                 width=3)
    # a lighter disc behind the head makes the silhouette read on the dark dialog overlay
    c.glow(W / 2, 92, 88, lighten(top, 0.4), 0.7)


def _shoulders(c, suit, collar):
    c.shade_poly([(14, H - 8), (22, 176), (62, 154), (128, 154), (168, 176), (176, H - 8)],
                 lighten(suit, 0.2), darken(suit, 0.3), outline=darken(suit, 0.6), width=2)
    c.poly([(95, H - 8), (62, 154), (128, 154)], fill=darken(suit, 0.25))
    c.poly([(72, 152), (95, 178), (118, 152), (108, 146), (95, 160), (82, 146)], fill=collar)


def _face(c, skin, shadow_side=True, jaw=62):
    c.rect(88, 132, 102, 156, fill=darken(skin, 0.12))  # the neck, under the jaw
    c.ellipse(95, 100, 44, jaw, fill=skin, outline=darken(skin, 0.55), width=2)
    if shadow_side:
        # the shadow half: the face is lit from the upper left
        c.poly([(118, 52), (139, 92), (136, 128), (112, 158), (104, 150), (124, 118),
                (122, 80)], fill=rgba(darken(skin, 0.18), 230))


def _eyes(c, y, iris, brow=None, tilt=0):
    for x in (77, 113):
        c.ellipse(x, y, 8, 6.5, fill="#ffffff", outline="#2a1a14", width=1.2)
        c.ellipse(x + 1, y, 4.5, fill=iris)
        c.ellipse(x + 1, y, 2.2, fill="#10080a")
        c.ellipse(x - 1, y - 2, 1.5, fill="#ffffff")
    if brow:
        c.line([(67, y - 12 + tilt), (86, y - 14)], brow, 3.5)
        c.line([(104, y - 14), (123, y - 12 + tilt)], brow, 3.5)


def navigator(c):
    skin, hair = "#ffd9c0", "#23304a"
    _shoulders(c, "#2f7fe0", "#e6f1ff")
    c.poly([(48, 70), (50, 150), (70, 140), (66, 80)], fill=hair)   # bob cut behind
    c.poly([(142, 70), (140, 150), (120, 140), (124, 80)], fill=darken(hair, 0.2))
    _face(c, skin)
    c.shade_poly([(50, 96), (56, 52), (95, 36), (134, 52), (140, 96), (128, 70), (95, 62),
                  (62, 70)], lighten(hair, 0.25), darken(hair, 0.2), outline="#0c1424",
                 width=2)
    _eyes(c, 104, "#2f7fe0", brow=hair)
    c.line([(86, 134), (95, 137), (104, 134)], "#b0503a", 2.5)
    c.rect(60, 78, 130, 86, fill=rgba("#7fe6ff", 210), radius=4)   # visor band
    # headset: ear cup and boom mic
    c.ellipse(50, 104, 10, 15, fill="#3a4a5a", outline="#10161c", width=2)
    c.line([(50, 114), (60, 136), (80, 140)], "#3a4a5a", 3)
    c.ellipse(82, 140, 4, fill="#5fd0ff")


def pilot(c):
    skin = "#ffd2b0"
    _shoulders(c, "#e2432c", "#ffcf4a")
    _face(c, skin, jaw=58)
    # helmet shell with the visor raised on top
    c.shade_poly([(44, 118), (42, 64), (66, 32), (95, 24), (124, 32), (148, 64), (146, 118),
                  (132, 112), (130, 78), (95, 66), (60, 78), (58, 112)], "#fff3ea", "#c8b8ae",
                 outline="#5a3a2a", width=2)
    c.shade_poly([(58, 60), (70, 40), (95, 34), (120, 40), (132, 60), (95, 54)], "#ffcf4a",
                 "#c88a1c", outline="#6a4a10", width=1.5)
    c.rect(88, 26, 102, 66, fill=rgba("#e2432c", 230), radius=4)   # helmet stripe
    _eyes(c, 104, "#6a3a1a", brow="#4a2a14", tilt=2)
    c.line([(84, 134), (95, 139), (108, 132)], "#a04030", 2.5)        # a confident grin
    c.ellipse(44, 110, 8, 12, fill="#8e2012", outline="#3a0c06", width=1.5)


def commander(c):
    skin, grey = "#efc6a2", "#c8c8c0"
    _shoulders(c, "#4a5a32", "#e8e0c8")
    for x, col in ((52, "#ff4a3a"), (64, "#ffd84a"), (76, "#4a8aff")):   # ribbons
        c.rect(x, 186, x + 10, 194, fill=col)
    c.poly(star_points(146, 190, 9, 4), fill="#ffd84a")
    _face(c, skin, jaw=60)
    c.poly([(52, 96), (50, 120), (60, 116), (60, 92)], fill=grey)     # grey temples
    c.poly([(138, 96), (140, 120), (130, 116), (130, 92)], fill=darken(grey, 0.2))
    # peaked cap
    c.shade_poly([(46, 76), (52, 40), (95, 28), (138, 40), (144, 76)], "#5a6a3a", "#2e3a1c",
                 outline="#141a0c", width=2)
    c.shade_poly([(44, 76), (146, 76), (134, 90), (56, 90)], "#242a18", "#101408",
                 outline="#0a0c06", width=1.5)
    c.rect(50, 68, 140, 76, fill="#c8a040")
    c.poly(star_points(95, 52, 11, 4.5), fill="#ffd84a", outline="#6a4a10", width=1)
    _eyes(c, 106, "#3a4a2a", brow=grey, tilt=-3)
    c.poly([(78, 128), (95, 124), (112, 128), (108, 134), (95, 131), (82, 134)], fill=grey)
    c.line([(86, 142), (104, 142)], "#7a4030", 2.5)


def warlord(c):
    armour, plate = "#5a2a7a", "#3a1450"
    _shoulders(c, armour, "#ff4ab0")
    c.shade_poly([(16, 190), (30, 160), (66, 150), (58, 180)], lighten(armour, 0.3), plate,
                 outline="#12041c", width=2)
    c.shade_poly([(174, 190), (160, 160), (124, 150), (132, 180)], lighten(armour, 0.2),
                 plate, outline="#12041c", width=2)
    # horns sweep up and out from the crest
    c.shade_poly([(62, 64), (30, 10), (44, 16), (78, 54)], "#e8dcc8", "#8a7a68",
                 outline="#2a1a10", width=2)
    c.shade_poly([(128, 64), (160, 10), (146, 16), (112, 54)], "#e8dcc8", "#8a7a68",
                 outline="#2a1a10", width=2)
    # a helmet face: armoured brow, cheek plates, glowing slit
    c.shade_poly([(52, 70), (70, 42), (95, 34), (120, 42), (138, 70), (142, 120), (118, 158),
                  (95, 164), (72, 158), (48, 120)], lighten(armour, 0.25), darken(armour, 0.4),
                 outline="#12041c", width=2.5)
    c.poly([(95, 34), (104, 70), (95, 80), (86, 70)], fill=rgba(lighten(armour, 0.45), 220))
    c.glow(95, 104, 50, "#ff2a6a", 0.9)
    c.poly([(60, 96), (130, 96), (122, 110), (68, 110)], fill="#1a0414")
    c.poly([(66, 100), (90, 102), (86, 107), (70, 106)], fill="#ff4a4a")
    c.poly([(124, 100), (100, 102), (104, 107), (120, 106)], fill="#ff4a4a")
    for k in range(4):   # grille over the mouth
        x = 80 + k * 10
        c.line([(x, 128), (x + 2, 148)], "#1a0414", 3)


DRAW = {"npc": navigator, "player": pilot, "commander": commander, "badman": warlord}


def portrait(style):
    c = Canvas(W, H)
    _card(c, style)
    DRAW[style](c)
    c.blur_glow(2, rgba("#000000", 150))
    return c.result()

"""Bullet emitters: one particle file per firing pattern, named bullet/<pattern>.

A pattern fixes the rate, the life, the spread and the look of the bullets; the skill
tables add speed, angle, size and offset per bullet stream. Player fire is cool (blue,
jade, gold-white, cyan) and drawn additively; enemy fire is warm (pink, red, magenta,
orange) with a white core and a dark rim, drawn normally so it reads on any backdrop.
"""

# name: texture, rate (bullets/s), life (s), extra emitter keys
PATTERNS = {
    # player main weapons
    "p_pulse": ("pb_pulse", 10, 1.2, {}),
    "p_pulse_big": ("pb_pulse_big", 12, 1.1, {}),
    "p_leaf": ("pb_leaf", 9, 1.1, {}),
    "p_beam": ("pb_beam", 40, 0.9, {}),
    "p_bolt": ("pb_bolt", 6, 1.2, {}),
    "p_bolt_fast": ("pb_bolt", 9, 1.2, {}),
    # player auxiliary weapons
    "p_missile": ("pb_missile", 3, 1.6, {}),
    "p_orb": ("pb_orb", 4, 1.4, {}),
    "p_side": ("pb_leaf", 4, 1.2, {}),
    "p_spark": ("pb_spark", 8, 1.0, {"angleVariance": 10.0}),
    # player super mode and the bomb
    "p_super": ("pb_super", 14, 1.1, {}),
    "p_bomb": ("pb_bomb", 12, 1.6, {"angleVariance": 4.0, "sourcePositionVariancex": 18.0}),
    # enemies: endless, slow rates
    "e_slow": ("eb_orb_pink", 0.6, 6.0, {}),
    "e_mid": ("eb_orb_pink", 0.9, 6.0, {}),
    "e_aim": ("eb_orb_red", 0.7, 6.0, {}),
    "e_rice": ("eb_rice", 1.1, 6.0, {}),
    "e_needle": ("eb_needle", 2.0, 4.5, {}),
    "e_spray": ("eb_orb_pink", 4.0, 6.0, {"angleVariance": 28.0}),
    "e_big": ("eb_big", 0.45, 7.0, {}),
    # bosses: finite bursts, so a boss cycles through its skill set
    "b_fan": ("eb_orb_pink", 1.6, 6.0, {"duration": 2.6}),
    "b_fan_red": ("eb_orb_red", 1.6, 6.0, {"duration": 2.6}),
    "b_stream": ("eb_rice", 7.0, 5.0, {"duration": 1.6}),
    "b_ring": ("eb_orb_magenta", 1.0, 7.0, {"duration": 3.2}),
    "b_big": ("eb_big", 0.8, 7.0, {"duration": 3.0}),
    "b_needle": ("eb_needle", 5.0, 4.5, {"duration": 2.0}),
    "b_spray": ("eb_orb_red", 9.0, 6.0, {"duration": 2.4, "angleVariance": 40.0}),
    "b_rain": ("eb_needle", 2.2, 5.0, {"duration": 4.0, "sourcePositionVariancex": 40.0}),
    "b_beam": ("eb_big_red", 14.0, 2.2, {"duration": 2.0}),
    "b_spiral": ("eb_orb_magenta", 7.0, 5.5, {
        "duration": 4.0, "emitterType": 1, "maxRadius": 0.0, "minRadius": 820.0,
        "rotatePerSecond": 38.0}),
    "b_spiral_rev": ("eb_orb_pink", 7.0, 5.5, {
        "duration": 4.0, "emitterType": 1, "maxRadius": 0.0, "minRadius": 820.0,
        "rotatePerSecond": -38.0}),
}

HIT = {"pb_pulse": "hit_blue", "pb_pulse_big": "hit_blue", "pb_leaf": "hit_green",
       "pb_beam": "hit_gold", "pb_bolt": "hit_cyan", "pb_missile": "hit_blue",
       "pb_orb": "hit_gold", "pb_spark": "hit_cyan", "pb_super": "hit_gold",
       "pb_bomb": "hit_gold"}


def texture(pattern):
    return PATTERNS[pattern][0]


def is_player(pattern):
    return pattern.startswith("p_")

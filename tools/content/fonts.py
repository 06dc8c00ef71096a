"""Bitmap fonts of the HUD score and the coin counts."""

import os

from lib.bmfont import make_font


def write_all(root):
    make_font(os.path.join(root, "game", "score_number.fnt"), "0123456789x/+-:%", 28,
              "#ffffff", "#9fe0ff", outline="#0b2c66", outline_w=3)
    make_font(os.path.join(root, "shop", "Gold_number.fnt"), "0123456789x+-,", 30,
              "#fff6c0", "#ffb300", outline="#5a2a00", outline_w=3)

"""Packs each screen's small pictures into atlases under assets/atlas/.

A pass over whatever pictures the other steps made: every picture keeps its own file (the
checks, the contact sheet and particle files read them), and the game, told about the
atlases, draws the same names from a sheet so that neighbouring quads share a texture.

Each atlas is a sheet (.png) and a frame list (.plist, format 0) whose frame names
are the pictures' paths under assets/, e.g. "game/coin_01_0.png". Frames are not trimmed
(a picture cut from a sheet keeps its whole size; the armatures' own sheets packed here
hold only the drawn parts of their frames already) nor turned; each is surrounded by EXTRUDE copies of its edge pixels, so linear filtering at
a frame's border samples the frame's own colours, as it does on a picture of its own.
"""

import glob
import os

import numpy as np
from PIL import Image

from lib.draw import save_png
from lib.plist import write_atlas

EXTRUDE = 2        # edge pixels repeated around each frame
JPEG_QUALITY = 92  # opaque sheets (backgrounds) stay JPEG, as their pictures are


class Atlas:
    """name: the sheet's stem under atlas/; patterns: globs under assets/; side: the
    longest side a sheet may have; largest: pictures with a longer side stay on their own;
    jpeg: the pictures are opaque photographs, kept as a JPEG sheet; white: the first page
    holds a white texel (see WHITE)."""

    def __init__(self, name, patterns, side=2048, largest=512, jpeg=False, white=False):
        self.name, self.patterns = name, patterns
        self.side, self.largest, self.jpeg, self.white = side, largest, jpeg, white


# A texel of opaque white (with its EXTRUDE ring, a block of white), named in the frame
# list's metadata as "whiteTexel" = "{x,y}": the game draws its colour layers (a dialog's
# dimming, a highlight) from it, so that they join the batch of the sheet's pictures
# around them instead of costing a draw call of their own. It is packed last, in a gap
# the pictures leave, and moves none of them. Sheets that screens with dialogs draw have
# one.
WHITE = "(white texel)"


# A picture goes to the first atlas that names it. Pictures drawn together in one screen
# share an atlas. A battle draws its units, bullets, effects, pickups, HUD, the plane's
# shield, the boss's wreck, stage 2's turning planet and the dialogs over it (pause,
# revive, loading) from the "battle" sheet, and its boss from a small sheet of its gate's
# own, read only when the boss first shows (a gate's boss is the boss of its number): a
# picture drawn among the battle's layers from a sheet of its own would cost draw calls.
# The result screen, shown once the battle is over, has a sheet of its own (with the gold
# digits, which the shop and the daily rewards draw too): the room it leaves on the
# battle sheet is what lets the wreck and the shield join it within 2048. The
# pictures that armature bosses and enemies name as their models (test/boss_N.png,
# test/m_*.png) stay out: a battle draws their armatures. Every sheet keeps to 2048, the
# size every GL ES 2 device takes. Each stage's four scrolling tiles come from two sheets
# of its own.
ATLASES = [
    Atlas("gate_%d" % gate, ["test/spine/boss_%d0.png" % gate], largest=1024)
    for gate in range(1, 7)
] + [
    Atlas("battle", ["game/*.png", "test/fx_*.png", "test/hero_*.png", "test/bullet/*.png",
                     "test/enemy/*.png", "test/spine/*.png", "bg/p_*.png", "bg/ball.png",
                     "light_point.png", "pause/*.png", "spine/jiazai*.png", "spine/dun0.png",
                     "spine/boss_si2*.png", "spine/jingdutiao_star.png"],
          largest=1024, white=True),
    Atlas("result", ["result/*.png", "spine/jiesuan*.png", "shop/Gold_number.png"],
          largest=1024),
    Atlas("main", ["main/*.png", "bottom/*.png", "icon/*.png", "activite/*.png",
                   "loginAward/*.png"], white=True),
    Atlas("select", ["selectGate/*.png", "selectPlane/*.png"], white=True),
    Atlas("shop", ["shop/*.png"], white=True),
] + [a for stage in range(1, 7) for a in (
    Atlas("bg_%d" % stage, ["bg/bg_%d_[01].jpg" % stage], largest=1024, jpeg=True),
    Atlas("bg_front_%d" % stage, ["bg/bg_front_%d_[01].png" % stage], largest=1024))]
# Pictures that must stay out of every atlas: the blank placeholder of armature units is
# recognised as "draws nothing" by its own pixels, and a sheet would never be blank.
EXCLUDED = {"001.png"}


def pictures_of(root, atlas, taken):
    names = []
    for pattern in atlas.patterns:
        for path in sorted(glob.glob(os.path.join(root, pattern))):
            name = os.path.relpath(path, root).replace(os.sep, "/")
            if name in taken or name in EXCLUDED or name.startswith("atlas/"):
                continue
            with Image.open(path) as im:
                w, h = im.size
            if max(w, h) > atlas.largest:
                continue
            taken.add(name)
            names.append((name, w, h))
    return names


def skyline_pack(items, width, max_height):
    """items: (name, w, h). -> (placements {name: (x, y)}, height used, leftovers).

    Tallest first, each picture goes where its top ends lowest on the skyline (the top
    edge of what is placed so far, as (x, y, w) segments), leftmost on ties."""
    order = sorted(items, key=lambda it: (-it[2], -it[1], it[0]))
    sky = [(0, 0, width)]
    placed, rest = {}, []
    for name, w, h in order:
        cw, ch = w + 2 * EXTRUDE, h + 2 * EXTRUDE
        best = None
        for i, (x, _, _) in enumerate(sky):
            if x + cw > width:
                break
            top, j, reach = 0, i, x
            while reach < x + cw:
                top = max(top, sky[j][1])
                reach += sky[j][2]
                j += 1
            if top + ch <= max_height and (best is None or top + ch < best[1] + ch):
                best = (x, top)
        if best is None:
            rest.append((name, w, h))
            continue
        x, top = best
        placed[name] = (x + EXTRUDE, top + EXTRUDE)
        # the new segment replaces what it covers; a segment it covers in part keeps the rest
        kept = []
        for sx, sy, sw in sky:
            if sx + sw <= x or sx >= x + cw:
                kept.append((sx, sy, sw))
                continue
            if sx < x:
                kept.append((sx, sy, x - sx))
            if sx + sw > x + cw:
                kept.append((x + cw, sy, sx + sw - x - cw))
        kept.append((x, top + ch, cw))
        kept.sort()
        sky = []
        for seg in kept:  # neighbours at one height make one segment
            if sky and sky[-1][1] == seg[1]:
                sky[-1] = (sky[-1][0], seg[1], sky[-1][2] + seg[2])
            else:
                sky.append(seg)
    return placed, max((y for _, y, _ in sky), default=0), rest


def sheet_width(items, side):
    area = sum((w + 2 * EXTRUDE) * (h + 2 * EXTRUDE) for _, w, h in items)
    width = 256
    while width < side and width * width < area * 1.25:
        width *= 2
    return width


def build_sheet(root, items, placed, width, height):
    sheet = np.zeros((height, width, 4), dtype=np.uint8)
    sizes = {name: (w, h) for name, w, h in items}
    frames = {}
    for name, (x, y) in placed.items():
        w, h = sizes[name]
        if name == WHITE:
            sheet[y - EXTRUDE:y + h + EXTRUDE, x - EXTRUDE:x + w + EXTRUDE] = 255
            frames[name] = (x, y, w, h)
            continue
        with Image.open(os.path.join(root, name)) as im:
            px = np.asarray(im.convert("RGBA"))
        e = EXTRUDE
        sheet[y - e:y + h + e, x - e:x + w + e] = np.pad(px, ((e, e), (e, e), (0, 0)),
                                                         mode="edge")
        frames[name] = (x, y, w, h)
    used = max(x + w + EXTRUDE for x, _, w, _ in frames.values())
    return Image.fromarray(sheet[:, :(used + 7) // 8 * 8], "RGBA"), frames


def write_all(root):
    out_dir = os.path.join(root, "atlas")
    os.makedirs(out_dir, exist_ok=True)
    taken = set()
    written = set()
    for atlas in ATLASES:
        items = pictures_of(root, atlas, taken)
        if atlas.white and items:
            items.append((WHITE, 1, 1))
        page = 0
        while items:
            width = sheet_width(items, atlas.side)
            placed, used, rest = skyline_pack(items, width, atlas.side)
            rest = [it for it in rest if it[0] != WHITE]  # the first page's, or none
            if not placed:
                raise SystemExit("atlases: %s does not fit a %d sheet" % (rest[0][0], atlas.side))
            height = (used + 7) // 8 * 8
            stem = atlas.name if page == 0 else "%s_%d" % (atlas.name, page)
            image, frames = build_sheet(root, items, placed, width, height)
            sheet = stem + (".jpg" if atlas.jpeg else ".png")
            if atlas.jpeg:
                image.convert("RGB").save(os.path.join(out_dir, sheet), quality=JPEG_QUALITY,
                                          subsampling=0, optimize=True, progressive=False)
            else:
                save_png(image, os.path.join(out_dir, sheet))
            white = frames.pop(WHITE, None)
            write_atlas(os.path.join(out_dir, stem + ".plist"), sheet, image.size, frames,
                        white_texel=white[:2] if white else None)
            written.update({sheet, stem + ".plist"})
            items = rest
            page += 1
    for name in sorted(os.listdir(out_dir)):
        if name not in written:
            os.remove(os.path.join(out_dir, name))
    with open(os.path.join(out_dir, "atlases.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join("atlas/%s\n" % n for n in sorted(written) if n.endswith(".plist")))

"""A shelf packer that places the drawn part of each picture on one sheet."""

import numpy as np
from PIL import Image

MARGIN = 1  # transparent texels kept around a trimmed picture's drawn part


def drawn_box(img):
    """-> (x, y, w, h) of the part of img that draws something, with MARGIN transparent
    texels around it where the picture has them. Linear filtering then reaches the same
    transparent texels outside the drawn part as it did on the whole picture, so the
    trimmed quad shows exactly the pixels the whole one showed. A blank picture keeps
    its whole size."""
    px = np.asarray(img.convert("RGBA"))
    drawn = px.any(axis=2)
    rows, cols = np.flatnonzero(drawn.any(axis=1)), np.flatnonzero(drawn.any(axis=0))
    if not len(rows):
        return 0, 0, img.size[0], img.size[1]
    x0, y0 = max(cols[0] - MARGIN, 0), max(rows[0] - MARGIN, 0)
    x1 = min(cols[-1] + 1 + MARGIN, img.size[0])
    y1 = min(rows[-1] + 1 + MARGIN, img.size[1])
    return int(x0), int(y0), int(x1 - x0), int(y1 - y0)


def pack(images, pad=2, max_w=1024):
    """images: {name: PIL image}. Returns (sheet, {name: (x, y, w, h, offset_x, offset_y,
    width, height)}): each frame's rectangle on the sheet holds the picture's drawn part,
    offset (y up) from the whole picture's centre, and the whole picture's size. The
    sheet is as large as the frames need, rounded up to multiples of 4."""
    boxes = {n: drawn_box(im) for n, im in images.items()}
    order = sorted(images, key=lambda n: (-boxes[n][3], n))
    width = min(max_w, max(max(b[2] for b in boxes.values()) + 2 * pad, 64))
    # grow width until the sheet is not much taller than wide
    total = sum((b[2] + pad) * (b[3] + pad) for b in boxes.values())
    while width < max_w and width * width < total:
        width *= 2
    x = y = pad
    shelf = used_w = 0
    placed = {}
    for n in order:
        w, h = boxes[n][2:]
        if x + w + pad > width:
            x = pad
            y += shelf + pad
            shelf = 0
        placed[n] = (x, y)
        x += w + pad
        used_w = max(used_w, x)
        shelf = max(shelf, h)
    size = ((used_w + 3) // 4 * 4, (y + shelf + pad + 3) // 4 * 4)
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    rects = {}
    for n, (x, y) in placed.items():
        bx, by, w, h = boxes[n]
        big_w, big_h = images[n].size
        sheet.paste(images[n].crop((bx, by, bx + w, by + h)), (x, y))
        rects[n] = (x, y, w, h, bx + w / 2 - big_w / 2, big_h / 2 - by - h / 2, big_w, big_h)
    return sheet, rects

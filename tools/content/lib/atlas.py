"""A simple shelf packer that places pictures on one sheet."""

from PIL import Image


def pack(images, pad=2, max_w=1024):
    """images: {name: PIL image}. Returns (sheet, {name: (x, y, w, h)})."""
    order = sorted(images, key=lambda n: (-images[n].size[1], n))
    width = min(max_w, max(max(im.size[0] for im in images.values()) + 2 * pad, 64))
    # grow width until the sheet is not much taller than wide
    total = sum((im.size[0] + pad) * (im.size[1] + pad) for im in images.values())
    while width < max_w and width * width < total:
        width *= 2
    x = y = pad
    shelf = 0
    rects = {}
    for n in order:
        w, h = images[n].size
        if x + w + pad > width:
            x = pad
            y += shelf + pad
            shelf = 0
        rects[n] = (x, y, w, h)
        x += w + pad
        shelf = max(shelf, h)
    height = y + shelf + pad
    h2 = 16
    while h2 < height:
        h2 *= 2
    w2 = 16
    while w2 < width:
        w2 *= 2
    sheet = Image.new("RGBA", (w2, h2), (0, 0, 0, 0))
    for n, (x, y, w, h) in rects.items():
        sheet.paste(images[n], (x, y))
    return sheet, rects

"""Vector drawing helpers on top of Pillow.

Everything is drawn at SS times the final size and scaled down at the end, which gives
smooth edges. Coordinates are in final pixels, y down, origin top-left.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_SANS = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_SANS_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_SERIF = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
FONT_SC_INDEX = 2  # the Simplified Chinese face inside the collections


def rgba(c, a=None):
    """'#rrggbb', '#rrggbbaa' or a tuple -> (r, g, b, a)."""
    if isinstance(c, str):
        c = c.lstrip("#")
        v = tuple(int(c[i:i + 2], 16) for i in range(0, len(c), 2))
        if len(v) == 3:
            v = v + (255,)
    else:
        v = tuple(c) if len(c) == 4 else tuple(c) + (255,)
    if a is not None:
        v = v[:3] + (int(a),)
    return v


def mix(c1, c2, t):
    a, b = rgba(c1), rgba(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def font(size, face=FONT_SANS):
    return ImageFont.truetype(face, int(size), index=FONT_SC_INDEX)


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = int(w), int(h)
        self.img = Image.new("RGBA", (self.w * SS, self.h * SS), rgba(bg))

    # -- geometry -----------------------------------------------------------------
    @staticmethod
    def _pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def paste(self, layer):
        self.img = Image.alpha_composite(self.img, layer)

    def poly(self, points, fill=None, outline=None, width=1.0):
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        pts = self._pts(points)
        if fill is not None:
            d.polygon(pts, fill=rgba(fill))
        if outline is not None:
            d.line(pts + [pts[0]], fill=rgba(outline), width=max(1, int(width * SS)),
                   joint="curve")
        self.paste(lay)

    def ellipse(self, cx, cy, rx, ry=None, fill=None, outline=None, width=1.0):
        ry = rx if ry is None else ry
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        d.ellipse(box, fill=rgba(fill) if fill is not None else None,
                  outline=rgba(outline) if outline is not None else None,
                  width=max(1, int(width * SS)) if outline is not None else 0)
        self.paste(lay)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0):
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        box = [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]
        d.rounded_rectangle(box, radius=radius * SS,
                            fill=rgba(fill) if fill is not None else None,
                            outline=rgba(outline) if outline is not None else None,
                            width=max(1, int(width * SS)) if outline is not None else 0)
        self.paste(lay)

    def line(self, points, color, width=1.0):
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        d.line(self._pts(points), fill=rgba(color), width=max(1, int(width * SS)),
               joint="curve")
        self.paste(lay)

    def arc(self, cx, cy, r, start, end, color, width=1.0):
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        d.arc([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], start, end,
              fill=rgba(color), width=max(1, int(width * SS)))
        self.paste(lay)

    # -- effects ------------------------------------------------------------------
    def glow(self, cx, cy, r, color, strength=1.0):
        """A soft radial glow (additive-looking blob)."""
        lay = self.layer()
        px = lay.load()
        c = rgba(color)
        R = r * SS
        x0, x1 = max(0, int((cx - r) * SS)), min(lay.size[0], int((cx + r) * SS) + 1)
        y0, y1 = max(0, int((cy - r) * SS)), min(lay.size[1], int((cy + r) * SS) + 1)
        # draw at low resolution then scale: much faster than per-pixel at SS
        small = Image.new("RGBA", (max(1, (x1 - x0) // SS), max(1, (y1 - y0) // SS)))
        sp = small.load()
        sw, sh = small.size
        for j in range(sh):
            for i in range(sw):
                dx = (x0 + (i + 0.5) * SS) - cx * SS
                dy = (y0 + (j + 0.5) * SS) - cy * SS
                t = math.sqrt(dx * dx + dy * dy) / R
                if t < 1:
                    a = (1 - t) ** 2 * strength
                    sp[i, j] = (c[0], c[1], c[2], int(min(1, a) * c[3]))
        del px
        lay.paste(small.resize((x1 - x0, y1 - y0), Image.BILINEAR), (x0, y0))
        self.paste(lay)

    def shade_poly(self, points, top, bottom, outline=None, width=1.0, horizontal=False):
        """Polygon filled with a linear gradient (top->bottom or left->right)."""
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).polygon(self._pts(points), fill=255)
        grad = gradient(self.img.size, top, bottom, horizontal)
        lay = self.layer()
        lay.paste(grad, (0, 0), mask)
        self.paste(lay)
        if outline is not None:
            self.poly(points, outline=outline, width=width)

    def shade_rect(self, x0, y0, x1, y1, top, bottom, radius=0, outline=None, width=1.0,
                   horizontal=False):
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(
            [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], radius=radius * SS, fill=255)
        grad = gradient(self.img.size, top, bottom, horizontal)
        lay = self.layer()
        lay.paste(grad, (0, 0), mask)
        self.paste(lay)
        if outline is not None:
            self.rect(x0, y0, x1, y1, outline=outline, width=width, radius=radius)

    def text(self, x, y, s, size, color, anchor="mm", face=FONT_SANS, stroke=0,
             stroke_color="#000000", shadow=None, spacing=0):
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        f = font(size * SS, face)
        if shadow:
            d.text(((x + shadow[0]) * SS, (y + shadow[1]) * SS), s, font=f,
                   fill=rgba(shadow[2]), anchor=anchor, stroke_width=int(stroke * SS),
                   stroke_fill=rgba(shadow[2]))
        d.text((x * SS, y * SS), s, font=f, fill=rgba(color), anchor=anchor,
               stroke_width=int(stroke * SS), stroke_fill=rgba(stroke_color))
        self.paste(lay)

    def gradient_text(self, x, y, s, size, top, bottom, anchor="mm", face=FONT_SANS,
                      stroke=0, stroke_color="#000000"):
        f = font(size * SS, face)
        if stroke:
            lay = self.layer()
            ImageDraw.Draw(lay).text((x * SS, y * SS), s, font=f, fill=rgba(stroke_color),
                                     anchor=anchor, stroke_width=int(stroke * SS),
                                     stroke_fill=rgba(stroke_color))
            self.paste(lay)
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).text((x * SS, y * SS), s, font=f, fill=255, anchor=anchor)
        bb = mask.getbbox() or (0, 0, 1, 1)
        grad = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        g = gradient((self.img.size[0], bb[3] - bb[1] + 1), top, bottom)
        grad.paste(g, (0, bb[1]))
        lay = self.layer()
        lay.paste(grad, (0, 0), mask)
        self.paste(lay)

    def blur_glow(self, radius, color=None, strength=1.0):
        """Adds a blurred halo of the current picture behind it."""
        a = self.img.split()[3]
        halo = a.filter(ImageFilter.GaussianBlur(radius * SS))
        if strength != 1.0:
            halo = halo.point(lambda v: min(255, int(v * strength)))
        if color is None:
            base = self.img.filter(ImageFilter.GaussianBlur(radius * SS))
            base.putalpha(halo)
        else:
            base = Image.new("RGBA", self.img.size, rgba(color))
            base.putalpha(ImageChops.multiply(halo, Image.new("L", halo.size,
                                                              rgba(color)[3])))
        self.img = Image.alpha_composite(base, self.img)

    def apply_alpha(self, factor):
        r, g, b, a = self.img.split()
        a = a.point(lambda v: int(v * factor))
        self.img = Image.merge("RGBA", (r, g, b, a))

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def gradient(size, top, bottom, horizontal=False):
    w, h = size
    n = w if horizontal else h
    a, b = rgba(top), rgba(bottom)
    strip = Image.new("RGBA", (n, 1) if horizontal else (1, n))
    px = strip.load()
    for i in range(n):
        t = i / max(1, n - 1)
        c = tuple(int(a[k] + (b[k] - a[k]) * t) for k in range(4))
        if horizontal:
            px[i, 0] = c
        else:
            px[0, i] = c
    return strip.resize((w, h), Image.NEAREST)


def mirror_x(half, cx):
    """Half outline (from the top centre down the right side) -> symmetric polygon."""
    right = list(half)
    left = [(2 * cx - x, y) for x, y in reversed(half)]
    return right + left


def rotate_pts(points, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def save_png(img, path, quantize=False):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if quantize:
        q = img.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        q.save(path, optimize=True)
    else:
        img.save(path, optimize=True)


def save_jpg(img, path, quality=82):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, quality=quality, optimize=True, progressive=False)

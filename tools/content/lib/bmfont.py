"""Bitmap fonts (.fnt text variant) rendered from a Noto face with a gradient and outline."""

import os

from PIL import Image, ImageDraw, ImageFilter

from . import draw


def make_font(fnt_path, chars, size, top, bottom, outline="#000000", outline_w=2,
              face=draw.FONT_SANS, glow=None):
    folder = os.path.dirname(fnt_path)
    base = os.path.splitext(os.path.basename(fnt_path))[0]
    page_name = base + ".png"
    f = draw.font(size, face)
    pad = outline_w + 2
    cells = []
    asc, desc = f.getmetrics()
    line_h = asc + desc + 2 * pad
    for ch in chars:
        bb = f.getbbox(ch)
        w = max(1, bb[2] - bb[0]) + 2 * pad
        cell = Image.new("RGBA", (w, line_h), (0, 0, 0, 0))
        mask = Image.new("L", cell.size, 0)
        ImageDraw.Draw(mask).text((pad - bb[0], pad), ch, font=f, fill=255)
        grad = draw.gradient(cell.size, top, bottom)
        if outline_w:
            om = Image.new("L", cell.size, 0)
            ImageDraw.Draw(om).text((pad - bb[0], pad), ch, font=f, fill=255,
                                    stroke_width=outline_w, stroke_fill=255)
            ol = Image.new("RGBA", cell.size, draw.rgba(outline))
            ol.putalpha(om)
            if glow:
                g = om.filter(ImageFilter.GaussianBlur(2))
                gl = Image.new("RGBA", cell.size, draw.rgba(glow))
                gl.putalpha(g)
                cell = Image.alpha_composite(cell, gl)
            cell = Image.alpha_composite(cell, ol)
        body = Image.new("RGBA", cell.size, (0, 0, 0, 0))
        body.paste(grad, (0, 0), mask)
        cell = Image.alpha_composite(cell, body)
        adv = bb[2] - bb[0] + outline_w * 2 + 1
        cells.append((ch, cell, adv))
    # crop every cell to the rows any glyph uses, so the line box hugs the digits
    top = min(c[1].getbbox()[1] for c in cells if c[1].getbbox())
    bottom = max(c[1].getbbox()[3] for c in cells if c[1].getbbox())
    top, bottom = max(0, top - 1), min(line_h, bottom + 1)
    cells = [(ch, cell.crop((0, top, cell.size[0], bottom)), adv) for ch, cell, adv in cells]
    base_y = asc + pad - top
    line_h = bottom - top
    total_w = sum(c[1].size[0] + 2 for c in cells)
    page_w = 16
    while page_w < min(total_w, 512):
        page_w *= 2
    x = y = 1
    placed = []
    for ch, cell, adv in cells:
        if x + cell.size[0] + 1 > page_w:
            x = 1
            y += line_h + 2
        placed.append((ch, x, y, cell, adv))
        x += cell.size[0] + 2
    page_h = 16
    while page_h < y + line_h + 1:
        page_h *= 2
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    lines = ['info face="Noto Sans CJK SC" size=%d bold=1 italic=0 charset="" unicode=1 '
             'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%d'
             % (size, outline_w),
             'common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 '
             'redChnl=0 greenChnl=0 blueChnl=0' % (line_h, base_y, page_w, page_h),
             'page id=0 file="%s"' % page_name,
             'chars count=%d' % (len(placed) + 1)]
    space_adv = max(4, size // 3)
    lines.append('char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d '
                 'page=0 chnl=15' % space_adv)
    for ch, x, y, cell, adv in placed:
        page.paste(cell, (x, y))
        lines.append('char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=0 '
                     'xadvance=%d page=0 chnl=15'
                     % (ord(ch), x, y, cell.size[0], cell.size[1], -(pad - outline_w), adv))
    os.makedirs(folder, exist_ok=True)
    page.save(os.path.join(folder, page_name), optimize=True)
    with open(fnt_path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")

"""Writers for XML property lists: particle emitters and format-0 atlases."""

import os
from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n')

INT_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination",
            "positionType", "rotationIsDir"}

# Every key the emitter format knows except emissionRate and yCoordFlipped, with the
# values an emitter gets when a recipe does not say otherwise.
PARTICLE_DEFAULTS = {
    "configName": "", "maxParticles": 10, "duration": -1.0, "emitterType": 0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 100.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0,
    "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0,
    "finishColorAlpha": 1.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "textureFileName": "", "textureImageData": "",
    "rotationIsDir": 0, "positionType": 0,
}


def _fmt_real(v):
    s = ("%.4f" % float(v)).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _value(key, v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return pad + ("<true/>" if v else "<false/>") + "\n"
    if isinstance(v, str):
        return pad + "<string>%s</string>\n" % escape(v)
    if isinstance(v, dict):
        out = pad + "<dict>\n"
        for k in sorted(v):
            out += pad + "\t<key>%s</key>\n" % escape(k) + _value(k, v[k], indent + 1)
        return out + pad + "</dict>\n"
    if key in INT_KEYS or isinstance(v, int):
        return pad + "<integer>%d</integer>\n" % int(v)
    return pad + "<real>%s</real>\n" % _fmt_real(v)


def write_plist(path, d):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = "<dict>\n"
    for k in sorted(d):
        body += "\t<key>%s</key>\n" % escape(k) + _value(k, d[k], 1)
    body += "</dict>\n"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER + body + "</plist>\n")


def color_keys(prefix, c):
    r, g, b, a = c
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def particle(path, texture, **kw):
    """Writes an emitter. Colours may be given as start=(r,g,b,a) / finish=... in 0-1."""
    d = dict(PARTICLE_DEFAULTS)
    if "start" in kw:
        d.update(color_keys("startColor", kw.pop("start")))
    if "finish" in kw:
        d.update(color_keys("finishColor", kw.pop("finish")))
    if "start_var" in kw:
        d.update(color_keys("startColorVariance", kw.pop("start_var")))
    if "finish_var" in kw:
        d.update(color_keys("finishColorVariance", kw.pop("finish_var")))
    if kw.pop("additive", False):
        d["blendFuncSource"], d["blendFuncDestination"] = 770, 1
    for k, v in kw.items():
        if k not in d:
            raise KeyError("unknown particle key %s in %s" % (k, path))
        d[k] = v
    d["textureFileName"] = texture
    d["configName"] = os.path.splitext(os.path.basename(path))[0]
    for k in d:
        if k not in INT_KEYS and not isinstance(d[k], str):
            d[k] = float(d[k])
    if d["maxParticles"] > 0 and d["particleLifespan"] <= 0:
        raise ValueError("%s: an emitter that emits needs a lifespan" % path)
    write_plist(path, d)
    return d


def write_atlas(path, png_name, size, frames, white_texel=None):
    """frames: {name: (x, y, w, h)} for a whole picture on the sheet, or (x, y, w, h,
    offset_x, offset_y, width, height) for a trimmed one (format 0, unrotated);
    white_texel: (x, y) of an opaque white texel in the middle of a white block, or None."""
    fd = {}
    for name, f in frames.items():
        x, y, w, h = f[:4]
        ox, oy, ow, oh = f[4:] if len(f) > 4 else (0.0, 0.0, w, h)
        fd[name] = {"x": int(x), "y": int(y), "width": int(w), "height": int(h),
                    "offsetX": float(ox), "offsetY": float(oy),
                    "originalWidth": int(ow), "originalHeight": int(oh)}
    d = {"frames": fd,
         "metadata": {"format": 0, "textureFileName": png_name,
                      "size": "{%d,%d}" % size},
         "texture": {"width": int(size[0]), "height": int(size[1])}}
    if white_texel:
        d["metadata"]["whiteTexel"] = "{%d,%d}" % tuple(white_texel)
    write_plist(path, d)

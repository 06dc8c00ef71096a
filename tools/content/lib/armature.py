"""Writer for skeletal armature exports (.ExportJson with a format-0 atlas).

Authoring units: x, y in design units (y up), rotations in degrees clockwise, scales as
factors, colours 0-255. The writer converts rotations to the kX = θ, kY = -θ radian pair.

Every movement holds a timeline for every bone that shows a display in its setup pose: the
engine hides a bone the playing movement does not animate, so bones a movement leaves alone
are written as one still keyframe at frame 0.
"""

import json
import math
import os

from . import atlas, plist


class Movement:
    def __init__(self, arm, name, loop, to, sc, ease):
        self.arm, self.name, self.loop, self.to, self.sc, self.ease = arm, name, loop, to, sc, ease
        self.tracks = {}

    def key(self, bone, fi, x=0.0, y=0.0, rot=0.0, sx=1.0, sy=1.0, alpha=255,
            color=(255, 255, 255), dI=None, tween=True, ease=0, evt=None, z=0,
            additive=False):
        if bone not in self.arm.bones:
            raise KeyError("%s/%s: unknown bone %s" % (self.arm.name, self.name, bone))
        fr = {"fi": int(fi), "x": round(x, 3), "y": round(y, 3), "z": int(z),
              "cX": round(sx, 4), "cY": round(sy, 4),
              "kX": round(math.radians(rot), 5), "kY": round(-math.radians(rot), 5),
              "twE": int(ease), "tweenFrame": bool(tween),
              "dI": self.arm.bones[bone]["dI"] if dI is None else int(dI)}
        if alpha != 255 or tuple(color) != (255, 255, 255):
            fr["color"] = {"a": int(alpha), "r": int(color[0]), "g": int(color[1]),
                           "b": int(color[2])}
        if evt:
            fr["evt"] = evt
        if additive:
            fr["bd_src"], fr["bd_dst"] = 770, 1
        self.tracks.setdefault(bone, []).append(fr)
        return self

    def keys(self, bone, frames):
        """frames: list of (fi, dict of key arguments)."""
        for fi, kw in frames:
            self.key(bone, fi, **kw)
        return self

    def close_loop(self, fi):
        """Repeats every track's first keyframe at fi, so the loop ends on its start pose."""
        for bone, frs in self.tracks.items():
            first = dict(frs[0])
            first["fi"] = int(fi)
            first.pop("evt", None)
            frs.append(first)
        return self

    def to_json(self):
        last = 0
        bones = []
        for bone in self.arm.order:
            if bone not in self.tracks:
                if self.arm.bones[bone]["dI"] < 0:
                    continue
                # A bone without a timeline shows nothing while the movement plays, so one
                # that the movement means to show in its setup pose gets a still keyframe.
                self.key(bone, 0)
            byfi = {}
            for f in self.tracks[bone]:
                byfi[f["fi"]] = f  # a later key at the same frame replaces the earlier
            frs = [byfi[k] for k in sorted(byfi)]
            last = max(last, frs[-1]["fi"])
            bones.append({"name": bone, "dl": 0, "frame_data": frs})
        return {"name": self.name, "dr": last + 1, "lp": bool(self.loop), "to": int(self.to),
                "drTW": 0, "twE": int(self.ease), "sc": float(self.sc),
                "mov_bone_data": bones}


class Armature:
    def __init__(self, name):
        self.name = name
        self.images = {}
        self.pivots = {}
        self.bones = {}
        self.order = []
        self.movements = []
        self.emitters = {}  # display name -> (particle file, its texture), beside the armature

    def emitter(self, part, plist_file, texture):
        """A particle display: the emitter file (written beside the armature by the caller)
        runs while a bone shows it."""
        self.emitters[part] = (plist_file, texture)
        return part

    def image(self, part, img, pivot=(0.5, 0.5)):
        key = "%s_%s.png" % (self.name, part)
        self.images[key] = img
        self.pivots[key] = pivot
        return key

    def bone(self, name, parent="", x=0.0, y=0.0, z=0, rot=0.0, sx=1.0, sy=1.0,
             displays=(), dI=0):
        if parent and parent not in self.bones:
            raise KeyError("parent %s of %s is not defined yet" % (parent, name))
        disp = []
        for d in displays:
            if d in self.emitters:
                disp.append({"displayType": 2, "name": d, "plist": self.emitters[d][0],
                             "skin_data": [{"x": 0.0, "y": 0.0, "cX": 1.0, "cY": 1.0,
                                            "kX": 0.0, "kY": 0.0}]})
                continue
            key = "%s_%s.png" % (self.name, d)
            if key not in self.images:
                raise KeyError("%s: unknown image %s" % (self.name, d))
            disp.append({"displayType": 0, "name": key,
                         "skin_data": [{"x": 0.0, "y": 0.0, "cX": 1.0, "cY": 1.0,
                                        "kX": 0.0, "kY": 0.0}]})
        self.bones[name] = {"name": name, "parent": parent,
                            "dI": dI if disp else -1,
                            "x": round(x, 3), "y": round(y, 3), "z": int(z),
                            "cX": sx, "cY": sy,
                            "kX": round(math.radians(rot), 5),
                            "kY": round(-math.radians(rot), 5),
                            "arrow_x": 0.0, "arrow_y": 0.0, "effectbyskeleton": False,
                            "display_data": disp}
        self.order.append(name)
        return name

    def movement(self, name, loop=False, to=0, sc=1.0, ease=0):
        m = Movement(self, name, loop, to, sc, ease)
        self.movements.append(m)
        return m

    def write(self, folder):
        os.makedirs(folder, exist_ok=True)
        sheet, rects = atlas.pack(self.images)
        png = "%s0.png" % self.name
        pl = "%s0.plist" % self.name
        sheet.save(os.path.join(folder, png), optimize=True)
        plist.write_atlas(os.path.join(folder, pl), png, sheet.size, rects)
        tex = []
        for key, img in self.images.items():
            px, py = self.pivots[key]
            tex.append({"name": key[:-4], "width": img.size[0], "height": img.size[1],
                        "pX": px, "pY": py, "plistFile": ""})
        doc = {
            "content_scale": 1.0,
            "armature_data": [{"name": self.name, "strVersion": "1.6.0.0", "version": 1.6,
                               "bone_data": [self.bones[b] for b in self.order]}],
            "animation_data": [{"name": self.name,
                                "mov_data": [m.to_json() for m in self.movements]}],
            "texture_data": tex,
            "config_file_path": [pl] + [f for f, _ in self.emitters.values()],
            "config_png_path": [png] + [t for _, t in self.emitters.values()],
        }
        with open(os.path.join(folder, "%s.ExportJson" % self.name), "w",
                  encoding="utf-8", newline="\n") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)

"""Draws docs/contact_sheet.png: the main sprites side by side, armatures posed from their
own files, so the sheet shows what the game loads."""

import json
import math
import os
import re

import numpy as np
from PIL import Image, ImageDraw

from lib.draw import font

BG = (22, 28, 44, 255)


def _local(b):
    x, y = b.get("x", 0), b.get("y", 0)
    kx, ky = b.get("kX", 0), b.get("kY", 0)
    sx, sy = b.get("cX", 1), b.get("cY", 1)
    return np.array([[sx * math.cos(ky), sy * math.sin(kx), x],
                     [sx * math.sin(ky), sy * math.cos(kx), y], [0, 0, 1]])


def _frame0(mov, bone):
    for mb in mov["mov_bone_data"]:
        if mb["name"] == bone:
            frs = sorted(mb["frame_data"], key=lambda f: f["fi"])
            return frs[0]
    return None


def pose(path, movement=None, scale=1.0, size=None):
    """Renders an armature's setup pose, or frame 0 of a movement."""
    doc = json.load(open(path, encoding="utf-8"))
    folder = os.path.dirname(path)
    sheet = Image.open(os.path.join(folder, doc["config_png_path"][0])).convert("RGBA")
    text = open(os.path.join(folder, doc["config_file_path"][0]), encoding="utf-8").read()
    frames = {}
    for m in re.finditer(r"<key>([^<]+\.png)</key>\s*<dict>(.*?)</dict>", text, re.S):
        vals = dict(re.findall(r"<key>(\w+)</key>\s*<(?:integer|real)>([-\d.]+)<", m.group(2)))
        frames[m.group(1)] = tuple(float(vals[k]) for k in (
            "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"))
    piv = {t["name"] + ".png": (t.get("pX", 0.5), t.get("pY", 0.5)) for t in doc["texture_data"]}
    arm = doc["armature_data"][0]
    mov = None
    if movement:
        for a in doc["animation_data"]:
            for m in a["mov_data"]:
                if m["name"] == movement:
                    mov = m
    W, H = size or (300, 300)
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    world = {}
    draws = []
    for i, b in enumerate(arm["bone_data"]):
        lb = dict(b)
        di = b.get("dI", -1)
        z = b.get("z", 0)
        alpha = 255
        fr = _frame0(mov, b["name"]) if mov else None
        if mov and not fr:
            di = -1  # a bone the movement does not animate shows nothing while it plays
        if fr:
            lb["x"] = b["x"] + fr.get("x", 0)
            lb["y"] = b["y"] + fr.get("y", 0)
            lb["kX"] = b["kX"] + fr.get("kX", 0)
            lb["kY"] = b["kY"] + fr.get("kY", 0)
            lb["cX"] = b["cX"] + fr.get("cX", 1) - 1
            lb["cY"] = b["cY"] + fr.get("cY", 1) - 1
            di = fr.get("dI", di)
            z += fr.get("z", 0)
            alpha = fr.get("color", {}).get("a", 255)
        m = _local(lb)
        if b.get("parent"):
            m = world[b["parent"]] @ m
        world[b["name"]] = m
        if 0 <= di < len(b["display_data"]):
            draws.append((z, i, m, b["display_data"][di]["name"], alpha))
    for z, i, m, name, alpha in sorted(draws, key=lambda d: (d[0], d[1])):
        fx, fy, w, h, ox, oy, fw, fh = frames[name]
        # the whole picture back from its trimmed part (offset y up from its centre)
        img = Image.new("RGBA", (int(fw), int(fh)), (0, 0, 0, 0))
        img.paste(sheet.crop((int(fx), int(fy), int(fx + w), int(fy + h))),
                  (int(fw / 2 + ox - w / 2), int(fh / 2 - oy - h / 2)))
        if alpha < 255:
            img.putalpha(img.split()[3].point(lambda v: v * alpha // 255))
        px, py = piv.get(name, (0.5, 0.5))
        D = np.array([[1, 0, 0], [0, -1, fh], [0, 0, 1]])
        T = np.array([[1, 0, -px * fw], [0, 1, -py * fh], [0, 0, 1]])
        F = np.array([[scale, 0, W / 2], [0, -scale, H / 2], [0, 0, 1]])
        A = F @ m @ T @ D
        inv = np.linalg.inv(A)
        layer = img.transform((W, H), Image.AFFINE, tuple(inv[:2].flatten()), Image.BILINEAR)
        out = Image.alpha_composite(out, layer)
    return out


def write_all(root):
    docs = os.path.normpath(os.path.join(root, "..", "docs"))
    os.makedirs(docs, exist_ok=True)
    T = lambda p: Image.open(os.path.join(root, p)).convert("RGBA")
    S = lambda p, mv=None, sc=1.0, size=(220, 220): pose(os.path.join(root, p), mv, sc, size)
    rows = [
        ("战机 planes (normal, bank right, bank left, super)",
         [S("test/spine/hero_%d.ExportJson" % i, mv, 1.0, (130, 130)) for i in range(1, 5)
          for mv in ("hero_%d" % i, "hero_%d_30" % i, "hero_%d_150" % i, "super_loop")]),
        ("敌机 enemies (pictures with banking frames, armatures)",
         [T("test/enemy/%s.png" % n) for n in ("m_scout", "m_wasp", "m_raider", "m_lancer")] +
         [T("test/enemy/m_raider_30.png"), T("test/enemy/m_raider_150.png")] +
         [T("test/enemy/%s.png" % n) for n in ("m_pod", "m_bomber", "m_mine")] +
         [S("test/spine/%s.ExportJson" % n, "idle", 1.0, (200, 170))
          for n in ("m_drone", "m_crab", "m_gunship", "m_carrier")]),
        ("首领 bosses (first form, second form)",
         [S("test/spine/boss_%d.ExportJson" % g, mv, 0.8, (270, 240)) for g in range(1, 7)
          for mv in ("idle", "idle2")][:12]),
        ("爆炸 kills: small, big enemy, boss fire (0.05, 0.2, 0.45 s in: flash, shock ring, "
         "debris)",
         [kill_still(root, e, t, (200, 200), sc) for e, sc in (("destroy_01", 1.0),
                                                               ("destroy_03", 0.6),
                                                               ("destroy_05", 0.35))
          for t in (0.05, 0.2, 0.45)]),
        ("对话 speakers (navigator, pilot, enemy, commander)",
         [T("game/%s.png" % n) for n in ("npc", "player", "badman", "commander")]),
        ("子弹 bullets (player cool, enemy warm) and pickups",
         [T("test/bullet/%s" % n) for n in sorted(os.listdir(os.path.join(root, "test/bullet")))
          if n.endswith(".png")] +
         [T("game/%s" % n) for n in ("coin_01_0.png", "coin_02_0.png", "item_03_0.png",
                                     "item_up.png", "item_shield.png", "item_bomb.png")]),
    ]
    width = 1400
    pad = 10
    f = font(20)
    placed = []   # (image, x, y)
    heads = []    # (title, y)
    y = pad
    for title, imgs in rows:
        heads.append((title, y))
        y += 30
        x = pad
        rowh = 0
        for im in imgs:
            if x + im.size[0] > width - pad:
                x = pad
                y += rowh + pad
                rowh = 0
            placed.append((im, x, y))
            x += im.size[0] + pad
            rowh = max(rowh, im.size[1])
        y += rowh + 2 * pad
    out = Image.new("RGBA", (width, y), BG)
    for im, x, yy in placed:
        out.alpha_composite(im, (x, yy))
    d = ImageDraw.Draw(out)
    for title, yy in heads:
        d.text((pad, yy), title, font=f, fill=(200, 225, 255, 255))
    out.convert("RGB").save(os.path.join(docs, "contact_sheet.png"), optimize=True)
    write_mocks(root)


def _plist_values(path):
    text = open(path, encoding="utf-8").read()
    out = {}
    for k, kind, v in re.findall(r"<key>(\w+)</key>\s*<(real|integer|string)>([^<]*)<", text):
        out[k] = v if kind == "string" else float(v or 0)
    return out


def emitter_still(path, t, size=(260, 260), scale=1.0, seed=3):
    """A still of a gravity-mode emitter file t seconds after it starts, simulated the way
    the engine runs it (emission rate, duration, speed, gravity, radial acceleration, size,
    colour and spin over life) and drawn with its own texture and blending."""
    import random
    rnd = random.Random(seed)
    v = _plist_values(path)
    g = lambda k: v.get(k, 0.0)
    tex = Image.open(os.path.join(os.path.dirname(path), v["textureFileName"])).convert("RGBA")
    life, mx, duration = g("particleLifespan"), int(g("maxParticles")), g("duration")
    interval = life / mx if mx and life > 0 else 0
    dt = 1 / 60.0
    parts, clock, counter, elapsed, active = [], 0.0, 0.0, 0.0, True
    var = lambda k: g(k) + g(k + "Variance") * rnd.uniform(-1, 1)
    col = lambda pre: [g(pre + c) for c in ("Red", "Green", "Blue", "Alpha")]
    while clock < t:
        if active and len(parts) < mx:
            counter += dt
            while len(parts) < mx and counter > interval:
                counter -= interval
                a = math.radians(var("angle"))
                sp = var("speed")
                ttl = max(0.0001, var("particleLifespan"))
                s0, s1 = max(0, var("startParticleSize")), max(0, var("finishParticleSize"))
                if g("finishParticleSize") == -1:
                    s1 = s0
                c0, c1 = col("startColor"), col("finishColor")
                parts.append(dict(x=g("sourcePositionVariancex") *
                                  rnd.uniform(-1, 1), y=g("sourcePositionVariancey") *
                                  rnd.uniform(-1, 1), vx=math.cos(a) * sp,
                                  vy=math.sin(a) * sp, ttl=ttl, life=ttl, s0=s0, s1=s1,
                                  c0=c0, c1=c1, r0=var("rotationStart"),
                                  r1=var("rotationEnd"), ra=var("radialAcceleration")))
        if active:
            elapsed += dt
            if duration >= 0 and elapsed > duration:
                active = False
        for q in parts:
            q["ttl"] -= dt
            d = math.hypot(q["x"], q["y"]) or 1.0
            q["vx"] += (q["x"] / d * q["ra"] + g("gravityx")) * dt
            q["vy"] += (q["y"] / d * q["ra"] + g("gravityy")) * dt
            q["x"] += q["vx"] * dt
            q["y"] += q["vy"] * dt
        parts = [q for q in parts if q["ttl"] > 0]
        clock += dt
    W, H = size
    acc = np.zeros((H, W, 4), np.float64)
    additive = g("blendFuncDestination") == 1
    for q in parts:
        k = 1 - q["ttl"] / q["life"]
        sz = int(round((q["s0"] + (q["s1"] - q["s0"]) * k) * scale))
        if sz < 2:
            continue
        c = [a + (b - a) * k for a, b in zip(q["c0"], q["c1"])]
        im = tex.resize((sz, sz), Image.BILINEAR).rotate(-(q["r0"] + (q["r1"] - q["r0"]) * k),
                                                          Image.BILINEAR)
        arr = np.asarray(im, np.float64) / 255.0
        rgb = arr[..., :3] * np.array(c[:3])
        alpha = arr[..., 3] * max(0.0, min(1.0, c[3]))
        x0 = int(W / 2 + q["x"] * scale - sz / 2)
        y0 = int(H / 2 - q["y"] * scale - sz / 2)
        xa, ya, xb, yb = max(0, x0), max(0, y0), min(W, x0 + sz), min(H, y0 + sz)
        if xa >= xb or ya >= yb:
            continue
        sub = (slice(ya - y0, yb - y0), slice(xa - x0, xb - x0))
        dst = acc[ya:yb, xa:xb]
        a = alpha[sub][..., None]
        if additive:
            dst[..., :3] += rgb[sub] * a
            dst[..., 3:] = np.maximum(dst[..., 3:], a)
        else:
            dst[..., :3] = dst[..., :3] * (1 - a) + rgb[sub] * a
            dst[..., 3:] = dst[..., 3:] * (1 - a) + a
    out = np.clip(acc, 0, 1)
    return Image.fromarray((out * 255).astype(np.uint8), "RGBA")


def kill_still(root, effect, t, size=(260, 260), scale=1.0):
    """A kill as the game plays it: the effect's fire and the layers beside it, on the
    battle's dark backdrop, t seconds in."""
    out = Image.new("RGBA", size, (10, 16, 34, 255))
    for layer in ("", "_ring", "_debris", "_flash"):
        p = os.path.join(root, "test", effect + layer + ".plist")
        if os.path.exists(p):
            out = _add(out, emitter_still(p, t, size, scale))
    return out


def _add(base, layer):
    """Additive light over the backdrop (the kill layers all glow)."""
    b = np.asarray(base, np.float64)
    l = np.asarray(layer, np.float64)
    b[..., :3] = np.minimum(255, b[..., :3] + l[..., :3])  # the still is premultiplied
    return Image.fromarray(b.astype(np.uint8), "RGBA")


def battle_mock(root, bg_set, seed=1):
    """A still of a battle scene assembled from the real files, to judge readability."""
    import random
    rnd = random.Random(seed)
    A = lambda p: Image.open(os.path.join(root, p)).convert("RGBA")
    scr = A("bg/bg_%d_0.jpg" % bg_set).resize((540, 960))
    scr.alpha_composite(A("bg/bg_front_%d_0.png" % bg_set))

    def put(img, x, y, size=None, rot=0):
        if size:
            img = img.resize((int(size), int(size)), Image.BILINEAR)
        if rot:
            img = img.rotate(-rot, Image.BILINEAR, expand=True)
        scr.alpha_composite(img, (int(x - img.size[0] / 2), int(960 - y - img.size[1] / 2)))

    for name, x, y in (("m_raider", 150, 700), ("m_raider", 390, 730), ("m_wasp", 270, 820),
                       ("m_bomber", 270, 610)):
        put(A("test/enemy/%s.png" % name), x, y)
    put(A("test/m_gunship.png"), 420, 520)
    orb = A("test/bullet/eb_orb_pink.png")
    red = A("test/bullet/eb_orb_red.png")
    rice = A("test/bullet/eb_rice.png")
    for k in range(22):
        a = math.radians(-90 - 60 + 120 * k / 21)
        r = 90 + 20 * (k % 3)
        put(orb, 270 + math.cos(a) * r * 1.6, 590 + math.sin(a) * r * 1.6, 22)
    for k in range(8):
        put(red, 150 + k * 6, 640 - k * 55, 22)
        put(rice, 390 - k * 14, 680 - k * 50, 26, rot=180 + k * 6)
    pulse = A("test/bullet/pb_pulse.png")
    for k in range(9):
        for dx in (-12, 0, 12, -26, 26):
            put(pulse, 270 + dx + (dx // 13) * k * 2, 250 + k * 80, 28)
    put(A("test/hero_1.png"), 270, 200)
    put(A("game/coin_01_0.png"), 200, 420)
    put(A("game/item_bg.png"), 330, 380)
    put(A("game/item_up.png"), 330, 380)
    head = A("game/headBg.png")
    scr.alpha_composite(head, (0, 0))
    put(A("game/pause.png"), 32, 928)
    put(A("game/pow.png"), 70, 70)
    put(A("game/emp.png"), 470, 70)
    put(A("game/energyBg.png"), 27, 441)
    put(A("game/energy_3.png"), 27, 441)
    return scr.convert("RGB")


def write_mocks(root):
    docs = os.path.normpath(os.path.join(root, "..", "docs"))
    row = Image.new("RGB", (3 * 360 + 40, 640 + 20), BG[:3])
    for i, s in enumerate((1, 3, 6)):
        row.paste(battle_mock(root, s).resize((360, 640), Image.LANCZOS), (10 + i * 370, 10))
    row.save(os.path.join(docs, "battle_mock.png"), optimize=True)

"""Cross-checks the generated content: every name a table or script uses resolves to a
file, a record or a movement. Prints the problems and fails when there are any."""

import json
import math
import os
import re
import sys

from data import units

SEARCH = ["test", ""]

# files the game opens by fixed name
FIXED = """bg.jpg mask.png 001.png light_point.plist
game/headBg.png game/strok.png game/score.png game/score_number.fnt game/pause.png
game/pause_press.png game/pow.png game/pow_press.png game/emp.png game/emp_press.png
game/energyBg.png game/energy_1.png game/energy_2.png game/energy_3.png game/energy_4.png
game/energy_5.png game/energy_6.png game/bossbg.png game/blood1.png game/blood2.png
game/bossIcon.png game/sheild.png game/sheild1.png game/sheild2.png game/label_fury.png
game/lable_addLevel.png game/shandian_1.png game/shandian_2.png game/shandian_3.png
game/bossEnterBg.png game/bossEnter_1.png game/bossEnter_2.png game/bossEnter_3.png
game/close.png game/close_press.png game/revive.png game/get.png game/get_press.png
game/dialog.png game/npc.png game/player.png game/badman.png game/commander.png
game/hand.png game/item_bg.png game/item_bg1.png game/item_up.png game/item_shield.png
game/item_bomb.png game/coin_01_0.png game/coin_01_1.png game/coin_01_2.png
game/coin_02_0.png game/coin_02_1.png game/coin_02_2.png game/item_03_0.png
game/item_03_1.png game/item_03_2.png game/item_03_3.png game/coin_03_0.png game/icon.png
pause/reverse.png pause/reverse1.png pause/0.png pause/1.png pause/2.png pause/3.png
pause/continue.png pause/continue_press.png pause/exit.png pause/exit_press.png
pause/bg.png pause/confirm.png pause/confirm_press.png pause/cancel.png pause/cancel_press.png
result/bg.png result/star1.png result/star2.png result/continue.png result/continue_press.png
result/restart.png result/restart_press.png result/shop.png result/shop_press.png
result/X20.png result/reward_title.png result/fail.png shop/Gold_number.fnt
main/clickStart.png main/liubian.png main/helpBg.png
selectPlane/selectPlaneTop.png selectPlane/selectPlaneBottom.png selectPlane/light_1.png
selectPlane/light_2.png selectPlane/light_3.png selectPlane/selectPlaneBg1.png
selectPlane/playStarLight_1.png selectPlane/playStarLight_2.png selectPlane/start.png
selectGate/selectGateBg.png selectGate/selectGateBg1.png selectGate/select.png
selectGate/select1.png selectGate/unlock.png selectGate/click.png selectGate/last.png
selectGate/after.png selectGate/selectBg.png selectGate/normal.png selectGate/normal_press.png
selectGate/hard.png selectGate/hard_press.png selectGate/hell.png selectGate/hell_press.png
shop/plane1.png shop/role.png shop/coin.png shop/addLevel.png shop/fullLevel.png
shop/title.png bottom/selectBottom.png bottom/back.png bottom/back_press.png
bottom/startGate.png bottom/startGate_press.png activite/bg.png activite/killPlane.png
activite/diamond.png activite/score.png activite/item.png activite/getEnd.png
activite/get.png activite/get_press.png loginAward/bg.png loginAward/select.png
loginAward/select7.png loginAward/get.png loginAward/get_press.png
spine/jingdutiao_1.plist spine/NewParticle_1.plist spine/activiteStar.plist
spine/selectPlane.plist spine/star3_1.plist spine/Strikethrough.plist
mp3/button.mp3 mp3/button_action.mp3
mp3/Item_gold.mp3 mp3/Item_shield.mp3 mp3/Item_up.mp3 mp3/Transform_hero_0.mp3
mp3/Transform_hero_1.mp3 mp3/boss_explo_00.mp3 mp3/boss_explo_01.mp3 mp3/Select.mp3
mp3/select_enhance.mp3 mp3/enhance.mp3 mp3/test_sound_1.mp3 mp3/test_sound_2.mp3
mp3/test_sound_3.mp3 test_sound_1.mp3 test_sound_2.mp3 test_sound_3.mp3
ogg/get_item_gold.ogg ogg/get_item.ogg ogg/player_level_up.ogg ogg/explosion0.ogg
ogg/game_over.ogg ogg/item_buy.ogg ogg/music_menu0.ogg ogg/music_play0.ogg ogg/music_boss0.ogg
ogg/explosion1.ogg ogg/sprint.ogg ogg/warning.ogg ogg/count.ogg ogg/Transform_boss.ogg
""".split()
FIXED += ["bg/bg_%d_%d.jpg" % (s, k) for s in range(1, 7) for k in (0, 1)]
FIXED += ["bg/bg_front_%d_%d.png" % (s, k) for s in range(1, 7) for k in (0, 1)]
FIXED += ["bg/ball.png"] + ["loginAward/%d.png" % d for d in range(1, 8)]
FIXED += ["selectPlane/plane%d.png" % i for i in range(1, 5)]
FIXED += ["selectPlane/plane%d_1.png" % i for i in range(1, 5)]
FIXED += ["selectPlane/plane_%d.png" % i for i in range(1, 5)]
FIXED += ["selectGate/gate%d.png" % g for g in range(1, 7)]
FIXED += ["selectGate/gate%d_1.png" % g for g in range(1, 7)]
FIXED += ["selectGate/sphere_%d.png" % g for g in range(1, 7)]
FIXED += ["shop/props%d.png" % i for i in range(1, 7)] + ["shop/text%d.png" % i for i in
                                                         range(1, 7)]
FIXED += ["shop/select%d.png" % i for i in range(1, 7)] + ["shop/level%d.png" % i for i in
                                                          range(6)]
UI_ARMATURES = {"logo": None, "jiazai": None, "jiesuan": None, "jiesuan2": None, "dun": None,
                "boss_si2": ["kill_0", "kill_1"], "name": None, "xingqiuguang": None,
                "xuangguang": ["left", "right"]}


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []

    def bad(self, msg):
        self.problems.append(msg)

    def find(self, rel):
        for sp in SEARCH:
            p = os.path.join(self.root, sp, rel)
            if os.path.isfile(p):
                return p
        return None

    def need(self, rel, why):
        if not self.find(rel):
            self.bad("%s: missing %s" % (why, rel))
            return None
        return self.find(rel)

    def load(self, rel):
        with open(os.path.join(self.root, rel), encoding="utf-8") as f:
            return json.load(f)

    def particle(self, rel, why):
        p = self.need(rel, why)
        if p:
            text = open(p, encoding="utf-8").read()
            m = re.search(r"<key>textureFileName</key>\s*<string>([^<]*)</string>", text)
            if not m or not os.path.isfile(os.path.join(os.path.dirname(p), m.group(1))):
                self.bad("%s: texture of %s missing" % (why, rel))

    def armature(self, rel, why, movements=()):
        p = self.need(rel, why)
        if not p:
            return
        doc = json.load(open(p, encoding="utf-8"))
        folder = os.path.dirname(p)
        frames = set()
        for pl in doc["config_file_path"]:
            text = open(os.path.join(folder, pl), encoding="utf-8").read()
            frames |= set(re.findall(r"<key>([^<]+\.png)</key>\s*<dict>", text))
        for png in doc["config_png_path"]:
            if not os.path.isfile(os.path.join(folder, png)):
                self.bad("%s: atlas image %s missing" % (rel, png))
        for arm in doc["armature_data"]:
            for b in arm["bone_data"]:
                for d in b["display_data"]:
                    if d["displayType"] == 2:
                        self.particle(os.path.join(os.path.dirname(rel), d["plist"]), rel)
                    elif d["name"] not in frames:
                        self.bad("%s: display %s not in atlas" % (rel, d["name"]))
        names = {m["name"] for a in doc["animation_data"] for m in a["mov_data"]}
        for mv in movements:
            if mv and mv not in names:
                self.bad("%s: %s needs movement %s" % (rel, why, mv))
        return names

    def run(self):
        for rel in FIXED:
            self.need(rel, "fixed asset")
        for name, movs in UI_ARMATURES.items():
            self.armature("spine/%s.ExportJson" % name, "armature " + name, movs or ())
        skills = {}
        for rel, key in (("test/skill.json", "skill"), ("test/skill_hero.json", "skill_hero"),
                         ("test/skill_monster.json", "skill")):
            for s in self.load(rel)[key]:
                skills.setdefault(s["name"], s)
        if "skill_super" not in skills:
            self.bad("the bomb skill skill_super is missing")
        for s in skills.values():
            if s["skill_sound"]:
                self.need("mp3/%s.mp3" % s["skill_sound"], "skill " + s["name"])
            for e in s["main"]:
                self.particle(e["plist"] + ".plist", "skill " + s["name"])
                self.need(e["modle"] + ".png", "skill " + s["name"])
                if e["hit"]:
                    self.particle(e["hit"] + ".plist", "skill " + s["name"])
        for h in self.load("test/hero.json")["hero"]:
            why = "hero %d" % h["heroID"]
            self.need(h["hero_moddle"], why)
            stem = h["hero_moddle"].rsplit(".", 1)[0]
            arm = h["hero_chang_form"].rsplit(".", 1)[0]
            self.armature("spine/%s.ExportJson" % arm, why,
                          [stem] + [stem + s for s in ("_30", "_60", "_120", "_150")] +
                          h["hero_chang_form_act"])
            self.particle(h["destroy"] + ".plist", why)
            lists = list(h["skill_main"].values()) + list(h["skill_auxiliary"].values())
            for names in lists + [h["skill_super"]]:
                for n in names:
                    if n not in skills:
                        self.bad("%s: unknown skill %s" % (why, n))
            for lv in range(6):
                if "lv%d" % lv not in h["skill_main"]:
                    self.bad("%s: no main skills at level %d" % (why, lv))
        monsters = {}
        for m in self.load("test/monster.json")["monster"]:
            monsters[m["monsterID"]] = m
            why = "monster %d" % m["monsterID"]
            stem = m["monster_moddle"].rsplit(".", 1)[0]
            if m["moddle_kind"] == 0:
                self.need(m["monster_moddle"], why)
                if m["move_act"]:
                    for s in ("_30", "_60", "_120", "_150"):
                        self.need(stem + s + ".png", why)
            else:
                acts = [m["actnormal"], m["change_form_act"]] + \
                    [s.get("act", "") for s in m["skill"] if not s.get("skill_name")]
                self.armature("spine/%s.ExportJson" % stem, why, acts)
            if m["destroy"]:
                self.particle(m["destroy"] + ".plist", why)
            if m["destroy_sound"]:
                self.need("ogg/%s.ogg" % m["destroy_sound"], why)
            for s in m["skill"]:
                if s.get("skill_name") and s["skill_name"] not in skills:
                    self.bad("%s: unknown skill %s" % (why, s["skill_name"]))
        maps = [("test/Map_monsters_%02d.json" % g, ["map_001"]) for g in range(1, 7)]
        maps += [("test/Map_%02d_boss.json" % g, ["map_%02d_boss_%02d" % (g, d)
                                                  for d in range(4)]) for g in range(1, 7)]
        maps += [("test/Map_teach.json", ["map_001"])]
        drops = {"coin_01", "coin_02", "item_03", "item_up", "item_shield", "item_bomb"}
        for rel, keys in maps:
            doc = self.load(rel)
            for k in keys:
                if k not in doc:
                    self.bad("%s: no member %s" % (rel, k))
                    continue
                finish = 0
                for grp in doc[k]:
                    why = "%s/%s group at %.1f" % (rel, k, grp["time_0"])
                    if grp["monsterID"] not in monsters:
                        self.bad("%s: unknown monster %d" % (why, grp["monsterID"]))
                    if not grp["main"]:
                        self.bad("%s: no movement steps" % why)
                    for mv in grp["main"]:
                        self.particle(mv["plist"] + ".plist", why)
                    for d in grp["drop"]:
                        if d not in drops:
                            self.bad("%s: unknown drop %s" % (why, d))
                    if grp["Modification"]:
                        self.particle(grp["Modification"] + ".plist", why)
                    finish += grp["win_key"]
                if finish != (0 if "teach" in rel else 1):
                    self.bad("%s/%s: %d finishing groups" % (rel, k, finish))
        for key, lst in self.load("base/mapBg.json").items():
            for e in lst:
                self.particle("bg/%s.plist" % e["name"], "mapBg " + key)
        for rel in ("base/loginAniamte.json", "base/mainAniamte.json"):
            for el in self.load(rel)["main"]:
                for k in ("icon", "icon1", "icon2"):
                    if el.get(k):
                        self.need(el[k], rel)
                if el.get("actionType") == 4:
                    for f in el["list"].split(","):
                        self.need(f, rel)
                if el["type"] == 3:
                    self.particle(el["file"], rel)
        tags = {el.get("tag") for el in self.load("base/mainAniamte.json")["main"]
                if el["type"] == 2}
        for t in range(1, 11):
            if t not in tags:
                self.bad("main menu script has no button with tag %d" % t)
        novice = self.load("base/Novice.json")["novice"]
        for k in ["gateMap_0", "playDesc"] + ["gateMap_%d%s" % (g, e) for g in range(1, 7)
                                              for e in ("", "_end")]:
            if k not in novice:
                self.bad("Novice.json: no script %s" % k)
        gp = self.load("base/gatePoint.json")
        if len(gp["point"]) < 6 or len(gp["scale"]) != len(gp["point"]):
            self.bad("gatePoint.json: needs six paths and one scale per path")
        for g in range(0, 7):
            if "Map_0%d" % g not in self.load("test/Map.json"):
                self.bad("Map.json: no Map_0%d" % g)
        for g in range(1, 7):
            for d in range(units.DIFFICULTIES):
                if units.boss_id(g, 1, d) not in monsters or units.boss_id(g, 2, d) not in monsters:
                    self.bad("boss of gate %d difficulty %d missing" % (g, d))
        return self.problems


def write_all(root):
    problems = (Checker(root).run() + check_paths(root) + check_formats(root) +
                check_atlases(root))
    for p in problems:
        print("content check:", p, file=sys.stderr)
    if problems:
        raise SystemExit("content check found %d problem(s)" % len(problems))
    print("content check: all names resolve")


# The longest side of a sheet: the size every GL ES 2 device takes.
SHEET_SIDE = 2048


def check_atlases(root):
    """The game's atlases (atlas/atlases.txt): every sheet keeps to SHEET_SIDE, a picture
    is on one atlas only, each frame shows exactly its picture's own pixels (on a PNG
    sheet; on a JPEG sheet within a mean of one level, its coding's error), and a sheet's
    white texel is white with its neighbours."""
    import numpy as np
    import plistlib
    from PIL import Image
    problems, owner = [], {}
    index = os.path.join(root, "atlas", "atlases.txt")
    for rel in open(index, encoding="utf-8").read().split():
        d = plistlib.load(open(os.path.join(root, rel), "rb"))
        name = os.path.join(os.path.dirname(rel), d["metadata"]["textureFileName"])
        sheet = np.asarray(Image.open(os.path.join(root, name)).convert("RGBA")).astype(int)
        if max(sheet.shape[:2]) > SHEET_SIDE:
            problems.append("%s: %d x %d, over %d" % (name, sheet.shape[1], sheet.shape[0],
                                                     SHEET_SIDE))
        lossy = name.endswith(".jpg")
        for frame, f in sorted(d["frames"].items()):
            if frame in owner:
                problems.append("%s: frame %s is on %s too" % (rel, frame, owner[frame]))
            owner[frame] = rel
            x, y, w, h = f["x"], f["y"], f["width"], f["height"]
            own = np.asarray(Image.open(os.path.join(root, frame)).convert("RGBA")).astype(int)
            cut = sheet[y:y + h, x:x + w]
            if cut.shape != own.shape:
                problems.append("%s: frame %s is %d x %d on a %d x %d sheet, its picture %d x %d"
                                % (rel, frame, w, h, sheet.shape[1], sheet.shape[0],
                                   own.shape[1], own.shape[0]))
            elif (np.abs(cut - own).mean() > 1) if lossy else (cut != own).any():
                problems.append("%s: frame %s does not show its picture's pixels" % (rel, frame))
        white = d["metadata"].get("whiteTexel")
        if white:
            # the texel and every one a linear filter may blend with it are opaque white
            x, y = (int(n) for n in white.strip("{}").split(","))
            block = sheet[max(y - 1, 0):y + 2, max(x - 1, 0):x + 2]
            if lossy or block.shape[:2] != (3, 3) or (block != 255).any():
                problems.append("%s: whiteTexel %s is not in a white block" % (rel, white))
    return problems


def simulate_group(grp, paths):
    """Follows every enemy of a wave through its steps (gravity and radial paths).
    Returns a list of (spawned, seen_on_screen, end_position) per enemy."""
    steps = grp["main"]
    first = steps[0]
    mx, life, _, extra = paths[first["plist"].split("/")[-1]]
    spacing = life / mx
    D = first["delay"]
    out = []
    dt = 1 / 30.0
    for k in range(1, grp["monster_number"] + 1):
        t_k = k * spacing
        if t_k >= D:
            out.append((False, False, None))
            continue
        x, y = grp["position_x"], grp["position_y"]
        seen = False
        legs = [(first, D - t_k)] + [(s, s["delay"]) for s in steps[1:-1]]
        for leg, dur in legs:
            _, _, _, ex = paths[leg["plist"].split("/")[-1]]
            a = math.radians(leg["angle"])
            t = 0.0
            x0, y0 = x, y
            while t < dur:
                t = min(dur, t + dt)
                if ex.get("emitterType") == 1:
                    r = ex["minRadius"] * t / max(dur, 1e-3)
                    ang = a + math.radians(ex["rotatePerSecond"]) * t
                    x, y = x0 - math.cos(ang) * r, y0 - math.sin(ang) * r
                else:
                    vx, vy = math.cos(a) * leg["speed"], math.sin(a) * leg["speed"]
                    x = x0 + vx * t + 0.5 * ex.get("gravityx", 0) * t * t
                    y = y0 + vy * t + 0.5 * ex.get("gravityy", 0) * t * t
                if 0 <= x <= 540 and 0 <= y <= 960:
                    seen = True
        out.append((True, seen, (x, y)))
    return out


def check_paths(root):
    from data import paths
    problems = []
    files = [("test/Map_monsters_%02d.json" % g, "map_001") for g in range(1, 7)]
    files += [("test/Map_teach.json", "map_001")]
    for rel, key in files:
        for grp in json.load(open(os.path.join(root, rel), encoding="utf-8"))[key]:
            if grp["monsterID"] >= 4000:
                continue
            res = simulate_group(grp, paths.PATHS)
            why = "%s group at %.1f (monster %d)" % (rel, grp["time_0"], grp["monsterID"])
            for spawned, seen, end in res:
                if not spawned:
                    problems.append("%s: an enemy is never launched" % why)
                elif not seen:
                    problems.append("%s: an enemy never comes on screen" % why)
                elif -60 < end[0] < 600 and -60 < end[1] < 1020:
                    problems.append("%s: an enemy is still on screen at %s when its wave "
                                    "ends" % (why, tuple(int(v) for v in end)))
    return problems


def check_formats(root):
    """The rules the generator promises for its particle, armature and font files."""
    import glob
    import plistlib
    from PIL import Image
    from lib.plist import PARTICLE_DEFAULTS
    problems = []
    for path in glob.glob(os.path.join(root, "**", "*.plist"), recursive=True):
        rel = os.path.relpath(path, root)
        try:
            d = plistlib.load(open(path, "rb"))
        except Exception as e:  # noqa: BLE001 - any parse error is a finding
            problems.append("%s: not a property list (%s)" % (rel, e))
            continue
        if "frames" in d:
            if d["metadata"].get("format") != 0:
                problems.append("%s: atlas not in format 0" % rel)
            continue
        missing = set(PARTICLE_DEFAULTS) - set(d)
        if missing:
            problems.append("%s: keys missing %s" % (rel, sorted(missing)))
        if d["maxParticles"] > 0 and d["particleLifespan"] <= 0:
            problems.append("%s: emits with a lifespan of 0" % rel)
        if (d["blendFuncSource"], d["blendFuncDestination"]) not in ((770, 771), (770, 1)):
            problems.append("%s: blend pair" % rel)
        if d["textureImageData"]:
            problems.append("%s: embedded texture" % rel)
        if d["duration"] >= 0 and d["maxParticles"] / d["particleLifespan"] * \
                max(d["duration"], 1 / 60.0) < 1:
            problems.append("%s: emits nothing within its duration" % rel)
    for path in glob.glob(os.path.join(root, "**", "*.ExportJson"), recursive=True):
        rel = os.path.relpath(path, root)
        doc = json.load(open(path, encoding="utf-8"))
        if doc.get("content_scale") != 1.0:
            problems.append("%s: content_scale" % rel)
        tex = {t["name"] for t in doc["texture_data"]}
        for arm in doc["armature_data"]:
            seen = set()
            for b in arm["bone_data"]:
                if b["parent"] and b["parent"] not in seen:
                    problems.append("%s: bone %s before its parent" % (rel, b["name"]))
                seen.add(b["name"])
                for disp in b["display_data"]:
                    if disp["displayType"] == 2:
                        # a particle display: its emitter must be listed and must be a
                        # particle file that holds to the rules above
                        if disp.get("plist") not in doc["config_file_path"]:
                            problems.append("%s: particle display %s not in config_file_path"
                                            % (rel, disp["name"]))
                        continue
                    if disp["displayType"] != 0:
                        problems.append("%s: display type %d" % (rel, disp["displayType"]))
                    if disp["name"][:-4] not in tex:
                        problems.append("%s: no texture_data for %s" % (rel, disp["name"]))
        for a in doc["animation_data"]:
            for m in a["mov_data"]:
                last = -1
                if m["drTW"] != 0:
                    problems.append("%s/%s: drTW" % (rel, m["name"]))
                for mb in m["mov_bone_data"]:
                    fis = [f["fi"] for f in mb["frame_data"]]
                    if fis != sorted(set(fis)):
                        problems.append("%s/%s/%s: keyframes out of order or doubled" %
                                        (rel, m["name"], mb["name"]))
                    if mb["dl"] != 0:
                        problems.append("%s/%s: bone delay" % (rel, m["name"]))
                    for f in mb["frame_data"]:
                        if not 0 <= f["twE"] <= 30:
                            problems.append("%s/%s: easing code %d" % (rel, m["name"], f["twE"]))
                    last = max([last] + fis)
                if m["dr"] != last + 1:
                    problems.append("%s/%s: dr %d, last keyframe %d" % (rel, m["name"],
                                                                        m["dr"], last))
    for path in glob.glob(os.path.join(root, "**", "*.fnt"), recursive=True):
        rel = os.path.relpath(path, root)
        lines = open(path, encoding="utf-8").read().splitlines()
        common = next(l for l in lines if l.startswith("common "))
        page = next(l for l in lines if l.startswith("page "))
        f = re.search(r'file="([^"]+)"', page).group(1)
        w, h = Image.open(os.path.join(os.path.dirname(path), f)).size
        if "scaleW=%d " % w not in common or "scaleH=%d " % h not in common:
            problems.append("%s: scaleW/scaleH differ from the page size" % rel)
        if "packed=0" not in common or "unicode=1" not in lines[0]:
            problems.append("%s: packed or unicode flag" % rel)
        for l in lines:
            if l.startswith("char ") and "chnl=15" not in l:
                problems.append("%s: channel of %s" % (rel, l.split()[1]))
    return problems

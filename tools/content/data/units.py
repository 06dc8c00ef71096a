"""Planes, enemies and bosses."""

from . import skills

HEROES = [
    # id, picture/armature stem, life, destroy effect
    dict(id=1000, stem="hero_1", name="飞空承影"),
    dict(id=1100, stem="hero_2", name="七星龙渊"),
    dict(id=1200, stem="hero_3", name="朱曦素影"),
    dict(id=1300, stem="hero_4", name="雷霆之翼"),
]


def hero_table():
    out = []
    for h in HEROES:
        pid = h["id"]
        out.append({
            "heroID": pid,
            "hero_moddle": h["stem"] + ".png",
            "data_size": 1.0,
            "hero_lv": 1,
            "hero_life": 1,
            "hero_size_x": 8,
            "destroy": "destroy_04",
            "skill_main": {"lv%d" % lv: ["h%d_main_%d" % (pid, lv)] for lv in range(6)},
            "skill_auxiliary": {"lv%d" % lv: ["h%d_aux_%d" % (pid, lv)] for lv in range(6)},
            "skill_super": ["h%d_super" % pid, "h%d_super_aux" % pid],
            "hero_chang_form": h["stem"] + ".ExportJson",
            "hero_chang_form_act": ["super_in", "super_loop", "super_out"],
        })
    return out


# Ordinary enemies. kind 0 = picture, kind 1 = armature. size = collision box.
# pic = picture size (kind 0), used to centre the box on the body.
MONSTERS = [
    dict(id=101, model="enemy/m_scout.png", kind=0, move_act=1, life=4, score=100,
         size=(40, 34), pic=(60, 60), destroy="destroy_01", sound="explosion0",
         skills=[("ms_down", 1.2)]),
    dict(id=102, model="enemy/m_wasp.png", kind=0, move_act=1, life=6, score=150,
         size=(44, 38), pic=(64, 60), destroy="destroy_01", sound="explosion0",
         skills=[("ms_aim", 0.9)]),
    dict(id=103, model="enemy/m_raider.png", kind=0, move_act=1, life=22, score=400,
         size=(64, 52), pic=(88, 80), destroy="destroy_02", sound="explosion3",
         skills=[("ms_aim3", 1.0)]),
    dict(id=104, model="enemy/m_lancer.png", kind=0, move_act=1, life=16, score=350,
         size=(46, 60), pic=(70, 86), destroy="destroy_02", sound="explosion0",
         skills=[("ms_needle", 0.7)]),
    dict(id=105, model="enemy/m_pod.png", kind=0, move_act=0, life=14, score=300,
         size=(48, 48), pic=(68, 68), destroy="destroy_01", sound="explosion0",
         skills=[("ms_ring8", 1.4)]),
    dict(id=106, model="enemy/m_bomber.png", kind=0, move_act=0, life=80, score=1200,
         size=(100, 70), pic=(128, 104), destroy="destroy_03", sound="explosion3",
         skills=[("ms_fan5", 1.2), ("ms_aim", 2.2)]),
    dict(id=107, model="enemy/m_mine.png", kind=0, move_act=0, life=10, score=200,
         size=(40, 40), pic=(56, 56), destroy="destroy_02", sound="explosion3",
         skills=[("ms_ring12", 2.2)]),
    dict(id=108, model="m_drone.png", kind=1, life=12, score=300, size=(48, 44),
         destroy="destroy_01", sound="explosion0", normal="idle",
         actions=[("flash", 1.0), ("flash", 3.0), ("flash", 5.0), ("flash", 7.0)],
         skills=[("ms_aim_fast", 1.1)]),
    dict(id=109, model="m_gunship.png", kind=1, life=240, score=3000, size=(140, 96),
         destroy="destroy_03", sound="explosion_big", normal="idle",
         actions=[("open", 1.5), ("close", 6.0), ("open", 9.0), ("close", 14.0),
                  ("open", 17.0)],
         skills=[("ms_sides", 1.0), ("ms_spray", 2.4), ("ms_big", 4.0)]),
    dict(id=110, model="m_crab.png", kind=1, life=120, score=2000, size=(100, 76),
         destroy="destroy_03", sound="explosion3", normal="idle",
         actions=[("attack", 1.2), ("attack", 4.2), ("attack", 7.2), ("attack", 10.2)],
         skills=[("ms_twin_needle", 1.0), ("ms_fan3_rice", 2.0)]),
    dict(id=111, model="m_carrier.png", kind=1, life=420, score=5000, size=(170, 110),
         destroy="destroy_03", sound="explosion_big", normal="idle",
         actions=[("launch", 3.0), ("launch", 9.0), ("launch", 15.0), ("launch", 21.0)],
         skills=[("ms_ring12", 2.0), ("ms_fan5", 3.0), ("ms_aim3", 4.0)]),
]

MONSTER_NAMES = {101: "侦察机", 102: "黄蜂", 103: "掠夺者", 104: "枪骑兵", 105: "浮游炮",
                 106: "轰炸机", 107: "浮雷", 108: "无人机", 109: "重装炮艇", 110: "钳蟹",
                 111: "母舰"}

BOSS_NAMES = ["赤焰巡洋舰", "环星要塞", "沙暴魔像", "寒霜巨鲸", "钢铁堡垒", "星核魔神"]

DIFFICULTIES = 3  # 0 normal, 1 hard, 2 hell (ids +0, +10, +20)
# The gates' own bosses (mission mode) form a fourth row (ids +30): they fire like the
# normal ones of boss mode but are tougher, because a mission's plane meets its boss with
# the main weapon raised to the top by the power-ups of the waves, where in boss mode it
# starts at its upgrade level. The factor on the normal boss's life sets the tier a gate
# asks for (docs/balance.md, from tools/balance/zephyrix-balance).
MISSION = DIFFICULTIES
MISSION_LIFE = {1: 1.0, 2: 1.5, 3: 4.45, 4: 4.7, 5: 4.4, 6: 3.85}


def boss_id(gate, stage, diff):
    return (4000 if stage == 1 else 4100) + 10 * diff + gate - 1


def bosses():
    out = []
    for diff in range(DIFFICULTIES + 1):
        like = 0 if diff == MISSION else diff  # the boss-mode row it fires and scores like
        for gate in range(1, 7):
            grow = (1 + 0.3 * (gate - 1)) * (1 + 0.5 * like)
            if diff == MISSION:
                grow *= MISSION_LIFE[gate]
            for stage in (1, 2):
                sk = skills.boss_skill_set(gate, stage, like)
                steps = [("attack" if stage == 1 else "attack2", 3.0 + 7.0 * i)
                         for i in range(16)]
                out.append(dict(
                    id=boss_id(gate, stage, diff), model="boss_%d.png" % gate, kind=1,
                    life=round((3600 if stage == 1 else 4800) * grow),
                    score=0 if stage == 1 else 20000 * gate + 10000 * like,
                    size=(200, 130), destroy="destroy_05", sound="explosion_big",
                    normal="idle" if stage == 1 else "idle2",
                    transform="transform" if stage == 1 else "",
                    actions=steps, skills=[(s["name"], t) for s, t in sk], boss=True))
    return out


def monster_table():
    out = []
    for m in MONSTERS + bosses():
        w, h = m["size"]
        # The game lifts a box by |half picture height - half box height|; the data
        # moves it back down so the box sits on the drawn body.
        pic_h = m["pic"][1] if m["kind"] == 0 else 4
        lift = abs(pic_h / 2 - h / 2)
        sk = [{"skill_name": n, "time": t} for n, t in m["skills"]]
        sk += [{"skill_name": "", "act": a, "time": t} for a, t in m.get("actions", [])]
        out.append({
            "monsterID": m["id"],
            "moddle_kind": m["kind"],
            "data_size": 1.0,
            "move_act": m.get("move_act", 0),
            "monster_moddle": m["model"],
            "monster_lv": 1,
            "monster_life": m["life"],
            "monster_score": m["score"],
            "monster_size_x": w,
            "monster_size_y": h,
            "size_x_var": 0,
            "size_y_var": -lift,
            "impact": 1,
            "destroy": m["destroy"],
            "actnormal": m.get("normal", ""),
            "change_form_act": m.get("transform", ""),
            "skill": sk,
            "destroy_sound": m["sound"],
        })
    return out


def monster_score(mid):
    for m in MONSTERS:
        if m["id"] == mid:
            return m["score"]
    return 0


def boss_skills():
    out = []
    for diff in range(DIFFICULTIES):
        for gate in range(1, 7):
            for stage in (1, 2):
                out += [s for s, _ in skills.boss_skill_set(gate, stage, diff)]
    return out

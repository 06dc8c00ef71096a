"""Writes the JSON data tables from the data modules."""

import json
import os

from data import maps, meta, skills, units


def write_json(root, rel, doc):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    if len(text) > 40000:
        # big tables: one record per line keeps them small and still diffable
        parts = []
        for k, v in doc.items():
            parts.append('"%s": [\n' % k + ",\n".join(
                json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in v) + "\n]")
        text = "{\n" + ",\n".join(parts) + "\n}"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text + "\n")


def best_score(groups):
    """Everything a perfect run scores: every enemy and the final boss stage."""
    total = 0
    for g in groups:
        mid = g["monsterID"]
        if mid >= 4100:
            total += next(m for m in units.bosses() if m["id"] == mid)["score"]
        elif mid < 4000:
            total += units.monster_score(mid) * g["monster_number"]
    return total


def write_all(root):
    write_json(root, "test/skill.json", {"skill": skills.general()})
    write_json(root, "test/skill_hero.json", {"skill_hero": skills.hero_skills()})
    write_json(root, "test/skill_monster.json",
               {"skill": skills.monster_skills() + units.boss_skills()})
    write_json(root, "test/hero.json", {"hero": units.hero_table()})
    write_json(root, "test/monster.json", {"monster": units.monster_table()})

    scores = {}
    summary = []
    for i, fn in enumerate(maps.GATES, start=1):
        groups = fn().data()
        write_json(root, "test/Map_monsters_%02d.json" % i, {"map_001": groups})
        scores[i] = best_score(groups)
        summary.append((i, groups))
        boss = {}
        # the difficulty select stores 1 (normal), 2 (hard) and 3 (hell); 0 is the
        # value before any choice. 0 and 1 share the normal boss.
        for d in range(4):
            boss["map_%02d_boss_%02d" % (i, d)] = maps.boss_map(i, max(0, d - 1)).data()
        write_json(root, "test/Map_%02d_boss.json" % i, boss)
    teach = maps.teach_map().data()
    write_json(root, "test/Map_teach.json", {"map_001": teach})
    scores[0] = best_score(teach)
    write_json(root, "test/Map.json", meta.map_table(scores))

    write_json(root, "base/level.json", meta.LEVELS)
    write_json(root, "base/mapBg.json", meta.map_bg())
    write_json(root, "base/gatePoint.json", meta.gate_points())
    write_json(root, "base/gateDesc.json", {"desc": meta.GATE_DESC})
    write_json(root, "base/task.json", meta.task_table())
    write_json(root, "base/Novice.json", {"novice": meta.NOVICE})
    write_json(root, "base/loginAniamte.json", meta.LOGIN_ANIMATE)
    write_json(root, "base/mainAniamte.json", meta.MAIN_ANIMATE)
    return summary, scores

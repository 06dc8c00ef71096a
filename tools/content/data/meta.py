"""Small tables: upgrades, scoring, backgrounds, level select, tasks, dialogue, menus."""

import math

# ---------------------------------------------------------------- base/level.json
# [value shown, price of the next level]; level 5 is full and has no price.
# A level costs a fixed step more than the one before, so a whole tier (all six one level)
# costs 15000, 28500, 40500, 51500, 63500: about what a replay of the best gate a player
# clears at the tier below earns grows by, so every tier is a few replays away. Doubling
# prices outgrew the earnings (the last tiers took 15-30 replays).
PRICES = [3000, 5500, 8000, 10000, 12500, 0]
LEVELS = {
    "diamond": [[0, 2000], [20, 3500], [40, 5000], [60, 6500], [80, 8000], [100, 0]],
    "shenyi": [[v, p] for v, p in zip(range(1, 7), PRICES)],
    "gongji": [[v, p] for v, p in zip(range(1, 7), PRICES)],
    "baoji": [[v, p] for v, p in zip(range(0, 6), [2500, 5000, 7000, 9000, 11000, 0])],
    "hudun": [[v, p] for v, p in zip(range(0, 6), [2000, 4000, 5500, 7000, 8500, 0])],
    "fengbao": [[v, p] for v, p in zip(range(0, 6), [2500, 5000, 7000, 9000, 11000, 0])],
}

# ---------------------------------------------------------------- test/Map.json
GATE_NAMES = ["训练空域", "近地轨道", "环星碎带", "赤砂峡谷", "寒霜冰原", "钢铁要塞", "星核深渊"]
STAR_SHARE = [0.10, 0.25, 0.40, 0.55, 0.70, 0.85]   # share of the gate's best score
COIN_RATE = [4, 5, 6, 7, 8, 10]                     # percent of the score paid as coins


def map_table(max_scores):
    out = {}
    for gate in range(0, 7):
        best = max_scores.get(gate, 10000)
        lv = [int(math.floor(best * s / 100.0) * 100) for s in STAR_SHARE]
        out["Map_0%d" % gate] = {"number": gate, "name": GATE_NAMES[gate],
                                 "score_lv": ",".join(str(v) for v in lv),
                                 "score_rate": ",".join(str(v) for v in COIN_RATE)}
    return out


# ---------------------------------------------------------------- base/mapBg.json
# decorations per picture set, on the first back tile (540 x 960, origin bottom left)
DECOR = {
    1: {"bg_1_0": [("twinkle", 270, 700), ("twinkle", 270, 200)],
        "bg_1_1": [("cloud_drift", 270, 480)], "bg_front_1_0": [], "bg_front_1_1": []},
    2: {"bg_2_0": [("twinkle", 270, 480)], "bg_2_1": [("twinkle", 270, 100)],
        "bg_front_2_0": [("dust", 270, 600)], "bg_front_2_1": []},
    3: {"bg_3_0": [("sand", 270, 800)], "bg_3_1": [("sand", 270, 300)],
        "bg_front_3_0": [("ember", 120, 0), ("ember", 420, 0)], "bg_front_3_1": []},
    4: {"bg_4_0": [("snow", 270, 960)], "bg_4_1": [("snow", 270, 480)],
        "bg_front_4_0": [], "bg_front_4_1": []},
    5: {"bg_5_0": [("spark", 100, 620), ("spark", 440, 260)], "bg_5_1": [],
        "bg_front_5_0": [("steam", 60, 400), ("steam", 480, 800)], "bg_front_5_1": []},
    6: {"bg_6_0": [("mote", 270, 480)], "bg_6_1": [("twinkle", 270, 700)],
        "bg_front_6_0": [("mote", 270, 100)], "bg_front_6_1": []},
}
DECOR_EMITTERS = ["twinkle", "cloud_drift", "dust", "sand", "ember", "snow", "spark",
                  "steam", "mote"]


def map_bg():
    out = {}
    for s, keys in DECOR.items():
        for k, lst in keys.items():
            out[k] = [{"name": n, "x": x, "y": y} for n, x, y in lst]
    return out


# ---------------------------------------------------------------- base/gatePoint.json
# Six slots on an ellipse in the level select's container (origin (0, 400) on screen).
# Slot 0 is the front. Path k runs from slot k towards slot k+1 in 8 points.
SLOT_SCALES = [1.0, 0.72, 0.5, 0.42, 0.5, 0.72]


def gate_points():
    cx, cy, rx, ry = 270, 230, 205, 95
    paths = []
    for k in range(6):
        a0 = -90 + 60 * k
        pts = []
        for j in range(8):
            a = math.radians(a0 + 60 * j / 8.0)
            pts.append((int(round(cx + rx * math.cos(a))), int(round(cy + ry * math.sin(a)))))
        paths.append(";".join("%d,%d" % p for p in pts))
    # the level select puts the file's last path first
    data = paths[1:] + paths[:1]
    return {"point": data, "scale": SLOT_SCALES}


GATE_DESC = [
    "近地轨道：敌军先遣队突破了防空网，击落来袭的侦察机群，夺回制空权。",
    "环星碎带：小行星带中潜伏着敌人的炮艇编队，穿过碎石，摧毁环星要塞。",
    "赤砂峡谷：沙暴掩护着敌军的机械部队，小心峡谷中布下的浮雷。",
    "寒霜冰原：冰封的卫星上，敌军母舰正在集结，趁它们展开之前发起突袭。",
    "钢铁要塞：敌军前线指挥中枢，防御火力空前猛烈，务必一举攻破。",
    "星核深渊：一切的源头就在星核深处，击败星核魔神，结束这场战争！",
]

# ---------------------------------------------------------------- base/task.json
TASKS = [
    # id, type, need, reward (coins, shields, bombs), title, desc
    # type 0 counts merit: winning gate N (from the second gate on) is worth N + 1 points
    (1, 0, 3, "2000,0,0", "初出茅庐", "战功累计达到3点（通关第N关获得N+1点战功）"),
    (2, 0, 10, "4000,1,0", "崭露头角", "战功累计达到10点"),
    (3, 0, 20, "6000,0,1", "王牌飞行员", "战功累计达到20点"),
    (4, 0, 35, "10000,1,1", "星际英雄", "战功累计达到35点"),
    (5, 0, 60, "15000,2,2", "神翼传说", "战功累计达到60点"),
    (6, 5, 1, "500,1,0", "初次强化", "在强化界面升级任意属性1次"),
    (7, 5, 5, "2000,0,1", "精益求精", "累计升级属性5次"),
    (8, 5, 15, "6000,1,1", "全副武装", "累计升级属性15次"),
    (9, 5, 30, "20000,3,3", "神翼觉醒", "将全部六项属性升至满级"),
    (10, 1, 500, "3000,1,0", "百战精兵", "累计击落敌机500架"),
    (11, 2, 1000000, "10000,0,2", "得分大师", "累计获得1000000分"),
    (12, 3, 7, "5000,1,1", "坚持不懈", "连续登录7天"),
]


def task_table():
    return {"task": [{"id": i, "type": t, "need": n, "reward": r, "title": ti, "desc": d}
                     for i, t, n, r, ti, d in TASKS]}


# ---------------------------------------------------------------- base/Novice.json
NAV, PILOT, ENEMY, CMD = 1, 2, 3, 4


def step(lines, after=0.0, event="", time=0.0, finish=0):
    d = {"time": time, "after": after, "finish": finish,
         "content": [{"roleid": r, "content": c} for r, c in lines]}
    if event:
        d["event"] = event
    return d


NOVICE = {
    "gateMap_0": [
        step([(CMD, "欢迎加入神翼战队，飞行员。今天是你的第一次训练飞行。"),
              (NAV, "我是你的领航员小夏。先看看你的战机，它就在屏幕下方。")],
             after=2.0, event="role"),
        step([(NAV, "按住屏幕任意位置拖动，战机就会跟着你的手指移动。"),
              (PILOT, "明白，试试看！")], after=6.0, event="arrow"),
        step([(NAV, "战机会自动开火。击落敌机后捡起蓝色的火力道具，可以提升火力等级。"),
              (NAV, "火力满级后再捡火力道具，就会进入神翼狂暴状态！")], after=8.0),
        step([(NAV, "敌机太多时，点击左下角的必杀按钮，释放神翼风暴！")], after=6.0,
             event="pow"),
        step([(NAV, "右下角是护盾。被击中时会自动启动，还能把敌方子弹全部变成宝石。"),
              (ENEMY, "（截获的敌方通讯）……又一架神翼战机？哼，训练得再好也没用。")],
             after=5.0, event="sheild"),
        step([(CMD, "干得漂亮！训练到此结束，真正的战场在等着你。"),
              (PILOT, "收到，神翼战机随时可以出击！")], event="remove"),
    ],
    "playDesc": [
        step([(NAV, "战机强化完成！升级后的属性会在本场战斗中立即生效。"),
              (PILOT, "火力更猛了，这次一定能拿到更多星星！")], event="remove"),
    ],
    "gateMap_1": [
        step([(CMD, "紧急情况！敌军先遣队突破了近地轨道防线。"),
              (ENEMY, "渺小的人类，这颗星球很快就是我们的了！"),
              (PILOT, "想得美！神翼战机，出击！"),
              (NAV, "前方发现大量侦察机，注意躲避它们的子弹。")], event="remove"),
    ],
    "gateMap_1_end": [
        step([(NAV, "赤焰巡洋舰信号消失，近地轨道恢复安全！"),
              (ENEMY, "哼……这只是开始，环星要塞会让你有来无回。"),
              (PILOT, "有来无回的会是你们。"),
              (CMD, "干得好。补充弹药，准备向小行星带进发。")], event="remove"),
    ],
    "gateMap_2": [
        step([(NAV, "已进入环星碎带，雷达受到碎石干扰，请目视观察。"),
              (ENEMY, "欢迎来到我的要塞，你的旅程到此为止。"),
              (PILOT, "那就看看是谁的旅程先结束。"),
              (CMD, "摧毁要塞的护卫炮艇，打开通往内星系的航道。")], event="remove"),
    ],
    "gateMap_2_end": [
        step([(PILOT, "要塞核心已被摧毁！"),
              (NAV, "碎带里的敌方信号正在快速减少，航道安全了。"),
              (CMD, "航道已经打通。下一站，赤砂峡谷。"),
              (ENEMY, "沙暴会吞没你们的一切……")], event="remove"),
    ],
    "gateMap_3": [
        step([(NAV, "峡谷里风沙很大，敌人在沙暴中布下了浮雷。"),
              (CMD, "浮雷会向四周炸开子弹，尽量在远处击毁它们。"),
              (ENEMY, "沙暴魔像已经苏醒，来品尝大地的愤怒吧！"),
              (PILOT, "我连沙子带石头一起打碎。")], event="remove"),
    ],
    "gateMap_3_end": [
        step([(NAV, "魔像倒下了，沙暴正在平息。"),
              (ENEMY, "冰原上的舰队已经就位，你们赢不了的。"),
              (CMD, "侦测到冰原方向有大规模舰队集结，立刻出发。"),
              (PILOT, "正好，热身结束了。")], event="remove"),
    ],
    "gateMap_4": [
        step([(NAV, "冰原温度极低，注意战机的能量消耗。"),
              (ENEMY, "寒霜巨鲸会把你冻成冰雕，永远留在这片冰原。"),
              (CMD, "敌军母舰正在展开，趁现在打乱它们的阵型。"),
              (PILOT, "那我就先把它们的母舰打沉！")], event="remove"),
    ],
    "gateMap_4_end": [
        step([(PILOT, "巨鲸被击沉了，冰原上的敌舰正在撤退！"),
              (NAV, "正在追踪撤退航线……它们逃向了钢铁要塞。"),
              (CMD, "很好。敌军的指挥中枢钢铁要塞就在前方。"),
              (ENEMY, "你们激怒了我……钢铁要塞会碾碎一切！")], event="remove"),
    ],
    "gateMap_5": [
        step([(CMD, "这是敌军的前线指挥中枢，也是最坚固的防线。"),
              (NAV, "要塞的火力覆盖了整片空域，必要时别吝啬必杀技。"),
              (ENEMY, "来吧，让我看看你的极限在哪里！"),
              (PILOT, "我的极限？你还看不到。")], event="remove"),
    ],
    "gateMap_5_end": [
        step([(NAV, "钢铁要塞陷落！敌军通讯全面中断！"),
              (ENEMY, "不可能……星核大人会为我们复仇……"),
              (CMD, "所有的线索都指向星核深渊。最后一战，准备好了吗？"),
              (PILOT, "随时可以出发。")], event="remove"),
    ],
    "gateMap_6": [
        step([(NAV, "星核能量读数超出上限，这里就是一切的源头。"),
              (ENEMY, "渺小的飞行员，你竟然能走到这里。但一切到此为止。"),
              (CMD, "全体战队掩护神翼战机，为它打开通路！"),
              (PILOT, "结束这场战争吧！")], event="remove"),
    ],
    "gateMap_6_end": [
        step([(ENEMY, "我……竟然败给了……"),
              (NAV, "星核魔神的信号消失了！我们赢了！"),
              (CMD, "你是整个战队的骄傲。欢迎回家，神翼飞行员。"),
              (PILOT, "任务完成。返航！")], event="remove"),
    ],
}

# ---------------------------------------------------------------- animation scripts
LOGIN_ANIMATE = {"main": [
    # slow planet in the upper left, fading in and breathing (11, then 2)
    {"type": 1, "icon": "main/planet.png", "x": 88, "y": 820, "order": 1, "actionType": 11,
     "list": "0.01,0;1.2,255", "delay": 0.2},
    {"type": 1, "icon": "main/ring_glow.png", "x": 88, "y": 820, "order": 2, "actionType": 2,
     "time": 1.6, "startX": 0.6, "startY": 0.6, "endX": 1.25, "endY": 1.25, "delay": 0.3,
     "repeat": 1.2, "autoRemove": 0},
    # light rays behind the logo turning once and vanishing (7)
    {"type": 1, "icon": "main/rays.png", "x": 270, "y": 700, "order": 0, "actionType": 7,
     "rotate": -30, "list": "1.5,30;1.5,90", "delay": 0.5, "repeat": 2.0},
    # a comet crossing the sky (9, hidden at the end)
    {"type": 1, "icon": "main/comet.png", "x": 560, "y": 900, "order": 1, "actionType": 9,
     "list": "1.6,-60,640", "hide": 1, "delay": 1.0, "repeat": 4.0, "ax": 0.2, "ay": 0.5},
    # twinkling stars: pulses (3, 6) and a flash (5)
    {"type": 1, "icon": "main/star_big.png", "x": 420, "y": 860, "order": 1, "actionType": 3,
     "list": "0.3,1.4,1.4;0.3,0.6,0.6;0.3,1.0,1.0", "delay": 0.8, "repeat": 1.5},
    {"type": 1, "icon": "main/star_big.png", "x": 150, "y": 640, "order": 1, "actionType": 6,
     "list": "0.4,1.2,1.2;0.4,0.2,0.2", "delay": 1.6, "repeat": 2.2},
    {"type": 1, "icon": "main/flare.png", "x": 470, "y": 610, "order": 1, "actionType": 5,
     "time": 0.4, "delay": 2.0, "repeat": 3.0},
    # a shock ring that grows and fades (8)
    {"type": 1, "icon": "main/shock_ring.png", "x": 270, "y": 660, "order": 0, "actionType": 8,
     "rotate": 0, "scale": 2.2, "time": 1.0, "delay": 1.2, "repeat": 3.5},
    # the fleet flying in to its place (1)
    {"type": 1, "icon": "main/fleet.png", "x": 270, "y": -80, "order": 1, "actionType": 1,
     "mx": 270, "my": 200, "time": 0.9, "delay": 0.4},
    # a blinking signal light, frame by frame (4)
    {"type": 1, "icon": "main/signal_0.png", "x": 452, "y": 218, "order": 2, "actionType": 4,
     "list": "main/signal_0.png,main/signal_1.png,main/signal_2.png,main/signal_1.png",
     "time": 0.18, "delay": 1.4, "repeat": 0.5},
    # a scanning bar under the fleet (10)
    {"type": 1, "icon": "main/scan_bar.png", "x": 95, "y": 140, "order": 2, "actionType": 10,
     "time": 1.6, "delay": 1.0, "repeat": 0.6},
    # a prepared emitter description (kept for the interval spawner)
    {"type": 3, "file": "spine/menuSpark.plist", "interval": 2.5, "x": 270, "y": 880},
]}

MAIN_ANIMATE = {"main": [
    {"type": 1, "icon": "main/menu_panel.png", "x": 270, "y": 372, "order": 0,
     "actionType": 2, "time": 0.25, "startX": 1.0, "startY": 0.05, "endX": 1.0, "endY": 1.0},
    {"type": 2, "icon": "main/btn_mission.png", "icon1": "main/btn_mission_press.png",
     "tag": 1, "x": -200, "y": 520, "actionType": 1, "mx": 270, "my": 520, "time": 0.3,
     "delay": 0.1},
    {"type": 2, "icon": "main/btn_boss.png", "icon1": "main/btn_boss_press.png",
     "icon2": "main/btn_boss_disable.png", "tag": 2, "x": 740, "y": 410, "actionType": 1,
     "mx": 270, "my": 410, "time": 0.3, "delay": 0.2},
    {"type": 2, "icon": "main/btn_shop.png", "icon1": "main/btn_shop_press.png",
     "icon2": "main/btn_shop_disable.png", "tag": 3, "x": 270, "y": 300, "actionType": 2,
     "time": 0.25, "startX": 0.1, "startY": 0.1, "endX": 1.0, "endY": 1.0, "delay": 0.35},
    {"type": 2, "icon": "main/icon_achieve.png", "icon1": "main/icon_achieve_press.png",
     "tag": 10, "x": 70, "y": -60, "actionType": 9, "list": "0.25,70,104;0.08,70,94",
     "delay": 0.45},
    {"type": 2, "icon": "main/icon_task.png", "icon1": "main/icon_task_press.png",
     "tag": 6, "x": 170, "y": -60, "actionType": 9, "list": "0.25,170,104;0.08,170,94",
     "delay": 0.5},
    {"type": 2, "icon": "main/icon_roulette.png", "icon1": "main/icon_roulette_press.png",
     "tag": 7, "x": 270, "y": -60, "actionType": 9, "list": "0.25,270,104;0.08,270,94",
     "delay": 0.55},
    {"type": 2, "icon": "main/icon_help.png", "icon1": "main/icon_help_press.png",
     "tag": 4, "x": 370, "y": -60, "actionType": 9, "list": "0.25,370,104;0.08,370,94",
     "delay": 0.6},
    {"type": 2, "icon": "main/icon_sound_on.png", "icon1": "main/icon_sound_off.png",
     "toggle": 1, "tag": 5, "x": 470, "y": -60, "actionType": 9,
     "list": "0.25,470,104;0.08,470,94", "delay": 0.65},
    {"type": 2, "icon": "main/icon_music.png", "icon1": "main/icon_music_press.png",
     "tag": 9, "x": 590, "y": 930, "actionType": 1, "mx": 500, "my": 925, "time": 0.25,
     "delay": 0.7},
    {"type": 2, "icon": "main/icon_about.png", "icon1": "main/icon_about_press.png",
     "tag": 8, "x": -50, "y": 930, "actionType": 1, "mx": 40, "my": 925, "time": 0.25,
     "delay": 0.7},
    {"type": 1, "icon": "main/btn_shine.png", "x": 130, "y": 520, "order": 5,
     "actionType": 9, "list": "0.5,410,520", "hide": 1, "delay": 1.2, "repeat": 3.0},
]}

"""Writes docs/content.md: how the content is made, what each gate holds, and the choices
taken where the game's rules leave values open."""

import os

from data import maps, meta, units

NAMES = dict(units.MONSTER_NAMES)
THEMES = {1: "ocean and clouds far below", 2: "deep space, ringed planet, asteroids",
          3: "ochre canyon, sand clouds", 4: "dark ice with cracks, frost",
          5: "steel plating, girders", 6: "violet nebula, energy wisps"}


def gate_rows():
    rows = []
    for i, fn in enumerate(maps.GATES, start=1):
        gs = fn().data()
        normal = [g for g in gs if g["monsterID"] < 4000]
        kinds = sorted({g["monsterID"] for g in normal})
        n = sum(g["monster_number"] for g in normal)
        last = max(g["time_0"] for g in normal)
        boss_t = min(g["time_0"] for g in gs if g["monsterID"] >= 4000)
        drops = {}
        for g in gs:
            for k, v in g["drop"].items():
                drops[k] = drops.get(k, 0) + v * g["monster_number"]
        auras = sorted({g["Modification"] for g in gs if g["Modification"]})
        b1 = units.boss_id(i, 1, units.MISSION)
        b2 = units.boss_id(i, 2, units.MISSION)
        life = {m["id"]: m["life"] for m in units.bosses()}
        rows.append("| %d %s | %s | %d waves, %d enemies until %.0f s | %s | %s (%d / %d, %d / %d) "
                    "at %.0f s | %d× item_up, %d× item_shield, %d× item_bomb | %s |" % (
                        i, meta.GATE_NAMES[i], "%d: %s" % (i, THEMES[i]), len(normal), n, last,
                        ", ".join("%s %d" % (NAMES[k], k) for k in kinds),
                        units.BOSS_NAMES[i - 1], b1, life[b1], b2, life[b2], boss_t,
                        drops.get("item_up", 0), drops.get("item_shield", 0),
                        drops.get("item_bomb", 0), ", ".join(auras) or "–"))
    return "\n".join(rows)


TEXT = """# Content

All content under `assets/` is made by `tools/content/generate.py` from the readable sources
beside it and is committed, so a build never runs the generator.

    tools/content/setup          # Debian packages the generator needs (only when missing)
    tools/content/generate.py    # everything; --only tables,particles,pictures,... for parts

`docs/contact_sheet.png` shows the main sprites (armatures posed from their own files) and
`docs/battle_mock.png` three battle stills assembled from the real pictures; both are
written by the generator too. `tools/battle-sheets` photographs real battles, one sheet per
gate (`docs/battle_gate_N.png`: the first waves, the scrolled background, late waves and the
boss), from headless runs of the game.

`tools/content/generate.py --verify` builds everything into a scratch folder and fails when a
committed file differs from it or when `assets/` holds a file the generator no longer makes;
`scripts/test` runs it when the generator's packages are installed. Keep the recipes free of
arithmetic whose last bits depend on the machine (numpy's float32 powers and transcendental
functions take CPU-specific SIMD paths): products, sums and Python's own `math` are safe.

The last step, `check`, resolves every name the tables and scripts use (skills, monsters,
particle files and their textures, pictures and banking pictures, armatures and the
movements asked of them, sounds, drops, auras, menu icons) and simulates every wave's flight
path: each enemy must be launched, come on screen and be off screen when its wave ends. It
also holds the particle, armature and font files to the rules the generator promises
(every emitter key present, bursts that emit within their duration, keyframes in order with
easing codes 0–30 and `dr` = last keyframe + 1, fonts whose scale matches their page),
and the atlases to theirs (every sheet at most 2048 a side, each picture on one atlas only,
each frame showing exactly its picture's own pixels, within JPEG's error on the background
sheets, a sheet's white texel white with its neighbours).

The `atlases` step packs each screen's pictures into sheets under `assets/atlas/` (listed in
`atlas/atlases.txt`), which the game reads in place of the pictures' own files: `battle`
(units, bullets, effects, pickups, HUD, the plane's shield, the boss's wreck, stage 2's
planet and the dialogs over a battle), `gate_N` (gate N's boss, read only when the boss
first shows), `result` (the result screen and the gold digits), `main`, `select` and `shop`
(the menus), and `bg_N` / `bg_front_N` (each stage's scrolling tiles). An armature's own
sheet holds only the drawn part of each picture (with one transparent texel around it), and
its frame list gives the offset back to the whole picture, so every picture keeps its pixels
and its anchor. The battle's and the menus' sheets hold a block of white whose middle texel
the frame list names in its metadata (`whiteTexel`, "{x,y}"): the game draws colour layers
from it, in the batch of the sheet's pictures around them.

## Sources

| what | where |
|---|---|
| units, skills, bullet patterns, flight paths | `tools/content/data/units.py`, `skills.py`, `bullets.py`, `paths.py` |
| gate maps, boss maps, tutorial map (formations on a time line) | `tools/content/data/maps.py` |
| upgrades, scoring, backgrounds, level select, tasks, dialogue, menu scripts | `tools/content/data/meta.py` |
| planes and enemies (symmetric outline recipes) | `tools/content/art/ships.py`, `parts.py` |
| the six bosses (one recipe each: outlines of both forms, surface, guns, ornament) | `tools/content/art/bosses.py` |
| the dialogue speakers | `tools/content/art/portraits.py` |
| menus, HUD, icons | `tools/content/art/ui.py`, `text_art.py` |
| backgrounds (periodic noise, cut into seamless tile pairs) | `tools/content/art/backgrounds.py` |
| bullet and effect textures | `tools/content/art/fx.py` |
| armatures (bones, keyframes) | `tools/content/armatures.py` |
| sound effects (synthesis recipes, levelled) | `tools/content/audio/recipes.py` |
| music (tracks as sections over chord progressions) | `tools/content/audio/music.py` |

## Layout of assets/

| folder | holds |
|---|---|
| `base/`, `test/` | the data tables; `test/` also holds unit pictures (`hero_N.png`, `enemy/…`), unit armatures (`test/spine/`), bullets (`test/bullet/`), flight paths (`test/path/`) and the destruction, hit and aura effects (`destroy_0N`, `hit_*`, `aura_*`) |
| `spine/` | the UI armatures (`logo`, `jiazai`, `jiesuan`, `jiesuan2`, `dun`, `boss_si2`, `name`, `xingqiuguang`, `xuangguang`) and the menu particle files |
| `game/`, `pause/`, `result/`, `main/`, `selectPlane/`, `selectGate/`, `shop/`, `bottom/`, `activite/`, `loginAward/` | the pictures of each screen, by the names the screens use |
| `bg/` | back tiles `bg_N_0/1.jpg`, front tiles `bg_front_N_0/1.png`, `ball.png`, decoration emitters |
| `mp3/`, `ogg/` | effects by full path (`mp3/`) and by short name (`ogg/`); the music loops `ogg/music_menu0.ogg` (menus), `music_play0` (battles), `music_boss0` (bosses) |
| `icon/` | the program's icon `zephyrix.png` (256 × 256: the first plane on a night-sky tile), for the window and the desktop menu |

## Gates

Every gate is about two minutes of waves and then its two-stage boss (first stage 40xx,
second stage 41xx, which waits far in the future and is launched only by the first stage's
transformation; the second stage's group is the finishing group).

| gate | picture set | waves | enemy kinds | boss (ids, life) | power-ups and items | auras |
|---|---|---|---|---|---|---|
{GATES}

Later gates bring in the heavier kinds earlier, launch waves closer together and give their
bosses more patterns: every first stage fans, streams and rings (needles from gate 3, big
orbs from gate 5), every second stage spins spirals, sprays, fires twin beams from its
cannons and double rings (rain from the top edge from gate 2, a counter-spiral from gate 4),
and bullets get faster gate by gate.

The tutorial (`test/Map_teach.json`) has gentle waves with plenty of power-ups and no
finishing group: the tutorial script "gateMap_0" ends the training flight (its "sheild" step
makes the final "remove" go through the end-of-level sequence).

Boss maps (`test/Map_NN_boss.json`) hold the members `map_NN_boss_00` to `_03`. The
difficulty select stores 1 (normal), 2 (hard) and 3 (hell); 0 is the value before any
choice. 00 and 01 are the normal fight, 02 hard, 03 hell. Hard and hell use their own boss
records (ids +10 and +20: 1.5× and 2× life, denser and faster patterns) and add warm-up
waves.

## Planes

| id | name | main weapon (levels 0–5) | auxiliary | super |
|---|---|---|---|---|
| 1000 | 飞空承影 | blue twin pulse, 2 → 7 streams fanning out | aimed wing missiles, 2 → 4 | 7-way golden fan + missiles |
| 1100 | 七星龙渊 | jade spread, 3 → 11 ways | side shots, 2 → 6 | 7-way golden fan + missiles |
| 1200 | 朱曦素影 | golden beam riding on the plane (bullet kind 1), thickening, side beams from level 2 | aimed gold orbs | triple wide beam + missiles |
| 1300 | 雷霆之翼 | heavy cyan thunder bolts, 2 → 7 | spark streams | 7-way golden fan + missiles |

The bomb is the skill "skill_super" (bullet kind 2): six emitters along the bottom edge
fire large golden comets with flame trails up the screen while it lasts, a burning curtain
over the whole width. The super weapon fires white-gold lances in a wide halo.

## Bosses and effects

Each gate's boss has its own silhouette and guns: 1 a crimson arrowhead cruiser with blade
wings and flame vents, 2 a disc fortress on a turning ring with four pods, 3 a sandstone
golem with huge pincers, 4 a long frost whale with flippers and a tail fluke, 5 a square
steel deck carrying four turrets and twin-barrel guns, 6 a horned crystal demon with bat
wings and orbiting stars. All share the bone and movement names the game and the checker
know (hull, wings, cannons, core, eyes, muzzle flash; idle, attack, transform, idle2,
attack2); the second form is the same boss broken open, its surface pattern glowing in the
core colour. The attack movements flash the boss's own muzzle star and move its ornament
(vents flare, the ring spins, pincers snap, flukes sweep, turrets recoil, stars flare).

A kill plays the fire of its destruction effect and, beside it, the layers the content has
under the same name: "<effect>_flash" (a white-hot flash for a fifth of a second),
"<effect>_ring" (a shock ring running outwards) and "<effect>_debris" (tumbling shards).
Small enemies (destroy_01) get flash and ring, bigger ones debris as well, and the scale
grows with the enemy. A boss's explosion (`spine/boss_si2`) throws debris from a particle
display on its "debris" bone.

## Choices where the rules leave values open

- Player fire is cool (blue, jade, gold-white, cyan) and additive; enemy fire is warm (pink,
  red, magenta, orange) with a white core and a dark rim, drawn normally. Backgrounds are
  dark and low in saturation, and show nothing bright in the enemy-fire colours (lights on
  the steel set are dim teal slits). The content checker measures every bullet picture on
  every background set and wants a colour difference of at least ΔE 40 at the worst
  twentieth of places.
- A bullet's hit circle is its full particle size, so bullets use boxes ("sx", "sy") close
  to their drawn body; the bomb and the gold orbs keep circles. Boxes of angled bullets are
  nearly square, because the box is turned by the particle's rotation read as radians.
- The plane's hit circle is 8 units; its life is 1: a hit that no shield absorbs destroys
  it and the free revive is offered.
- Enemy skills run for as long as the enemy lives; boss skills are finite bursts with start
  delays, so that a boss cycles its set (a cycle lasts 15 to 25 s).
- Monster boxes: the game lifts a box by |half picture height − half box height|; the data
  puts that amount back with "size_y_var", so the box sits on the drawn body (for animated
  enemies the picture is the 4 × 4 "001.png").
- Waves: the first step runs on a many-particle "w_" path whose emission interval spaces the
  enemies (0.45 s, tight 0.3 s); further steps run on one-particle "s_" paths that emit at
  once and stop, so an enemy never jumps back. Every wave ends with a 0.4-s step off screen,
  so that a kill during the real exit does not withdraw the rest.
- A boss sways for about four minutes per stage; if it is not beaten by then it gets away
  and the mission fails.
- Scoring ("score_lv"): six thresholds at 10, 25, 40, 55, 70 and 85 % of the gate's best
  possible score (all enemies plus the final boss stage), matching the six star slots;
  "score_rate" pays 4 to 10 % of the score as coins.
- Upgrades: prices 3000 to 60000 per level (a little less for the diamond, baoji, hudun and
  fengbao lines); displayed values follow the shop's texts (diamond 0–100 %, fire levels
  1–6, seconds 0–5, shields 0–5).
- Tasks: type 0 counts "merit" (winning gate N adds N + 1; gate 1 adds nothing, as it has
  no lock key), type 5 counts upgrades; a few tasks of types 1, 2 and 3 (kills, score,
  login) are listed but never advance.
- Level select: six slots on an ellipse, eight points per path; the front slot is at the
  bottom centre, dragging right carries every planet one slot to the right.
- Animated units also have a picture under their model name (their idle pose), so every
  model name is a real file.
- Every movement has a timeline for each bone that shows a display in its setup pose; a
  bone the movement leaves alone gets one still keyframe at frame 0, because the engine
  hides bones without a timeline while a movement plays.
- Sounds are mono 22.05 kHz (32 kbit/s mp3 for effects; Vorbis q −1 for effects, q 0 for
  music). Music is Ogg Vorbis only, because an MP3 stream carries padding at both ends
  that a looping player plays as a gap at every turn.
- Music loops run 60 to 120 s (menus 80 s, battles 80 s, bosses 76.8 s) and loop without a
  seam: a track is rendered once around and the tails of its last notes are folded onto
  its start, every drum hit rises over a millisecond or two, and pads are held into the
  next chord. The checker wants no step at the join larger than the waveform's own steps
  nearby and at most 10 ms below −40 dBFS across it.
- Every effect is levelled to −13 LK (K-weighted, loudest 200 ms); the weapon sounds a skill
  repeats while it fires sit at −21 LK, so steady fire never buries pick-ups and alarms.
  The checker allows ±1.5 dB on the encoded files.
- The main menu preloads "test_sound_1.mp3" to "_3" by bare name; copies sit at the root
  beside the "mp3/" originals it plays.

## What the code side must allow

- The loading screen's folders contain files that are not pictures under names the game
  fixes (`game/score_number.fnt`, `spine/*.plist`, `bg/*.plist`): the texture loader must
  report every requested file, decodable or not, or the loading screen would never close.
"""


MENU_SCRIPTS = """
## The menu scripts

`base/loginAniamte.json` (the title's decoration, played into a layer scaled to 1.1) and
`base/mainAniamte.json` (the main menu) are lists of elements: type 1 sprites and progress
bars with one of the action types 1 to 11, type 2 buttons (a plain button with an
optional disabled picture "icon2", or a two-state toggle with "toggle"), and type 3
particle descriptions, which the game spawns again every "interval" seconds for as long as
their screen runs (their texture is looked up in `spine/`). Buttons never hide at the end
of their moves.

The main menu tells its buttons apart by tag, and the checker wants all ten: 1 mission
mode, 2 boss mode and 3 shop (these two want a disabled picture: they stay locked until
the tutorial battle is flown), 4 and 8 help, 5 the sound toggle (its second state is
"off"), 6 mission board, 7 roulette, 9 music, 10 achievements. The shop's first-visit hint cuts
its hole from the shop button's place as the script creates it, so that button should be
placed where it ends (scale it in rather than move it).
"""


def write_all(root):
    docs = os.path.normpath(os.path.join(root, "..", "docs"))
    os.makedirs(docs, exist_ok=True)
    with open(os.path.join(docs, "content.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(TEXT.replace("{GATES}", gate_rows()) + MENU_SCRIPTS)

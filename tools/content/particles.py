"""Particle files: bullets, flight paths, explosions and hits, auras, background and menu
decorations. Each file names a texture beside it."""

import math
import os

from art import fx
from data import bullets, meta, paths
from lib import draw
from lib.plist import particle


def tex(root, folder, name, img):
    draw.save_png(img, os.path.join(root, folder, name + ".png"))
    return name + ".png"


def write_bullets(root):
    folder = "test/bullet"
    for name, make in fx.BULLETS.items():
        tex(root, folder, name, make())
    for name, (texture, rate, life, extra) in bullets.PATTERNS.items():
        player = bullets.is_player(name)
        kw = dict(maxParticles=max(1, int(round(rate * life))), particleLifespan=life,
                  duration=-1.0, angle=90.0 if player else -90.0,
                  speed=900.0 if player else 200.0, startParticleSize=24.0,
                  finishParticleSize=-1.0, positionType=1, additive=player,
                  start=(1, 1, 1, 1), finish=(1, 1, 1, 1))
        kw.update(extra)
        particle(os.path.join(root, folder, name + ".plist"), texture + ".png", **kw)


def write_paths(root):
    folder = "test/path"
    t = tex(root, folder, "dot", fx.dot())
    for name, (mx, life, duration, extra) in paths.PATHS.items():
        kw = dict(maxParticles=mx, particleLifespan=life, duration=duration, angle=-90.0,
                  speed=200.0, startParticleSize=1.0, finishParticleSize=1.0,
                  start=(1, 1, 1, 0), finish=(1, 1, 1, 0), positionType=0)
        kw.update(extra)
        particle(os.path.join(root, folder, name + ".plist"), t, **kw)


def burst_pool(n, duration, life):
    """An emitter emits maxParticles / lifespan per second while its duration runs, so a
    burst of n particles in `duration` seconds needs this pool size."""
    return int(math.ceil(n / duration * life))


def explosion(path, texture, color_a, color_b, n, speed, size, life=0.7):
    """A fireball: puffs that swell as they slow and cool from white-hot to a dark red."""
    particle(path, texture, maxParticles=burst_pool(n, 0.12, life), particleLifespan=life,
             particleLifespanVariance=life * 0.3, duration=0.12, angle=90.0,
             angleVariance=180.0, speed=speed * 0.6, speedVariance=speed * 0.45,
             startParticleSize=size, startParticleSizeVariance=size * 0.4,
             finishParticleSize=size * 1.5, radialAcceleration=-speed * 0.5,
             start=color_a, finish=color_b, start_var=(0.0, 0.1, 0.05, 0),
             rotationStart=0, rotationEnd=180, rotationEndVariance=90,
             additive=True, positionType=0)


def write_effects(root):
    folder = "test"
    fire = tex(root, folder, "fx_fire", fx.soft("#ffffff", 48, 1.6))
    sparkt = tex(root, folder, "fx_spark", fx.spark("#ffffff"))
    orange = (1.0, 0.8, 0.45, 0.65)
    red = (0.9, 0.15, 0.05, 0.0)
    explosion(os.path.join(root, folder, "destroy_01.plist"), fire, orange, red, 32, 150, 44)
    explosion(os.path.join(root, folder, "destroy_02.plist"), fire, orange, red, 50, 200, 58)
    explosion(os.path.join(root, folder, "destroy_03.plist"), fire, orange, red, 90, 280, 80,
              life=1.0)
    explosion(os.path.join(root, folder, "destroy_04.plist"), fire, (0.6, 0.9, 1.0, 1.0),
              (0.1, 0.3, 1.0, 0.0), 70, 240, 64, life=0.9)
    explosion(os.path.join(root, folder, "destroy_05.plist"), fire, (1.0, 0.85, 0.4, 1.0),
              (1.0, 0.2, 0.1, 0.0), 160, 380, 100, life=1.3)
    write_kill_layers(root, folder)
    hits = {"hit_blue": (0.5, 0.85, 1.0), "hit_green": (0.4, 1.0, 0.7),
            "hit_gold": (1.0, 0.85, 0.35), "hit_cyan": (0.6, 1.0, 1.0),
            "hit_pink": (1.0, 0.45, 0.7)}
    for name, (r, g, b) in hits.items():
        particle(os.path.join(root, folder, name + ".plist"), sparkt,
                 maxParticles=burst_pool(8, 0.05, 0.22),
                 particleLifespan=0.22, particleLifespanVariance=0.08, duration=0.05,
                 angle=-90.0, angleVariance=70.0, speed=170.0, speedVariance=60.0,
                 startParticleSize=24.0, startParticleSizeVariance=6.0,
                 finishParticleSize=4.0, start=(r, g, b, 1.0), finish=(r, g, b, 0.0),
                 additive=True, positionType=0)
    auras = {"aura_fire": ((1.0, 0.55, 0.15, 0.9), (1.0, 0.1, 0.0, 0.0), 90.0),
             "aura_ice": ((0.55, 0.85, 1.0, 0.9), (0.2, 0.4, 1.0, 0.0), 90.0),
             "aura_elite": ((1.0, 0.9, 0.4, 0.9), (0.8, 0.3, 1.0, 0.0), 0.0)}
    for name, (a, b, gy) in auras.items():
        particle(os.path.join(root, folder, name + ".plist"), fire, maxParticles=36,
                 particleLifespan=0.8, particleLifespanVariance=0.2, duration=-1.0,
                 angle=90.0, angleVariance=180.0, speed=40.0, speedVariance=15.0,
                 gravityy=gy, sourcePositionVariancex=34.0, sourcePositionVariancey=24.0,
                 startParticleSize=34.0, startParticleSizeVariance=10.0,
                 finishParticleSize=8.0, start=a, finish=b, additive=True, positionType=1)
    # the hero highlight of the tutorial (found at the search-path root)
    lp = tex(root, "", "light_point", fx.ring("#ffffff", 64, 5))
    particle(os.path.join(root, "light_point.plist"), lp, maxParticles=6,
             particleLifespan=1.2, duration=-1.0, speed=0.0, startParticleSize=40.0,
             finishParticleSize=170.0, start=(1.0, 0.95, 0.5, 0.9),
             finish=(1.0, 0.8, 0.2, 0.0), additive=True, positionType=2)


# The layers a kill plays beside its fire (the game looks for "<effect>_flash", "_ring" and
# "_debris"): scale grows with the enemy, so small fry pop and big ships blow apart.
KILL_LAYERS = {
    # effect: (flash size, ring size, debris count, debris speed, tint of flash and ring)
    "destroy_01": (110, 150, 0, 0, (1.0, 0.85, 0.55)),
    "destroy_02": (150, 220, 10, 220, (1.0, 0.82, 0.5)),
    "destroy_03": (230, 360, 18, 300, (1.0, 0.78, 0.45)),
    "destroy_04": (200, 300, 14, 260, (0.7, 0.9, 1.0)),
    "destroy_05": (420, 640, 30, 380, (1.0, 0.85, 0.55)),
}


def write_kill_layers(root, folder):
    flash = tex(root, folder, "fx_flash", fx.flash_burst())
    ring = tex(root, folder, "fx_ring", fx.shock_ring())
    shard = tex(root, folder, "fx_debris", fx.debris())
    for name, (fsize, rsize, shards, speed, (r, g, b)) in KILL_LAYERS.items():
        base = os.path.join(root, folder, name)
        # one white-hot flash, gone in a fifth of a second
        particle(base + "_flash.plist", flash, maxParticles=burst_pool(2, 0.04, 0.2),
                 particleLifespan=0.2, duration=0.04, speed=0.0,
                 startParticleSize=fsize * 0.5, finishParticleSize=fsize,
                 rotationStart=0, rotationStartVariance=45,
                 start=(1.0, 1.0, 1.0, 1.0), finish=(r, g, b, 0.0), additive=True,
                 positionType=0)
        # the shock ring runs outwards and thins
        particle(base + "_ring.plist", ring, maxParticles=burst_pool(1, 0.03, 0.5),
                 particleLifespan=0.5, duration=0.03, speed=0.0,
                 startParticleSize=rsize * 0.2, finishParticleSize=rsize,
                 start=(r, g, b, 0.95), finish=(r, g * 0.7, b * 0.5, 0.0), additive=True,
                 positionType=0)
        if shards:
            # tumbling hull shards, hot at first, thrown out and falling behind the scroll
            particle(base + "_debris.plist", shard, maxParticles=burst_pool(shards, 0.05, 0.9),
                     particleLifespan=0.9, particleLifespanVariance=0.25, duration=0.05,
                     angle=90.0, angleVariance=180.0, speed=speed, speedVariance=speed * 0.5,
                     gravityy=-420.0, radialAcceleration=-speed * 0.6,
                     startParticleSize=14.0, startParticleSizeVariance=8.0,
                     finishParticleSize=8.0, rotationStart=0, rotationStartVariance=180,
                     rotationEnd=540, rotationEndVariance=360,
                     start=(1.0, 0.9, 0.7, 1.0), finish=(0.45, 0.4, 0.4, 0.0),
                     positionType=0)


def write_decor(root):
    folder = "bg"
    soft = tex(root, folder, "p_soft", fx.soft("#ffffff", 32, 1.8))
    star = tex(root, folder, "p_star", fx.spark("#ffffff"))
    flake = tex(root, folder, "p_flake", fx.flake())
    puff = tex(root, folder, "p_puff", fx.smoke())
    streak = tex(root, folder, "p_streak", fx.streak())
    common = dict(positionType=1, duration=-1.0)
    specs = {
        "twinkle": (star, dict(maxParticles=14, particleLifespan=2.2,
                               particleLifespanVariance=0.8, speed=0.0,
                               sourcePositionVariancex=270, sourcePositionVariancey=240,
                               startParticleSize=10, startParticleSizeVariance=6,
                               finishParticleSize=2, start=(0.8, 0.9, 1.0, 0.9),
                               finish=(0.8, 0.9, 1.0, 0.0), additive=True)),
        "cloud_drift": (puff, dict(maxParticles=6, particleLifespan=6.0, speed=8.0,
                                   angle=0.0, angleVariance=180, sourcePositionVariancex=260,
                                   sourcePositionVariancey=400, startParticleSize=160,
                                   startParticleSizeVariance=60, finishParticleSize=200,
                                   start=(0.85, 0.9, 1.0, 0.18),
                                   finish=(0.85, 0.9, 1.0, 0.0))),
        "dust": (soft, dict(maxParticles=18, particleLifespan=4.0, speed=20.0, angle=-120.0,
                            angleVariance=20, sourcePositionVariancex=270,
                            sourcePositionVariancey=300, startParticleSize=6,
                            startParticleSizeVariance=3, finishParticleSize=3,
                            start=(0.8, 0.75, 0.7, 0.6), finish=(0.8, 0.75, 0.7, 0.0))),
        "sand": (streak, dict(maxParticles=16, particleLifespan=2.5, speed=120.0, angle=-10.0,
                              angleVariance=8, sourcePositionVariancex=300,
                              sourcePositionVariancey=200, startParticleSize=36,
                              startParticleSizeVariance=12, finishParticleSize=30,
                              start=(0.95, 0.75, 0.5, 0.35), finish=(0.95, 0.7, 0.45, 0.0))),
        "ember": (soft, dict(maxParticles=20, particleLifespan=3.0, speed=50.0, angle=90.0,
                             angleVariance=25, sourcePositionVariancex=80,
                             startParticleSize=10, startParticleSizeVariance=4,
                             finishParticleSize=2, gravityx=10,
                             start=(1.0, 0.6, 0.2, 0.9), finish=(1.0, 0.2, 0.05, 0.0),
                             additive=True)),
        "snow": (flake, dict(maxParticles=30, particleLifespan=6.0, speed=40.0, angle=-100.0,
                             angleVariance=15, sourcePositionVariancex=290,
                             sourcePositionVariancey=40, startParticleSize=14,
                             startParticleSizeVariance=8, finishParticleSize=10,
                             rotationStart=0, rotationEnd=360, rotationEndVariance=180,
                             start=(0.9, 0.95, 1.0, 0.8), finish=(0.9, 0.95, 1.0, 0.0))),
        "spark": (star, dict(maxParticles=16, particleLifespan=0.8, speed=120.0, angle=-60.0,
                             angleVariance=40, gravityy=-300, startParticleSize=10,
                             finishParticleSize=2, start=(1.0, 0.85, 0.4, 1.0),
                             finish=(1.0, 0.4, 0.1, 0.0), additive=True)),
        "steam": (puff, dict(maxParticles=10, particleLifespan=3.0, speed=40.0, angle=90.0,
                             angleVariance=12, startParticleSize=40, finishParticleSize=120,
                             sourcePositionVariancex=10, start=(0.9, 0.9, 0.95, 0.3),
                             finish=(0.9, 0.9, 0.95, 0.0))),
        "mote": (soft, dict(maxParticles=24, particleLifespan=4.0, speed=15.0, angle=90.0,
                            angleVariance=180, sourcePositionVariancex=270,
                            sourcePositionVariancey=400, startParticleSize=14,
                            startParticleSizeVariance=8, finishParticleSize=4,
                            start=(0.75, 0.55, 1.0, 0.7), finish=(0.4, 0.8, 1.0, 0.0),
                            additive=True)),
    }
    assert set(specs) == set(meta.DECOR_EMITTERS)
    for name, (t, kw) in specs.items():
        d = dict(common)
        d.update(kw)
        particle(os.path.join(root, folder, name + ".plist"), t, **d)


def write_menu(root):
    folder = "spine"
    star = tex(root, folder, "pt_star", fx.spark("#ffffff"))
    soft = tex(root, folder, "pt_soft", fx.soft("#ffffff", 32, 1.8))
    streak = tex(root, folder, "pt_streak", fx.streak())
    # The battle's rampage bar sparkles with its own copy of the star, on the battle sheet
    # with the bar (the menus draw the other).
    battle_star = tex(root, folder, "jingdutiao_star", fx.spark("#ffffff"))
    specs = {
        "NewParticle_1": (star, dict(maxParticles=18, particleLifespan=1.6,
                                     particleLifespanVariance=0.5, speed=10, angleVariance=180,
                                     sourcePositionVariancex=120, sourcePositionVariancey=60,
                                     startParticleSize=16, startParticleSizeVariance=8,
                                     finishParticleSize=2, start=(1.0, 0.95, 0.7, 1.0),
                                     finish=(0.6, 0.8, 1.0, 0.0), additive=True,
                                     duration=-1.0)),
        "activiteStar": (star, dict(maxParticles=20, particleLifespan=2.5,
                                    particleLifespanVariance=0.8, speed=60, speedVariance=30,
                                    angle=90, angleVariance=25, sourcePositionVariancex=250,
                                    startParticleSize=14, startParticleSizeVariance=6,
                                    finishParticleSize=3, start=(0.7, 0.9, 1.0, 1.0),
                                    finish=(1.0, 0.9, 0.6, 0.0), additive=True,
                                    duration=-1.0)),
        "selectPlane": (soft, dict(maxParticles=30, particleLifespan=1.8,
                                   particleLifespanVariance=0.6, speed=70, speedVariance=30,
                                   angle=90, angleVariance=15, sourcePositionVariancex=150,
                                   startParticleSize=12, startParticleSizeVariance=6,
                                   finishParticleSize=2, start=(0.4, 0.85, 1.0, 0.9),
                                   finish=(0.7, 0.95, 1.0, 0.0), additive=True,
                                   duration=-1.0)),
        "star3_1": (star, dict(maxParticles=10, particleLifespan=1.4,
                               particleLifespanVariance=0.4, speed=8, angleVariance=180,
                               sourcePositionVariancex=240, sourcePositionVariancey=30,
                               startParticleSize=12, startParticleSizeVariance=5,
                               finishParticleSize=2, start=(1.0, 0.95, 0.6, 1.0),
                               finish=(1.0, 0.8, 0.3, 0.0), additive=True, duration=-1.0)),
        "Strikethrough": (streak, dict(maxParticles=12, particleLifespan=0.35,
                                       particleLifespanVariance=0.1, speed=420, angle=0,
                                       angleVariance=4, sourcePositionVariancex=60,
                                       sourcePositionVariancey=14, startParticleSize=60,
                                       finishParticleSize=20, start=(1.0, 1.0, 0.8, 1.0),
                                       finish=(1.0, 0.8, 0.3, 0.0), additive=True,
                                       duration=0.3)),
        "jingdutiao_1": (battle_star, dict(maxParticles=14, particleLifespan=0.7,
                                    particleLifespanVariance=0.2, speed=60, angle=90,
                                    angleVariance=50, sourcePositionVariancex=10,
                                    sourcePositionVariancey=80, startParticleSize=14,
                                    finishParticleSize=2, start=(1.0, 0.7, 0.3, 1.0),
                                    finish=(1.0, 0.3, 0.6, 0.0), additive=True,
                                    duration=0.5)),
        "menuSpark": (star, dict(maxParticles=25, particleLifespan=1.0, speed=40,
                                 angleVariance=180, sourcePositionVariancex=200,
                                 startParticleSize=14, finishParticleSize=2,
                                 start=(0.9, 0.95, 1.0, 1.0), finish=(0.6, 0.8, 1.0, 0.0),
                                 additive=True, duration=0.4)),
    }
    for name, (t, kw) in specs.items():
        kw.setdefault("positionType", 0)
        particle(os.path.join(root, folder, name + ".plist"), t, **kw)


def write_all(root):
    write_bullets(root)
    write_paths(root)
    write_effects(root)
    write_decor(root)
    write_menu(root)

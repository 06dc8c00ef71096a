"""Renders the sound recipes and encodes them: effects named by path under mp3/ and by
short name under ogg/, music tracks under ogg/ (Ogg Vorbis loops without a gap; MP3 pads
the start and the end of a stream, which a looping player hears at every turn)."""

import os
import shutil
import subprocess
import tempfile

from audio import music, recipes
from lib.synth import write_wav

MP3 = ["button", "button_action", "Item_gold", "Item_shield", "Item_up", "Transform_hero_0",
       "Transform_hero_1", "boss_explo_00", "boss_explo_01", "Select", "select_enhance",
       "enhance", "test_sound_1", "test_sound_2", "test_sound_3", "shot_pulse", "shot_leaf",
       "shot_beam", "shot_bolt", "shot_super", "bomb_fire", "boss_shot", "boss_beam"]
OGG = ["get_item_gold", "get_item", "player_level_up", "explosion0", "game_over", "item_buy",
       "music_menu0", "music_play0", "music_boss0", "explosion1", "explosion3",
       "explosion_big", "sprint", "warning", "count", "Transform_boss"]
# the main menu preloads these by bare name
ROOT_COPIES = ["test_sound_1", "test_sound_2", "test_sound_3"]
MUSIC = {"music_menu0", "music_play0", "music_boss0"}


def encode_mp3(wav, out, music):
    subprocess.run(["lame", "--silent", "-m", "m", "-b", "48" if music else "32",
                    "--resample", "22.05", wav, out], check=True)


def encode_ogg(wav, out, music):
    # a fixed stream serial keeps the output identical from run to run
    serial = str(sum(ord(ch) for ch in os.path.basename(out)) + 1000)
    subprocess.run(["oggenc", "-Q", "-q", "0" if music else "-1", "-s", serial, "-o", out, wav],
                   check=True)


def write_all(root):
    sounds = recipes.sfx()
    sounds.update(music.tracks())
    with tempfile.TemporaryDirectory() as tmp:
        def wav(name):
            p = os.path.join(tmp, name + ".wav")
            if not os.path.exists(p):
                write_wav(p, sounds[name])
            return p
        os.makedirs(os.path.join(root, "mp3"), exist_ok=True)
        os.makedirs(os.path.join(root, "ogg"), exist_ok=True)
        for name in MP3:
            encode_mp3(wav(name), os.path.join(root, "mp3", name + ".mp3"), name in MUSIC)
        for name in OGG:
            encode_ogg(wav(name), os.path.join(root, "ogg", name + ".ogg"), name in MUSIC)
        for name in ROOT_COPIES:
            shutil.copyfile(os.path.join(root, "mp3", name + ".mp3"),
                            os.path.join(root, name + ".mp3"))

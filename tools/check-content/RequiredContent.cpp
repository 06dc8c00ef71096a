/*
 * Gathers the names of the files that the game needs into tables by kind, each entry carrying the
 * set of places that use it. The names come from three sources: fixed lists and number ranges, the
 * loaded catalogue, and the main menu's JSON scripts. All of them go through the same small
 * registering methods, which merge repeated names, so the sources may overlap freely. A record
 * that cannot give a usable name becomes a problem line instead. The catalogue pass reads global
 * lists and the shared data model, so these must be loaded before it runs; the tables are only
 * read by the checks afterwards.
 */
#include "tools/check-content/RequiredContent.h"

#include <json/json.h>

#include <algorithm>
#include <sstream>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/MapBg.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/core/Format.h"
#include "engine/formats/JsonDocument.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"

using engine::format;

namespace {

// Bounds the gates of the level select, the battle background sets and the maps asked of the
// catalogue. All of these are numbered from 1.
constexpr int kGateCount = 6;
constexpr int kPlaneCount = 4;
constexpr int kFireLevels = 6;  // gauge pictures 1 to 5, the rampage bar 6
constexpr int kUpgradeLevels = 6;
constexpr int kAttributeCount = 6;
constexpr int kCountdownFrom = 3;  // the pause layer counts 3, 2, 1, 0
constexpr int kLoginDays = 7;
const char32_t* const kDigits = U"0123456789";

// The main menu dispatches its script's buttons by tag; a tag missing from the script is a
// screen or switch the player cannot reach.
const char* const kMenuScript = "base/mainAniamte.json";
// Each tag is paired with a text that serves only the message for a missing button. addScript()
// compares the tags with those of the type 2 elements it has met.
const std::pair<int, const char*> kMenuButtons[] = {
    {1, "mission mode"}, {2, "endless mode"},  {3, "shop"},     {4, "help"},
    {5, "sound switch"}, {6, "mission board"}, {7, "roulette"}, {8, "about"},
    {9, "music switch"}, {10, "achievements"}};
// Has to agree with the sound switch's entry in the table above. The script's button with this tag
// must also have a "toggle" member.
constexpr int kSoundButtonTag = 5;

// Names in one screen or part of the game, separated by white space.
struct FixedNames {
    // Goes into the set of users of each name, so "main menu" shows up in a message as "used by
    // main menu".
    const char* user;
    const char* names;
};

// A name may stand under several users, as game/close.png does; the table keeps one entry with
// several users. Where a list goes on in the next string literal, the space before the closing
// quote is needed, because the compiler joins the literals and two names would run together.
const FixedNames kPictures[] = {
    {"menus", "bg.jpg mask.png"},
    {"main menu", "main/clickStart.png main/liubian.png"},
    {"about panel", "main/helpBg.png game/close.png game/close_press.png"},
    {"hero plane", "001.png game/sheild.png game/sheild1.png game/sheild2.png"},
    {"battle HUD",
     "game/headBg.png game/strok.png game/score.png game/pause.png game/pause_press.png "
     "game/pow.png game/pow_press.png game/emp.png game/emp_press.png game/energyBg.png "
     "game/bossbg.png game/blood1.png game/blood2.png game/bossIcon.png"},
    {"level-up banner",
     "game/label_fury.png game/lable_addLevel.png game/shandian_1.png game/shandian_2.png "
     "game/shandian_3.png"},
    {"boss entrance",
     "game/bossEnterBg.png game/bossEnter_1.png game/bossEnter_2.png game/bossEnter_3.png"},
    {"pickups", "game/item_bg.png game/item_bg1.png"},
    {"pause menu",
     "pause/reverse.png pause/reverse1.png pause/continue.png pause/continue_press.png "
     "pause/exit.png pause/exit_press.png"},
    {"result screen",
     "result/bg.png result/star1.png result/star2.png result/continue.png "
     "result/continue_press.png result/restart.png result/restart_press.png result/shop.png "
     "result/shop_press.png game/close.png game/close_press.png result/X20.png "
     "result/reward_title.png result/fail.png"},
    {"revive offer", "game/revive.png game/get.png game/get_press.png game/close.png"},
    {"battle dialogue",
     "game/dialog.png game/npc.png game/player.png game/badman.png game/commander.png "
     "game/hand.png"},
    {"prompt dialog",
     "pause/bg.png pause/confirm.png pause/confirm_press.png pause/cancel.png "
     "pause/cancel_press.png"},
    {"hangar",
     "selectPlane/selectPlaneTop.png selectPlane/selectPlaneBottom.png selectPlane/light_1.png "
     "selectPlane/light_2.png selectPlane/light_3.png selectPlane/selectPlaneBg1.png"},
    {"bottom bar",
     "bottom/selectBottom.png bottom/back.png bottom/back_press.png bottom/startGate.png "
     "bottom/startGate_press.png selectPlane/playStarLight_1.png "
     "selectPlane/playStarLight_2.png selectPlane/start.png"},
    {"level select",
     "bg.jpg mask.png result/star1.png result/star2.png "
     "selectGate/selectGateBg.png selectGate/selectGateBg1.png selectGate/select.png "
     "selectGate/select1.png selectGate/unlock.png selectGate/click.png selectGate/last.png "
     "selectGate/after.png"},
    {"difficulty select",
     "selectGate/selectBg.png selectGate/normal.png selectGate/normal_press.png "
     "selectGate/hard.png selectGate/hard_press.png selectGate/hell.png "
     "selectGate/hell_press.png"},
    {"shop",
     "shop/plane1.png shop/role.png shop/coin.png shop/addLevel.png shop/fullLevel.png "
     "shop/title.png selectGate/selectGateBg1.png selectPlane/selectPlaneTop.png"},
    {"events panel",
     "activite/bg.png activite/killPlane.png activite/diamond.png activite/score.png "
     "activite/item.png activite/getEnd.png activite/get.png activite/get_press.png"},
    {"reward panel", "game/coin_03_0.png game/emp.png game/pow.png"},
    {"daily reward",
     "loginAward/bg.png loginAward/select.png loginAward/select7.png loginAward/get.png "
     "loginAward/get_press.png"},
    {"roulette", "game/icon.png"},
    {"battle background set 2", "bg/ball.png"},
};

// These may run forever as far as this list is concerned. A file must still finish if another
// source registers it as one-shot.
const FixedNames kParticles[] = {
    {"tutorial highlight", "light_point.plist"},
    {"main menu", "spine/NewParticle_1.plist spine/activiteStar.plist"},
    {"hangar", "spine/selectPlane.plist"},
    {"bottom bar", "spine/star3_1.plist"},
};

// Emitters that the game creates again and again and removes only when they finish.
const FixedNames kOneShotParticles[] = {
    {"rampage bar", "spine/jingdutiao_1.plist"},
    {"bottom bar", "spine/Strikethrough.plist"},
};

// Names are compared as whole paths, so mp3/test_sound_1.mp3 and test_sound_1.mp3 are two separate
// files and both have to be there.
const FixedNames kEffects[] = {
    {"sound preload",
     "ogg/get_item_gold.ogg ogg/get_item.ogg ogg/player_level_up.ogg "
     "ogg/explosion0.ogg ogg/game_over.ogg ogg/item_buy.ogg"},
    {"enemy death", "ogg/explosion1.ogg"},
    {"battle", "ogg/sprint.ogg ogg/warning.ogg ogg/count.ogg ogg/Transform_boss.ogg"},
    {"buttons", "mp3/button.mp3 mp3/button_action.mp3 mp3/Select.mp3"},
    {"pickups", "mp3/Item_gold.mp3 mp3/Item_shield.mp3 mp3/Item_up.mp3"},
    {"hero transformation", "mp3/Transform_hero_0.mp3 mp3/Transform_hero_1.mp3"},
    {"boss death", "mp3/boss_explo_00.mp3 mp3/boss_explo_01.mp3"},
    {"shop", "mp3/select_enhance.mp3 mp3/enhance.mp3"},
    {"main menu", "mp3/test_sound_1.mp3 mp3/test_sound_2.mp3 mp3/test_sound_3.mp3"},
    {"main menu preload", "test_sound_1.mp3 test_sound_2.mp3 test_sound_3.mp3"},
};

// The Sound constants are split at white space like the other lists, so a path with a space in it
// would turn into two names.
const FixedNames kMusic[] = {
    {"sound preload", "ogg/music_menu0.ogg ogg/music_play0.ogg"},
    {"menus", Sound::kMenuMusic},
    {"battle", Sound::kBattleMusic},
    {"boss battle", Sound::kBossMusic},
};

// Runs of white space count as one separator, so leading, trailing or double spaces give no empty
// names, and an empty text gives an empty list.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The name up to its last "." (the whole name without one).
std::string stemOf(const std::string& name) {
    // The search runs from the end, so "hero.v2.png" gives "hero.v2" and only the last extension
    // goes.
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The script reads numbers as it finds them; anything else, or out of range, is `fallback`.
int wholeOr(const Json::Value& value, int fallback) {
    // A missing key reads as null, which is not numeric and so gives the fallback, as does a
    // number written in quotes. A fraction is cut off: 2.9 gives 2. The range is tested first
    // because asInt() throws on a number that does not fit.
    return value.isNumeric() && value.isConvertibleTo(Json::intValue) ? value.asInt() : fallback;
}

// A unit may lack an action. The empty name that this gives is dropped again by armature(), so
// callers can list actions without testing each one.
std::string actionName(const UnitAction* action) {
    return action ? action->getActionName() : std::string();
}

// The picture names of a pickup: still kinds show one picture on two turning rings,
// the others animate frames 0 to 2 (0 to 3 for "item_03").
std::vector<std::string> pickupPictures(const std::string& name) {
    if (name == "item_up" || name == "item_shield" || name == "item_bomb") {
        return {format("game/%s.png", name.c_str())};
    }
    // "coin_01" gives game/coin_01_0.png, game/coin_01_1.png and game/coin_01_2.png. An unknown
    // name is not refused here: it gives three frame names, whose presence is tested later.
    int last = name == "item_03" ? 3 : 2;
    std::vector<std::string> out;
    for (int frame = 0; frame <= last; ++frame) {
        out.push_back(format("game/%s_%d.png", name.c_str(), frame));
    }
    return out;
}

}  // namespace

// The first request creates the entry and later ones only add users, so a picture asked for by ten
// places is still decoded once by the check.
void RequiredContent::picture(const std::string& file, const std::string& user) {
    m_pictures[file].insert(user);
}

// Registers the picture as well, so a missing file is reported by the presence check. Sizes are
// not merged: two calls with different sizes leave two needs, and the picture has to meet both.
// The empty reference marks the numbers as the ones to use.
void RequiredContent::pictureAtLeast(const std::string& file, int width, int height,
                                     const std::string& user) {
    picture(file, user);
    m_sizes.push_back({file, width, height, "", user});
}

// The zeros are not used, because the decoded size of the reference takes their place. The
// reference is not registered here; the caller must require it as a picture itself, or its size
// stays unknown and the need is skipped without a message.
void RequiredContent::pictureAsLargeAs(const std::string& file, const std::string& reference,
                                       const std::string& user) {
    picture(file, user);
    m_sizes.push_back({file, 0, 0, reference, user});
}

// A one-shot file stays in the general table too, since that table drives the check; the second
// one holds only the users that wait for its end. If one user loops the emitter and another waits
// for it, the file must finish and only the waiting user is named.
void RequiredContent::particle(const std::string& file, const std::string& user, bool oneShot) {
    m_particles[file].insert(user);
    if (oneShot) m_oneShot[file].insert(user);
}

// Needs are kept by file and then by armature name, as one file can hold several armatures. Calls
// for the same armature add up: users and movements are merged, and the demand for some movement
// stays set once a caller has made it.
void RequiredContent::armature(const std::string& file, const std::string& armature,
                               const std::string& user, const std::vector<std::string>& movements,
                               bool needsAnyMovement) {
    ArmatureNeed& need = m_armatures[file][armature];
    need.users.insert(user);
    need.needsAnyMovement = need.needsAnyMovement || needsAnyMovement;
    for (const auto& movement : movements) {
        // An empty name comes from an action that the unit does not have, and asks for nothing.
        // The others remember who plays them, so a missing movement can be traced to its users.
        if (!movement.empty()) need.movements[movement].insert(user);
    }
}

void RequiredContent::font(const std::string& file, const std::u32string& glyphs,
                           const std::string& user) {
    FontNeed& need = m_fonts[file];
    need.users.insert(user);
    for (char32_t c : glyphs) {
        // Keeps the list free of duplicates in the order first asked for: "0123456789" followed by
        // "12a" adds only "a".
        if (need.glyphs.find(c) == std::u32string::npos) need.glyphs += c;
    }
}

void RequiredContent::labelFont(const std::string& name, const std::string& user) {
    m_labelFonts[name].insert(user);
}

void RequiredContent::sound(const std::string& file, SoundKind kind, const std::string& user) {
    // The flags are only ever switched on, so a file used as music and as an effect carries both.
    // A firing sound counts as an effect too, with `firing` set on top.
    SoundNeed& need = m_sounds[file];
    (kind == SoundKind::Music ? need.music : need.effect) = true;
    need.firing = need.firing || kind == SoundKind::Firing;
    need.users.insert(user);
}

// Works from constants alone and needs nothing loaded. Pictures that also have a size need are
// registered twice, once in the lists and once with the size, which only adds a user.
void RequiredContent::addFixedNames() {
    for (const auto& group : kPictures) {
        for (const auto& name : words(group.names)) picture(name, group.user);
    }
    for (const auto& group : kParticles) {
        for (const auto& name : words(group.names)) particle(name, group.user);
    }
    for (const auto& group : kOneShotParticles) {
        for (const auto& name : words(group.names)) particle(name, group.user, true);
    }
    for (const auto& group : kEffects) {
        for (const auto& name : words(group.names)) sound(name, SoundKind::Effect, group.user);
    }
    for (const auto& group : kMusic) {
        for (const auto& name : words(group.names)) sound(name, SoundKind::Music, group.user);
    }

    // Animations cut fixed rectangles out of these pictures.
    pictureAtLeast("game/sheild2.png", 5 * 116, 116, "hero shield frames");
    // The first picture of the banner, game/shandian_1.png, has no size need; for it being there
    // and decoding is enough.
    for (const char* name : {"game/shandian_2.png", "game/shandian_3.png"}) {
        pictureAtLeast(name, 540, 234, "level-up banner frames");
    }
    for (const char* name : {"game/bossEnter_2.png", "game/bossEnter_3.png"}) {
        pictureAtLeast(name, 268, 52, "boss entrance frames");
    }

    for (int level = 1; level <= kFireLevels; ++level) {
        picture(format("game/energy_%d.png", level), "battle HUD fire-level gauge");
    }
    for (int number = 0; number <= kCountdownFrom; ++number) {
        picture(format("pause/%d.png", number), "pause menu countdown");
    }
    // Each plane has three pictures with names that are easily confused: plane 2 needs plane2.png,
    // plane2_1.png and plane_2.png.
    for (int plane = 1; plane <= kPlaneCount; ++plane) {
        std::string user = format("hangar plane %d", plane);
        picture(format("selectPlane/plane%d.png", plane), user);
        picture(format("selectPlane/plane%d_1.png", plane), user);
        picture(format("selectPlane/plane_%d.png", plane), user);
    }
    for (int gate = 1; gate <= kGateCount; ++gate) {
        std::string user = format("level select gate %d", gate);
        picture(format("selectGate/gate%d.png", gate), user);
        picture(format("selectGate/gate%d_1.png", gate), user);
        picture(format("selectGate/sphere_%d.png", gate), user);
        // Two tiles leapfrog 959 units apart: a shorter tile leaves a gap, a narrower one
        // (stretched by 1.08) an edge on screen.
        std::string set = format("battle background set %d", gate);
        // The front layers are held to the same size as the tiles behind them. Stretched by 1.08,
        // the least width of 500 becomes 540. Each pattern has one %d, so set 3 asks for
        // bg/bg_3_0.jpg through bg/bg_front_3_1.png.
        for (const char* pattern :
             {"bg/bg_%d_0.jpg", "bg/bg_%d_1.jpg", "bg/bg_front_%d_0.png", "bg/bg_front_%d_1.png"}) {
            pictureAtLeast(format(pattern, gate), 500, 959, set + " tile");
        }
    }
    for (int attribute = 1; attribute <= kAttributeCount; ++attribute) {
        std::string user = format("shop attribute %d", attribute);
        picture(format("shop/props%d.png", attribute), user);
        picture(format("shop/text%d.png", attribute), user);
        picture(format("shop/select%d.png", attribute), user);
    }
    // Counts from 0, unlike the attributes before and the days after: six pictures,
    // shop/level0.png to shop/level5.png.
    for (int level = 0; level < kUpgradeLevels; ++level) {
        picture(format("shop/level%d.png", level), "shop level pips");
    }
    for (int day = 1; day <= kLoginDays; ++day) {
        picture(format("loginAward/%d.png", day), "daily reward");
    }
    // Pickups the battle makes itself: gold from cancelled bullets, and the fire levels
    // and bombs a destroyed plane leaves behind.
    for (const auto& name : pickupPictures("coin_01")) picture(name, "bullets turned into gold");
    // Both are still kinds and add one picture each, where the gold above adds three frames.
    for (const char* kind : {"item_up", "item_bomb"}) {
        for (const auto& name : pickupPictures(kind)) picture(name, "destroyed hero plane");
    }

    armature("spine/logo.ExportJson", "logo", "main menu title");
    armature("spine/jiazai.ExportJson", "jiazai", "loading screen");
    armature("spine/jiesuan.ExportJson", "jiesuan", "result screen");
    armature("spine/jiesuan2.ExportJson", "jiesuan2", "result screen first win");
    armature("spine/dun.ExportJson", "dun", "hero shield");
    // The movements played are named one by one, so no separate demand for just any movement is
    // made and the flag is false.
    armature("spine/boss_si2.ExportJson", "boss_si2", "boss death", {"kill_0", "kill_1"}, false);
    armature("spine/name.ExportJson", "name", "hangar and level select names");
    armature("spine/xingqiuguang.ExportJson", "xingqiuguang", "level select halo");
    armature("spine/xuangguang.ExportJson", "xuangguang", "level select arrows", {"left", "right"},
             false);

    // The glyph check looks only for the characters given here. If one of these texts comes to
    // show another character, such as a comma, it has to be added to the list.
    font("game/score_number.fnt", kDigits, "battle HUD and result score");
    font("shop/Gold_number.fnt", kDigits, "shop, result and reward coins");
    labelFont("Thonburi", "dialogue, loading screen and roulette texts");
    labelFont("Helvetica-Bold", "loading percentage and level descriptions");
}

// Goes through heroes, monsters, skills and maps, then the shared data model. A record at fault
// adds a problem line and the walk goes on, so one bad record does not hide the next.
void RequiredContent::addCatalogueNames() {
    for (Hero* hero : g_GlobalAppData.getHeroList()) {
        std::string user = format("hero %d", hero->getObjectID());
        // The banking and idle movement names are built from the model's name, so without one the
        // rest of this hero cannot be worked out and is skipped.
        if (hero->getModelName().empty()) {
            m_problems.push_back(user + ": no model picture; the plane cannot be created");
            continue;
        }
        picture(hero->getModelName(), user + " model");
        const std::string& file = hero->getTransArmatureFile();
        // A hero without a transformation armature is allowed and needs only its picture.
        if (file.empty()) continue;
        // The banking movements are named after the model, the transformation ones by
        // the table; the idle one is the model's stem itself.
        std::string model = stemOf(hero->getModelName());
        // A model "p1.png" needs the movements p1, p1_30, p1_60, p1_120 and p1_150, plus up to
        // three names from its actions. Actions that are not set come out empty and are dropped.
        std::vector<std::string> movements{model,
                                           model + "_30",
                                           model + "_60",
                                           model + "_120",
                                           model + "_150",
                                           actionName(hero->getTransformSuper()),
                                           actionName(hero->getSuperAction()),
                                           actionName(hero->getTransformNormal())};
        // The table's extension is replaced: "x.json" leads to spine/x.ExportJson, and the
        // armature in it must be called "x".
        std::string stem = stemOf(file);
        armature(format("spine/%s.ExportJson", stem.c_str()), stem, user, movements, false);
    }

    for (Monster* monster : g_GlobalAppData.getMonsterList()) {
        std::string user = format("monster %d", monster->getObjectID());
        const std::string& model = monster->getModelName();
        std::string stem = stemOf(model);
        // Kind 1 is drawn by an armature and kind 0 by a plain picture. The armature kind still
        // requires 001.png besides its own file.
        if (monster->getModelKind() == 1) {
            picture("001.png", user + " placeholder");
            // Only the part up to the first slash is dropped: "boss/b1.png" gives the file
            // spine/boss/b1.ExportJson and the armature "b1". A name without a slash is kept
            // whole.
            std::string name =
                stem.substr(stem.find('/') == std::string::npos ? 0 : stem.find('/') + 1);
            std::vector<std::string> movements{actionName(monster->getNormalAction()),
                                               actionName(monster->getTransformAction())};
            // Steps may repeat a movement or be null; armature() merges the first and drops the
            // second.
            for (UnitAction* step : monster->m_ActionSteps) movements.push_back(actionName(step));
            armature(format("spine/%s.ExportJson", stem.c_str()), name, user, movements, false);
        } else if (monster->getModelKind() != 0) {
            m_problems.push_back(
                format("%s: model kind %d is neither a picture (0) nor an "
                       "armature (1)",
                       user.c_str(), monster->getModelKind()));
        } else if (model.empty()) {
            m_problems.push_back(user + ": no model picture; the enemy cannot be created");
        } else {
            picture(model, user + " model");
        }
        // Tested apart from the model kind, so an armature monster with a move act needs these
        // pictures as well. A model "e1.png" asks for e1_30.png, e1_60.png, e1_120.png and
        // e1_150.png.
        if (monster->getMoveAct() != 0) {
            for (int bank : {30, 60, 120, 150}) {
                picture(format("%s_%d.png", stem.c_str(), bank), user + " banking");
            }
        }
        // The table holds the bare name, "boom" for ogg/boom.ogg. A monster without a sound is
        // allowed.
        if (!monster->getDestroySound().empty()) {
            sound(format("ogg/%s.ogg", monster->getDestroySound().c_str()), SoundKind::Effect,
                  user + " destruction");
        }
    }

    for (Skill* skill : g_GlobalAppData.getSkillList()) {
        std::string user = format("skill \"%s\"", skill->getSkillName().c_str());
        int index = 0;
        for (Effect* effect : skill->getEffects()) {
            // The index goes up for an effect without a picture too, so the number in a message is
            // the effect's place in the skill, counted from 0.
            std::string bullet = format("%s bullet %d", user.c_str(), index++);
            if (effect->getModelName().empty()) {
                m_problems.push_back(bullet + ": no bullet picture; drawn as plain squares");
            } else {
                picture(effect->getModelName() + ".png", bullet);
            }
        }
        // The value is the time in seconds between firing sounds. At zero or below none is played,
        // so a missing sound name matters only when it is positive.
        if (skill->getSkillCercle() > 0 && skill->getSkillSound().empty()) {
            m_problems.push_back(user + ": fires a sound every " +
                                 format("%g", skill->getSkillCercle()) + " s but names none");
        } else if (skill->getSkillCercle() > 0) {
            sound(format("mp3/%s.mp3", skill->getSkillSound().c_str()), SoundKind::Firing,
                  user + " firing");
        }
    }

    // A gate or difficulty without a map gives null and is passed over; no problem line is written
    // for it here. Waves are numbered from 0 in the messages, afresh for each map.
    auto addDrops = [&](GameMap* map, const std::string& where) {
        if (!map) return;
        int index = 0;
        for (FightObjectGroup* wave : map->getFightGroups()) {
            std::string user = format("%s wave %d drop", where.c_str(), index++);
            for (DropItem* drop : wave->getDropItems()) {
                for (const auto& name : pickupPictures(drop->getName())) picture(name, user);
            }
        }
    };
    // Each gate asks for its own map and four boss maps, so with the tutorial at most 6 × 5 + 1 =
    // 31 maps are walked. Drops that recur across waves only add users to the same pictures.
    for (int gate = 1; gate <= kGateCount; ++gate) {
        addDrops(g_GlobalAppData.getGameMapById(gate), format("gate %d", gate));
        // The difficulty select plays 1 to 3; 0 is what a battle reads before any choice.
        for (int difficulty = 0; difficulty <= 3; ++difficulty) {
            addDrops(g_GlobalAppData.getBossGameMapById(gate, difficulty),
                     format("gate %d boss %d", gate, difficulty));
        }
    }
    addDrops(g_GlobalAppData.getNoviceMap(), "tutorial");

    DataModel* data = DataModel::sharedInstance();
    addLevelSelectNames(data);
    for (int set = 1; set <= kGateCount; ++set) {
        // The keys have neither folder nor extension: the pieces listed under "bg_3_0" belong to
        // the picture bg/bg_3_0.jpg. Each piece names an emitter file in the bg folder, and a
        // layer without pieces adds nothing.
        for (const char* pattern : {"bg_%d_0", "bg_%d_1", "bg_front_%d_0", "bg_front_%d_1"}) {
            std::string key = format(pattern, set);
            for (const MapBg& piece : data->getMapBg(key)) {
                particle("bg/" + piece.name + ".plist", "base/mapBg.json \"" + key + "\"");
            }
        }
    }
}

// The level select shows each gate's description and the idle model of its first boss
// stage, and moves the gates along one path per slot.
void RequiredContent::addLevelSelectNames(DataModel* data) {
    // More descriptions than gates are accepted; only too few are a problem.
    const std::size_t descriptions = data->getGateDesc().size();
    if (descriptions < static_cast<std::size_t>(kGateCount)) {
        m_problems.push_back(
            format("base/gateDesc.json: %zu descriptions for %d gates", descriptions, kGateCount));
    }
    const auto paths = data->getGateBasePoint();
    const bool emptyPath =
        std::any_of(paths.begin(), paths.end(), [](const auto& path) { return path.empty(); });
    // One message covers two faults: too few paths, and a path without points, even one beyond the
    // sixth. With no paths at all any_of() gives false, and the count test catches that case.
    if (paths.size() < static_cast<std::size_t>(kGateCount) || emptyPath) {
        m_problems.push_back(
            format("base/gatePoint.json: needs %d paths of at least one point "
                   "(has %zu); the level select falls back to a plain ring",
                   kGateCount, paths.size()));
    }
    // Measured against the paths actually there, not the number of gates: eight paths need eight
    // scales.
    if (data->getGateScale().size() < paths.size()) {
        m_problems.push_back("base/gatePoint.json: fewer slot scales than paths");
    }
    for (int gate = 1; gate <= kGateCount; ++gate) {
        // The previewed bosses have consecutive IDs: gate 1 shows monster 4000 and gate 6 monster
        // 4005. Only the record is looked up here; the monster loop asks for the model files.
        const int boss = 4000 + gate - 1;
        if (!g_GlobalAppData.getMonsterById(boss)) {
            m_problems.push_back(
                format("level select gate %d: no monster %d to preview as its boss", gate, boss));
        }
    }
}

void RequiredContent::addScriptNames() {
    addScript("base/loginAniamte.json");
    addScript(kMenuScript);
}

// Asks for what each element of the script's "main" array shows: type 1 a picture that may be
// animated, type 2 a button with a second picture, type 3 an emitter. Other types ask for nothing.
// A script that is missing or malformed gives one problem line and ends the work on it.
void RequiredContent::addScript(const std::string& script) {
    auto text = engine::FileUtils::shared().getFileData(script);
    if (!text) {
        m_problems.push_back(script + ": missing (main menu script)");
        return;
    }
    Json::Value root;
    std::string errors;
    // The order of the tests counts: looking up a name throws on a value such as an array, so
    // isObject() must come before root["main"]. A missing "main" reads as null and fails
    // isArray().
    if (!engine::parseJsonDocument(*text, root, errors) || !root.isObject() ||
        !root["main"].isArray()) {
        m_problems.push_back(script + ": malformed: no \"main\" array");
        return;
    }
    // A missing key and a value of another type both give an empty string, which the code below
    // treats as no name. The element must be an object, which the loop makes sure of first.
    auto text_of = [](const Json::Value& element, const char* key) {
        const Json::Value& value = element[key];
        return value.isString() ? value.asString() : std::string();
    };
    int index = 0;
    std::set<int> tags;
    for (const Json::Value& element : root["main"]) {
        // The index goes up before the object test, so skipped elements keep their place and the
        // number in a message can be counted off in the script.
        std::string user = format("%s element %d", script.c_str(), index++);
        if (!element.isObject()) continue;
        int type = wholeOr(element["type"], 0);
        int tag = wholeOr(element["tag"], 0);
        // Only buttons count towards the menu's tags. A button without a tag is entered as 0,
        // which the table of menu buttons does not use.
        if (type == 2) tags.insert(tag);
        // Only the presence of the key is tested, whatever its value.
        if (type == 2 && tag == kSoundButtonTag && !element.isMember("toggle")) {
            m_problems.push_back(
                format("%s: the sound button (tag %d) is not a toggle", user.c_str(), tag));
        }
        if (type == 1 || type == 2) {
            std::string icon = text_of(element, "icon");
            if (icon.empty()) {
                m_problems.push_back(user + ": no \"icon\" picture");
            } else {
                picture(icon, user);
            }
        }
        if (type == 1 && wholeOr(element["actionType"], 0) == 4) {
            // Each frame is the icon's rectangle cut from the frame's picture.
            std::string icon = text_of(element, "icon");
            std::istringstream frames(text_of(element, "list"));
            // The list is split at commas and not trimmed: "a.png,b.png" gives two frames, while a
            // space after the comma would become part of the name. Empty parts are skipped.
            for (std::string frame; std::getline(frames, frame, ',');) {
                if (frame.empty()) continue;
                // Without an icon, which has been reported by now, there is no rectangle to
                // measure by, so the frame only has to be there. With one, the icon is already in
                // the table and its size can serve as the reference.
                if (icon.empty()) {
                    picture(frame, user + " frame");
                } else {
                    pictureAsLargeAs(frame, icon, user + " frame");
                }
            }
        }
        if (type == 2) {
            std::string second = text_of(element, "icon1");
            if (second.empty()) {
                m_problems.push_back(user + ": no \"icon1\" picture");
            } else {
                picture(second, user);
            }
            // Unlike "icon1", a third picture is optional and is asked for only when the script
            // has the key.
            if (element.isMember("icon2")) picture(text_of(element, "icon2"), user);
        }
        if (type == 3) {
            std::string file = text_of(element, "file");
            if (file.empty()) {
                m_problems.push_back(user + ": no particle \"file\"");
                continue;
            }
            // Spawned again every "interval" seconds, each removed when it finishes.
            particle(file, user, true);
            // The script's emitters take their picture from the spine folder.
            auto plist = engine::FileUtils::shared().getFileData(file);
            engine::PlistValue value;
            std::string error;
            // A file that is missing or does not parse is passed over without a message: it is
            // already in the particle table, and the particle loop of the check deals with it.
            if (!plist || !engine::PropertyList::parse(*plist, value, error)) continue;
            const engine::PlistValue* texture = value.find("textureFileName");
            // An emitter naming "p.png" asks for spine/p.png. One without a texture name asks for
            // no picture here.
            if (texture && !texture->text.empty()) picture("spine/" + texture->text, user);
        }
    }
    // The login script is not bound to hold the menu's buttons, so only the main menu script is
    // held to the tags. Each missing tag gets a line of its own.
    if (script != kMenuScript) return;
    for (const auto& [tag, button] : kMenuButtons) {
        if (!tags.count(tag)) {
            m_problems.push_back(
                format("%s: no button with tag %d (%s)", script.c_str(), tag, button));
        }
    }
}

// The set is sorted, so the first user in that order is named and the others are counted: "shop",
// "battle" and "menus" give "used by battle and 2 more". An empty set gives an empty text.
std::string RequiredContent::describe(const std::set<std::string>& users) {
    if (users.empty()) return "";
    std::string text = "used by " + *users.begin();
    if (users.size() > 1) text += format(" and %zu more", users.size() - 1);
    return text;
}

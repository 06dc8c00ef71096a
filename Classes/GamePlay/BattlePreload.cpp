/*
 * Walks the skill catalogue, the chosen plane and a map's waves, and hands the file names found
 * there to the engine's shared caches and the sound preloader. Skills and the fixed sounds come
 * first; then the waves are scanned, and their monster ids are gathered before each is resolved to
 * a body, an explosion and a death sound. The helpers keep no state, so the order among them is
 * free. The catalogue in g_GlobalAppData has to be filled beforehand, because skills, plane and
 * monsters are looked up there.
 */
#include "Classes/GamePlay/BattlePreload.h"

#include <set>
#include <string>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/BankingPicture.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace {

// Bosses have ids from 4000 up.
constexpr int kFirstBossId = 4000;

// An empty name means there is no effect; without the check it would turn into a request for
// ".plist".
void particles(const std::string& name) {
    if (!name.empty()) engine::EmitterConfigCache::shared().load(name + ".plist");
}

// An explosion and the layers beside it that the content has (see onDestroyEffect).
void explosion(const std::string& effect) {
    if (effect.empty()) return;
    particles(effect);
    // Layers are optional, so each is looked up first and a missing one is passed over silently.
    // An effect "boom" tries boom_flash.plist, boom_ring.plist and boom_debris.plist.
    for (const char* layer : {"_flash", "_ring", "_debris"}) {
        const std::string name = effect + layer;
        if (engine::FileUtils::shared().isFileExist(name + ".plist")) particles(name);
    }
}

void skill(Skill& skill) {
    for (Effect* effect : skill.getEffects()) {
        if (!effect) continue;
        particles(effect->getEffectResPath());
        particles(effect->getHitEffect());
        // A bullet's model name comes without its extension, unlike a monster's picture name,
        // which body() uses unchanged.
        if (!effect->getModelName().empty()) {
            engine::TextureCache::shared().addImage(effect->getModelName() + ".png");
        }
    }
    if (!skill.getSkillSound().empty()) {
        Sound::preloadmp3(("mp3/" + skill.getSkillSound() + ".mp3").c_str());
    }
}

void body(const Monster& monster) {
    const std::string& model = monster.getModelName();
    if (model.empty()) return;
    // Kind 1 is a skeletal animation whose file name is derived from the model; for other kinds
    // the model name is itself the picture file.
    if (monster.getModelKind() == 1) {
        engine::ArmatureDataManager::shared().addArmatureFileInfo(
            SpriteMonster::bodyNamesOf(model).file);
    } else {
        engine::TextureCache::shared().addImage(model);
    }
    if (monster.getMoveAct() != 0) {
        const auto& pictures = bankPictureNames(model);
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            engine::TextureCache::shared().addImage(pictures[i]);
        }
    }
}

// An id that matches no definition is skipped.
void monster(int id) {
    Monster* monster = g_GlobalAppData.getMonsterById(id);
    if (!monster) return;
    body(*monster);
    explosion(monster->getDestroyEffect());
    if (!monster->getDestroySound().empty())
        Sound::preloadEffect(monster->getDestroySound().c_str());
    // These names are fixed rather than read from the definition, so every boss id requests the
    // same set.
    if (id >= kFirstBossId) {
        engine::ArmatureDataManager::shared().addArmatureFileInfo(SpriteBoss::kWreckArmatureFile);
        Sound::preloadmp3(SpriteBoss::kFirstStageSound);
        Sound::preloadmp3(SpriteBoss::kWreckSound);
        Sound::preloadEffect(SpriteBoss::kTransformSound);
        Sound::preloadMusic(Sound::kBossMusic);
    }
}

}  // namespace

void preloadBattle(GameMap* map) {
    // The plane's weapons change with its level and pickups, and its bomb is a skill of
    // its own: every skill of the catalogue is taken rather than guessed at.
    for (Skill* any : g_GlobalAppData.getSkillList()) {
        if (any) skill(*any);
    }
    if (Hero* plane = g_GlobalAppData.getHeroById(g_GlobalAppData.getCurrUsedPlaneID())) {
        explosion(plane->getDestroyEffect());
    }
    engine::ArmatureDataManager::shared().addArmatureFileInfo(SpriteHero::kShieldArmatureFile);
    Sound::preloadEffect(SpriteMonster::kKillSound);
    for (const char* sound :
         {Sound::kCoinSound, Sound::kShieldItemSound, Sound::kTransformSound,
          Sound::kTransformBackSound, Sound::kPowerUpSound, Sound::kButtonSound}) {
        Sound::preloadmp3(sound);
    }
    Sound::preloadEffect(Sound::kCountEffect);
    Sound::preloadEffect(Sound::kWarningEffect);
    if (!map) return;
    // A set, so a monster shared by several waves is handled once: ids 12, 4001, 12 give two
    // monster() calls.
    std::set<int> monsters;
    for (FightObjectGroup* group : map->getFightGroups()) {
        if (!group) continue;
        monsters.insert(group->getMonsterID());
        for (Movement* step : group->getMovements()) {
            if (step) particles(step->getPlistName());
        }
        particles(group->getSpecial());
    }
    for (int id : monsters) monster(id);
}

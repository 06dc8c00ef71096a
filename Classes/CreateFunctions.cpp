/*
 * Creates sprites, labels, menu items and armatures with their position and, where wanted, their
 * parent in one call. The functions follow one pattern: null text is replaced by empty text, the
 * node is created and placed, and it is attached if a parent was given. Without a parent the
 * caller has to add the returned node. Menu items are left unattached, since they belong in a menu
 * that the caller holds.
 */
#include "Classes/CreateFunctions.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
// On the scale of 0 to 255 this is about 70 percent, enough to make a pressed button look dimmed.
constexpr std::uint8_t kSelectedOpacity = 178;
}

engine::Sprite* CREATE_SP(engine::Node* parent, const char* file, const engine::Point& pos,
                          float scale) {
    engine::Sprite* sp = engine::Sprite::create(file ? file : "");
    if (!sp) return nullptr;
    sp->setPosition(pos);
    sp->setScale(scale);
    if (parent) parent->addChild(sp);
    return sp;
}

engine::LabelBMFont* CREATE_LBM(engine::Node* parent, const char* text, const char* fntFile,
                                const engine::Point& pos, float scale) {
    engine::LabelBMFont* lb = engine::LabelBMFont::create(text ? text : "", fntFile ? fntFile : "");
    lb->setPosition(pos);
    lb->setScale(scale);
    if (parent) parent->addChild(lb);
    return lb;
}

engine::LabelTTF* CREATE_LB(engine::Node* parent, const char* text, float fontSize,
                            const engine::Point& pos, const char* fontName) {
    engine::LabelTTF* lb =
        engine::LabelTTF::create(text ? text : "", fontName ? fontName : "", fontSize);
    if (!lb) return nullptr;
    lb->setPosition(pos);
    if (parent) parent->addChild(lb);
    return lb;
}

engine::MenuItemSprite* CREATE_MISP(const char* normalFile, const char* selectedFile,
                                    const engine::Point& pos, engine::Ref* target,
                                    engine::SEL_MenuHandler selector, int tag) {
    engine::Sprite* normal = engine::Sprite::create(normalFile ? normalFile : "");
    engine::Sprite* selected = engine::Sprite::create(selectedFile ? selectedFile : "");
    // Both pictures are needed; if either fails to load, no item is made.
    if (!normal || !selected) return nullptr;
    // This dims only the pressed look, because the two states are separate sprites even when they
    // show the same file.
    selected->setOpacity(kSelectedOpacity);
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, selected, target, selector);
    if (!item) return nullptr;
    item->setPosition(pos);
    // Only -1 means no tag. 0 is set like any other number, and the prompt dialog's confirm button
    // uses it.
    if (tag != -1) item->setTag(tag);
    return item;
}

engine::MenuItemSprite* CREATE_MISP(const char* file, const engine::Point& pos, engine::Ref* target,
                                    engine::SEL_MenuHandler selector, int tag) {
    return CREATE_MISP(file, file, pos, target, selector, tag);
}

engine::Armature* CREATE_SPINE(engine::Node* parent, const char* exportFile, const char* name,
                               const engine::Point& pos, const char* movement) {
    // The export file has to be registered first, because create looks the armature up by name in
    // what has been registered.
    engine::ArmatureDataManager::shared().addArmatureFileInfo(exportFile ? exportFile : "");
    engine::Armature* armature = engine::Armature::create(name ? name : "");
    if (!armature) return nullptr;
    armature->setPosition(pos);
    if (parent) parent->addChild(armature);
    if (movement) {
        armature->getAnimation()->play(movement);
    } else {
        armature->getAnimation()->playByIndex(0);
    }
    return armature;
}

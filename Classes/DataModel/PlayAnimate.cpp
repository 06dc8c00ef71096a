// The interpreter of the UI animation scripts ("base/loginAniamte.json",
// "base/mainAniamte.json"): each element of the root array "main" becomes a sprite, a
// progress bar, a button or a repeating particle emitter on the node it is played into.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/JsonRead.h"
#include "Classes/RookLog.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Format.h"
#include "engine/formats/PropertyList.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/Animation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using namespace JsonRead;

namespace {

// Values of an element's "type". playAnimate skips an element with another value, without logging
// it.
enum ElementType { kSprite = 1, kButton = 2, kParticle = 3 };

// Values of an element's "actionType". kProgressBar is handled in playSprite and never reaches
// appendBody; buttons accept only kMoveTo, kScaleFromTo and kMoveSteps.
enum ActionType {
    kMoveTo = 1,
    kScaleFromTo = 2,
    kScaleSteps = 3,
    kFrames = 4,
    kFlash = 5,
    kScaleStepsThenHide = 6,
    kRotateStepsThenHide = 7,
    kScaleFadeOut = 8,
    kMoveSteps = 9,
    kProgressBar = 10,
    kFadeSteps = 11,
};

// Emitters are siblings of the script's sprites and bars, so they draw above those whose "order"
// is below 200.
constexpr int kParticleZOrder = 200;
// The particle description's own picture, and what the spawner adds to it.
constexpr const char* kTextureKey = "textureFileName";
// These three keys are read from the script element, written into the particle description and
// read back by particleInterval, so both sides must use the same spelling.
constexpr const char* kIntervalKey = "interval";
constexpr const char* kXKey = "x";
constexpr const char* kYKey = "y";
// How long a progress bar takes to empty between two fills.
constexpr float kBarResetSeconds = 0.01f;

using Actions = std::vector<engine::FiniteTimeAction*>;

// The steps of a "list": steps separated by ";", numbers within a step by ",".
std::vector<std::vector<double>> stepsOf(const std::string& list) {
    // For example "0.2,1.5,1;0.1,1,1" becomes {{0.2, 1.5, 1}, {0.1, 1, 1}}.
    std::vector<std::string> steps;
    DataModel::parse(list, ";", steps);
    std::vector<std::vector<double>> out;
    out.reserve(steps.size());
    for (const std::string& step : steps) {
        std::vector<std::string> fields;
        DataModel::parse(step, ",", fields);
        std::vector<double>& numbers = out.emplace_back();
        numbers.reserve(fields.size());
        for (const std::string& field : fields) {
            // strtod gives 0 for text that doesn't start with a number, so a malformed field
            // counts as 0 and the later fields keep their places.
            numbers.push_back(std::strtod(field.c_str(), nullptr));
        }
    }
    return out;
}

// Number `i` of a step; a step written short reads its missing numbers as 0.
float number(const std::vector<double>& step, std::size_t i) {
    return i < step.size() ? static_cast<float>(step[i]) : 0.0f;
}

// An opacity written as a number keeps the low 8 bits of its integer part.
std::uint8_t opacityOf(float value) {
    // The clamp comes first because converting a float too large for the integer type is
    // undefined. The mask then wraps rather than saturates: 127.9 gives 127, 300 gives 44 and -1
    // gives 255.
    const auto whole =
        static_cast<std::int64_t>(value > 1e9f ? 1e9f : (value < -1e9f ? -1e9f : value));
    return static_cast<std::uint8_t>(whole & 0xFF);
}

engine::Point pointOf(const Json::Value& element, const char* xKey, const char* yKey) {
    return {static_cast<float>(readInt(element, xKey)), static_cast<float>(readInt(element, yKey))};
}

// Picture `file`, logged with the script and element when it cannot be loaded.
engine::Sprite* picture(const std::string& file, const char* script, unsigned index) {
    // An empty name counts as a failed load and is logged too, so callers with an optional picture
    // must test the name before calling.
    engine::Sprite* sprite = file.empty() ? nullptr : engine::Sprite::create(file);
    if (!sprite) {
        ROOKLOG("%s: element %u: cannot load picture \"%s\"", script, index, file.c_str());
    }
    return sprite;
}

// A frame animation over the "list" pictures, every frame cut to the size of `sprite`'s
// own picture.
engine::FiniteTimeAction* framesOf(const Json::Value& element, engine::Sprite* sprite,
                                   const char* script, unsigned index) {
    std::vector<std::string> files;
    DataModel::parse(readString(element, "list"), ",", files);
    // The size comes from the "icon" picture, and each frame is cut from its own texture starting
    // at {0, 0}. A larger frame picture therefore shows only that part.
    const engine::Size size = sprite->getContentSize();
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& file : files) {
        engine::Texture2D* texture = engine::TextureCache::shared().addImage(file);
        if (!texture) {
            ROOKLOG("%s: element %u: cannot load frame \"%s\"", script, index, file.c_str());
            // A frame that fails to load is left out and the others still play, in list order.
            continue;
        }
        frames.push_back(engine::SpriteFrame::create(texture, {0, 0, size.width, size.height}));
    }
    // With no frame loaded the caller adds no action, and the sprite keeps its own picture.
    if (frames.empty()) return nullptr;
    return engine::Animate::create(
        engine::Animation::createWithSpriteFrames(frames, readFloat(element, "time")));
}

// The body actions of a sprite or button for `type`; `node` takes the start values
// (scale, rotation) at once. `sprite` is the node as a sprite (frame animations), or null;
// "hide" counts only when `mayHide`.
void appendBody(Actions& body, int type, const Json::Value& element, engine::Node* node,
                engine::Sprite* sprite, bool mayHide, const char* script, unsigned index) {
    const float time = readFloat(element, "time");
    // Only the presence of "hide" is tested, not its value.
    const bool hide = mayHide && hasMember(element, "hide");
    const auto steps = stepsOf(readString(element, "list"));
    switch (type) {
        case kMoveTo:
            // "mx" and "my" are the destination; the start is the "x", "y" position the caller has
            // already set.
            body.push_back(engine::MoveTo::create(time, pointOf(element, "mx", "my")));
            break;
        case kScaleFromTo:
            // ScaleTo starts from the scale the node has when the action begins, so the start
            // values are set directly and already hold during a lead-in delay.
            node->setScaleX(readFloat(element, "startX"));
            node->setScaleY(readFloat(element, "startY"));
            body.push_back(engine::ScaleTo::create(time, readFloat(element, "endX"),
                                                   readFloat(element, "endY")));
            break;
        case kScaleSteps:
        case kScaleStepsThenHide:
            // Each step is duration, x scale, y scale: "0.2,1.5,1;0.1,1,1" widens to 1.5 in 0.2
            // seconds, then returns to 1 in 0.1.
            for (const auto& step : steps) {
                body.push_back(
                    engine::ScaleTo::create(number(step, 0), number(step, 1), number(step, 2)));
            }
            // kScaleStepsThenHide hides whatever "hide" and `mayHide` say; kScaleSteps needs both.
            if (hide || type == kScaleStepsThenHide) body.push_back(engine::Hide::create());
            break;
        case kFrames:
            if (sprite) {
                if (engine::FiniteTimeAction* frames = framesOf(element, sprite, script, index)) {
                    body.push_back(frames);
                }
            }
            break;
        case kFlash:
            // The flash lasts four times "time": with 0.5 it fades in for 0.5 seconds, holds for 1
            // and fades out for 0.5.
            body.push_back(engine::FadeIn::create(time));
            body.push_back(engine::DelayTime::create(2 * time));
            body.push_back(engine::FadeOut::create(time));
            break;
        case kRotateStepsThenHide:
            node->setRotation(readFloat(element, "rotate"));
            // Each step is duration, angle; "rotate" above is the angle the first step starts
            // from.
            for (const auto& step : steps) {
                body.push_back(engine::RotateTo::create(number(step, 0), number(step, 1)));
            }
            body.push_back(engine::Hide::create());
            break;
        case kScaleFadeOut:
            node->setRotation(readFloat(element, "rotate"));
            // Spawn runs both actions together, so the effect lasts "time" seconds, not twice
            // that.
            body.push_back(
                engine::Spawn::create({engine::ScaleTo::create(time, readFloat(element, "scale")),
                                       engine::FadeOut::create(time)}));
            break;
        case kMoveSteps:
            // Each step is duration, x, y: "0.5,100,200" moves to (100, 200) in half a second.
            for (const auto& step : steps) {
                body.push_back(
                    engine::MoveTo::create(number(step, 0), {number(step, 1), number(step, 2)}));
            }
            if (hide) body.push_back(engine::Hide::create());
            break;
        case kFadeSteps:
            // Each step is duration, opacity: "0.4,128" fades to about half opacity in 0.4
            // seconds.
            for (const auto& step : steps) {
                body.push_back(engine::FadeTo::create(number(step, 0), opacityOf(number(step, 1))));
            }
            if (hide) body.push_back(engine::Hide::create());
            break;
        // An unknown type adds no motion, but the caller still applies the lead-in, "autoRemove"
        // and, for sprites, "repeat".
        default:
            break;
    }
}

// Hidden for "delay" seconds, then shown.
void appendLeadIn(Actions& leadIn, const Json::Value& element, engine::Node* node) {
    const float delay = readFloat(element, "delay");
    if (delay <= 0) return;
    // Hidden directly rather than by an action, so the node can't be seen before its sequence
    // starts.
    node->setVisible(false);
    leadIn.push_back(engine::DelayTime::create(delay));
    leadIn.push_back(engine::Show::create());
}

// `first` is taken by value, so the caller's list stays unchanged.
Actions joined(Actions first, const Actions& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A bar that fills from the left over "time", stays full for "repeat" seconds and
// starts again, after "delay" seconds hidden at the start of every cycle.
void playProgressBar(engine::Node* node, engine::Sprite* sprite, const Json::Value& element) {
    // The sprite only supplies the bar's picture; the bar is what gets added to the node.
    engine::ProgressTimer* bar = engine::ProgressTimer::create(sprite);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The anchor at the middle of the left edge makes "x" the bar's left end. The midpoint on the
    // same edge and a change rate of {1, 0} make it grow to the right at full height.
    bar->setAnchorPoint({0, 0.5f});
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(pointOf(element, "x", "y"));
    bar->setPercentage(0);
    node->addChild(bar, readInt(element, "order"));
    // The bar is emptied before Show, so it reappears at 0 percent. With "delay" 1, "time" 2 and
    // "repeat" 3, a cycle takes 1 + 0.01 + 2 + 3 + 0.01 = 6.02 seconds.
    bar->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(readFloat(element, "delay")),
         engine::ProgressFromTo::create(kBarResetSeconds, 100, 0), engine::Show::create(),
         engine::ProgressFromTo::create(readFloat(element, "time"), 0, 100),
         engine::DelayTime::create(readFloat(element, "repeat")),
         engine::ProgressFromTo::create(kBarResetSeconds, 100, 0), engine::Hide::create()})));
}

// Loads the picture, then either hands it to playProgressBar or places it and runs lead-in plus
// body, once or forever depending on "repeat". An element whose picture fails to load adds nothing
// to the node.
void playSprite(engine::Node* node, const Json::Value& element, const char* script,
                unsigned index) {
    engine::Sprite* sprite = picture(readString(element, "icon"), script, index);
    if (!sprite) return;
    const int type = readInt(element, "actionType");
    // Bars leave here, so "ax", "ay", "hide" and "autoRemove" have no effect on them.
    if (type == kProgressBar) {
        playProgressBar(node, sprite, element);
        return;
    }
    sprite->setPosition(pointOf(element, "x", "y"));
    node->addChild(sprite, readInt(element, "order"));
    // "ax" decides for both values: "ay" without "ax" is ignored.
    if (hasMember(element, "ax")) {
        sprite->setAnchorPoint({readFloat(element, "ax"), readFloat(element, "ay")});
    }
    Actions leadIn;
    Actions body;
    appendLeadIn(leadIn, element, sprite);
    appendBody(body, type, element, sprite, sprite, true, script, index);
    if (readInt(element, "autoRemove") == 1) body.push_back(engine::RemoveSelf::create());
    // The presence of "repeat" selects looping, so a value of 0 still loops, only without the
    // pause.
    if (!hasMember(element, "repeat")) {
        const Actions all = joined(leadIn, body);
        // A sprite with no delay, motion or removal is a still picture and gets no sequence.
        if (!all.empty()) sprite->runAction(engine::Sequence::create(all));
        return;
    }
    // Here "repeat" is the pause after the body, before the sprite hides. With "delay" 1, a
    // two-second move and "repeat" 3, the cycle is 1 second hidden, 2 moving and 3 resting: 6
    // seconds.
    body.push_back(engine::DelayTime::create(readFloat(element, "repeat")));
    body.push_back(engine::Hide::create());
    sprite->runAction(
        engine::RepeatForever::create(engine::Sequence::create(joined(leadIn, body))));
}

// A plain button (normal, selected and an optional disabled picture) or a two-state
// toggle; null when its first picture cannot be loaded.
engine::MenuItem* buttonOf(const Json::Value& element, engine::Ref* target,
                           engine::SEL_MenuHandler callback, const char* script, unsigned index) {
    const std::string icon = readString(element, "icon");
    const std::string icon1 = readString(element, "icon1");
    engine::Sprite* normal = picture(icon, script, index);
    if (!normal) return nullptr;
    // Only the presence of "toggle" counts. "icon2" is read for plain buttons alone.
    if (!hasMember(element, "toggle")) {
        const std::string icon2 = readString(element, "icon2");
        engine::Sprite* disabled = icon2.empty() ? nullptr : picture(icon2, script, index);
        // "icon1" and "icon2" are optional here: an empty name passes null and logs nothing.
        return engine::MenuItemSprite::create(
            normal, icon1.empty() ? nullptr : picture(icon1, script, index), disabled, target,
            callback);
    }
    // The first state shows "icon" and the second "icon1". Each picture is loaded twice because a
    // state needs separate nodes for its normal and selected looks, and a node can have only one
    // parent. If the second state's picture can't be loaded, null is passed in its place.
    engine::Sprite* second = picture(icon1, script, index);
    return engine::MenuItemToggle::createWithTarget(
        target, callback,
        {engine::MenuItemSprite::create(normal, picture(icon, script, index)),
         second ? engine::MenuItemSprite::create(second, picture(icon1, script, index)) : nullptr});
}

// Builds, places and animates one button but doesn't attach it: playAnimate puts it into the
// shared menu once the whole script has been read. "order" and "repeat" are not read, so a
// button's actions play once.
engine::MenuItem* playButton(const Json::Value& element, engine::Ref* target,
                             engine::SEL_MenuHandler callback, const char* script, unsigned index) {
    engine::MenuItem* item = buttonOf(element, target, callback, script, index);
    if (!item) return nullptr;
    item->setPosition(pointOf(element, "x", "y"));
    // All buttons of a script share one target and callback, so the tag is what tells them apart
    // there.
    item->setTag(readInt(element, "tag"));
    Actions actions;
    // Lead-in and body go into the same list, so this call must come before appendBody for the
    // delay to precede the move.
    appendLeadIn(actions, element, item);
    const int type = readInt(element, "actionType");
    if (type == kMoveTo || type == kScaleFromTo || type == kMoveSteps) {
        // Buttons stay visible at the end of their moves.
        appendBody(actions, type, element, item, nullptr, false, script, index);
    }
    if (readInt(element, "autoRemove") == 1) actions.push_back(engine::RemoveSelf::create());
    if (!actions.empty()) item->runAction(engine::Sequence::create(actions));
    return item;
}

// The emitter description of "file" with its texture looked up under "spine/" and the
// spawner's "interval", "x" and "y"; null (logged) when the file cannot be read.
engine::Dictionary* particleDescriptionOf(const Json::Value& element, const char* script,
                                          unsigned index) {
    const std::string file = readString(element, "file");
    engine::Dictionary* description = engine::PropertyList::dictionaryFromFile(file);
    if (!description) {
        ROOKLOG("%s: element %u: cannot read particle \"%s\"", script, index, file.c_str());
        return nullptr;
    }
    // "star.png" becomes "spine/star.png". The prefix is added here, once, because
    // particleInterval reuses the same description for each spawn and would otherwise add it
    // again.
    description->setString(
        engine::format("spine/%s", description->valueForKey(kTextureKey).c_str()), kTextureKey);
    // The numbers are stored as text, and "%f" keeps six decimals: 0.25 is stored as "0.250000".
    // An interval that rounds to zero makes particleInterval spawn only once.
    description->setString(engine::format("%f", readDouble(element, kIntervalKey)), kIntervalKey);
    description->setString(engine::format("%d", readInt(element, kXKey)), kXKey);
    description->setString(engine::format("%d", readInt(element, kYKey)), kYKey);
    return description;
}

}  // namespace

// Plays the elements in script order and returns the buttons created, also in that order; without
// a node or file name the result is empty. The returned items are children of the menu added
// below, so the pointers are meant for use while that menu exists.
std::vector<engine::MenuItem*> DataModel::playAnimate(engine::Node* node, engine::Ref* target,
                                                      engine::SEL_MenuHandler callback,
                                                      const char* fileName) {
    std::vector<engine::MenuItem*> items;
    if (!node || !fileName) return items;
    const Json::Value elements = readTable(fileName, "main");
    // The index counts every element of the array from 0, and the log messages use it to name the
    // faulty one.
    for (unsigned i = 0; i < arraySize(elements); ++i) {
        const Json::Value& element = JsonRead::element(elements, i);
        switch (readInt(element, "type")) {
            case kSprite:
                playSprite(node, element, fileName, i);
                break;
            case kButton:
                // A button that couldn't be built is left out, so the result holds no null, and
                // positions in it need not match script indexes. Use the tag to find a button.
                if (engine::MenuItem* item = playButton(element, target, callback, fileName, i)) {
                    items.push_back(item);
                }
                break;
            case kParticle:
                if (engine::Dictionary* description = particleDescriptionOf(element, fileName, i)) {
                    particleInterval(node, description);
                }
                break;
            default:
                break;
        }
    }
    if (items.empty()) return items;
    // One menu holds all the buttons. Placed at (0, 0), it lets their "x" and "y" be read in the
    // node's own coordinates, like those of the sprites.
    engine::Menu* menu = engine::Menu::create();
    for (engine::MenuItem* item : items) menu->addChild(item);
    menu->setPosition(0, 0);
    node->addChild(menu);
    return items;
}

// Spawns one emitter, then schedules its own next call on the node, so the chain goes on for as
// long as the node runs its actions.
void DataModel::particleInterval(engine::Node* node, engine::Dictionary* description) {
    engine::ParticleEmitter* emitter = engine::ParticleEmitter::createWithDictionary(description);
    // A failed creation also ends the chain, since nothing is scheduled after this point.
    if (!emitter) return;
    // Finished emitters remove themselves; without this each spawn would leave another child on
    // the node.
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPosition(description->floatForKey(kXKey), description->floatForKey(kYKey));
    node->addChild(emitter, kParticleZOrder);
    const float interval = description->floatForKey(kIntervalKey);
    if (interval <= 0) {
        // Spawning every frame would pile emitters up without end.
        ROOKLOG("particle interval %f is not positive: the emitter is spawned once", interval);
        return;
    }
    // A one-shot sequence that is set up again by each call. The RefPtr keeps the description
    // alive between spawns; the node is captured as a plain pointer, and the node itself runs the
    // action.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(interval),
         engine::CallFunc::create([node, kept = engine::RefPtr<engine::Dictionary>(description)] {
             particleInterval(node, kept.get());
         })}));
}

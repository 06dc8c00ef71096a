/*
 * Plays a dialogue script over the paused battle and lets the battle run between steps. Setting up
 * builds the hidden speakers, loads the script, pauses the battle and calls next(), which drives
 * the rest: it counts m_lineIndex through the lines of step m_stepIndex, shows each with its
 * pointer, and turns to endStep() when they run out. Touches, the wait timer and the delayed call
 * from finish() all go through next(), which does nothing while m_waiting is set or once the steps
 * are used up.
 */
#include "Classes/GamePlay/NoviceLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/core/Format.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

namespace {

constexpr const char* kFont = "Thonburi";
constexpr float kFontSize = 24;
// Checked when a step's lines have run out, so such a step still shows its lines first; point()
// draws nothing for it.
constexpr const char* kRemoveEvent = "remove";
constexpr float kBlinkSeconds = 1.0f;
constexpr float kBobHeight = 30;
constexpr float kBobSeconds = 1.0f;
// Used both for the plane's flight and for the delay before the menu, so the two end together.
constexpr float kFlyOffSeconds = 1.2f;
// Covers x and y from 20 to 120. During a "pow" step only a touch in here moves the script on.
const engine::Rect kBombButtonRect(20, 20, 100, 100);

// Portrait and box positions are in the layer's coordinates; the text is placed inside its box.
struct SpeakerLayout {
    const char* portrait;
    engine::Point portraitAt;
    engine::Point portraitAnchor;
    engine::Point boxAt;
    bool boxMirrored;
    // The text's box and centre, as fractions of the speech box.
    engine::Size textSize;
    engine::Point textAt;
};

// Rows follow the order of the Speaker enum, from kNavigator to kCommander, because viewOf() turns
// a speaker into an index by subtracting kNavigator. A new row also needs a larger m_speakers,
// since buildSpeakers() writes one entry per row.
const SpeakerLayout kLayouts[] = {
    {"game/npc.png", {0, 0}, {0, 0}, {351, 336}, false, {0.8f, 0.9f}, {0.5f, 0.5f}},
    {"game/player.png",
     {475.2f, 844.8f},
     {0.5f, 0.5f},
     {189, 844.8f},
     true,
     {0.8f, 0.8f},
     {0.48f, 0.5f}},
    {"game/badman.png",
     {81, 652.8f},
     {0.5f, 0.5f},
     {351, 633.6f},
     false,
     {0.8f, 0.8f},
     {0.48f, 0.5f}},
    {"game/commander.png",
     {81, 652.8f},
     {0.5f, 0.5f},
     {351, 633.6f},
     false,
     {0.8f, 0.8f},
     {0.48f, 0.5f}},
};

// The two moves cancel out, so the node returns to its start every two seconds and does not drift,
// wherever it was placed.
engine::Action* bobForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kBobSeconds, {0, kBobHeight}),
                                  engine::MoveBy::create(kBobSeconds, {0, -kBobHeight})}));
}

}  // namespace

NoviceLayer* NoviceLayer::create(MainGameLayer* battle, bool closing) {
    return engine::createWithInit<NoviceLayer>(battle, closing);
}

// The battle is paused before next() because the first step may end at once, and endStep() resumes
// the battle; pausing afterwards would undo that.
bool NoviceLayer::init(MainGameLayer* battle, bool closing) {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    m_battle = battle;
    m_closing = closing;
    m_gate = g_GlobalAppData.getGateIndex();
    addDimming(this);
    buildSpeakers();
    loadScript();
    if (m_battle) m_battle->onPauseGame(true);
    setTag(kTutorialLayerTag);
    next();
    return true;
}

void NoviceLayer::buildSpeakers() {
    for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
        const SpeakerLayout& layout = kLayouts[i];
        SpeakerView& view = m_speakers[i];
        view.portrait = addPictureOrBlank(this, layout.portrait, layout.portraitAt);
        view.portrait->setAnchorPoint(layout.portraitAnchor);
        view.box = addPictureOrBlank(this, "game/dialog.png", layout.boxAt);
        view.box->setFlipX(layout.boxMirrored);
        const engine::Size box = view.box->getContentSize();
        view.text = engine::LabelTTF::create(
            "", kFont, kFontSize,
            {layout.textSize.width * box.width, layout.textSize.height * box.height},
            engine::TextAlignment::Left);
        view.text->setPosition({layout.textAt.x * box.width, layout.textAt.y * box.height});
        view.box->addChild(view.text);
        view.portrait->setVisible(false);
        view.box->setVisible(false);
    }
}

// The first two cases ignore both the gate and m_closing; only the last uses them, so gate 3 gives
// "gateMap_3", or "gateMap_3_end" when closing.
void NoviceLayer::loadScript() {
    if (g_GlobalAppData.getFinishNovice()) {
        m_scriptKey = "gateMap_0";
    } else if (SaveKeys::kNeedOpenShop.read(engine::KeyValueStore::shared())) {
        m_scriptKey = "playDesc";
    } else {
        m_scriptKey = engine::format("gateMap_%d%s", m_gate, m_closing ? "_end" : "");
    }
    m_script = DataModel::sharedInstance()->getBaseNovice(m_scriptKey.c_str());
    if (m_script.empty()) ROOKLOG("no dialogue script %s", m_scriptKey.c_str());
}

engine::Sprite* NoviceLayer::getPortrait(Speaker speaker) const {
    const SpeakerView* view = viewOf(speaker);
    return view ? view->portrait : nullptr;
}

engine::Sprite* NoviceLayer::getSpeechBox(Speaker speaker) const {
    const SpeakerView* view = viewOf(speaker);
    return view ? view->box : nullptr;
}

engine::LabelTTF* NoviceLayer::getText(Speaker speaker) const {
    const SpeakerView* view = viewOf(speaker);
    return view ? view->text : nullptr;
}

// Maps speakers 1 to 4 to entries 0 to 3. Role ids come from script data, so a number outside that
// range gives null and showLine() skips the line's display.
const NoviceLayer::SpeakerView* NoviceLayer::viewOf(int speaker) const {
    if (speaker < kNavigator || speaker > kCommander) return nullptr;
    return &m_speakers[speaker - kNavigator];
}

// The view is used without a null check, so the speaker must be one of the four enum values.
void NoviceLayer::setSpeakerShown(Speaker speaker, bool shown) {
    const SpeakerView* view = viewOf(speaker);
    view->portrait->setVisible(shown);
    view->box->setVisible(shown);
}

void NoviceLayer::next() {
    if (m_waiting || m_stepIndex >= m_script.size()) return;
    if (m_hand) m_hand->removeFromParentAndCleanup(true);
    if (m_highlight) m_highlight->removeFromParentAndCleanup(true);
    // Removal may have freed both sprites, so the pointers must not survive to the next call.
    m_hand = nullptr;
    m_highlight = nullptr;
    ++m_lineIndex;
    // An empty rectangle lets a touch anywhere move on; point() sets it again if the step's event
    // needs one particular spot.
    m_touchRect = engine::Rect();
    setSpeakerShown(kEnemy, false);

    const Novice& step = m_script[m_stepIndex];
    const std::vector<Novice::Dialog>& lines = step.getDialogs();
    if (static_cast<std::size_t>(m_lineIndex) > lines.size()) {
        endStep();
        return;
    }
    showLine(lines[static_cast<std::size_t>(m_lineIndex) - 1]);
    point(step.getEvent());
}

void NoviceLayer::endStep() {
    // Removing the layer from its parent may drop the last reference while this method is still
    // running.
    engine::RefPtr<NoviceLayer> keep(this);
    const Novice& step = m_script[m_stepIndex];
    if (step.getEvent() == kRemoveEvent) {
        if (m_battle && !m_closing) {
            m_battle->openPassGate(false);
        } else if (m_battle) {
            m_battle->onResumeGame();
            m_battle->readyFinish();
        }
        removeFromParentAndCleanup(true);
        return;
    }
    // Only the boxes are hidden here; the portraits stay until something else hides them. With no
    // delay the battle runs on and the next touch opens the following step. With a delay the layer
    // is hidden and deaf until waiting() brings it back.
    m_lineIndex = 0;
    for (const SpeakerView& view : m_speakers) view.box->setVisible(false);
    if (m_battle) m_battle->onResumeGame();
    if (step.getAfter() != 0) {
        scheduleOnce(engine::schedule_selector(&NoviceLayer::waiting), step.getAfter());
        m_waiting = true;
        setVisible(false);
        setTouchEnabled(false);
    }
    ++m_stepIndex;
    if (m_stepIndex < m_script.size()) return;

    // A script that ends without handing back leaves the battle: the plane flies
    // off and the menu comes back.
    if (m_battle) {
        m_battle->onPauseGame(true);
        SpriteHero* hero = m_battle->getPlaySpriteUnit();
        if (hero) {
            // A move of a full screen height carries the plane past the top edge from any height
            // on the screen.
            hero->runAction(engine::MoveBy::create(kFlyOffSeconds, {0, kDesignHeight}));
            // The battle's pause holds the plane's actions too; only its flight goes
            // on.
            hero->resumeSchedulerAndActions();
        }
        // The battle layer's own actions are not paused with the battle.
        m_battle->runAction(engine::Sequence::create(
            {engine::DelayTime::create(hero ? kFlyOffSeconds : 0),
             engine::CallFunc::create(m_battle,
                                      engine::callfunc_selector(&MainGameLayer::onEndGame))}));
    }
    removeFromParentAndCleanup(true);
}

void NoviceLayer::showLine(const Novice::Dialog& line) {
    const int speaker = line.getRoleId();
    const SpeakerView* view = viewOf(speaker);
    if (!view) return;
    view->text->setString(line.getContent());
    view->portrait->setVisible(true);
    view->box->setVisible(true);
    view->box->runAction(engine::Blink::create(kBlinkSeconds, 1));
    // These two share the same portrait and box positions, so showing one has to hide the other.
    if (speaker == kEnemy) setSpeakerShown(kCommander, false);
    if (speaker == kCommander) setSpeakerShown(kEnemy, false);
}

engine::Sprite* NoviceLayer::addHand(const engine::Point& at) {
    m_hand = addPictureOrBlank(this, "game/hand.png", at);
    m_hand->setFlipY(true);
    return m_hand;
}

// The event belongs to the step, so its pointer is built anew for each line that next() shows.
void NoviceLayer::point(const std::string& event) {
    if (event.empty() || event == kRemoveEvent) return;
    if (event == "arrow") {
        const engine::Point from(270, 288), to(432, 288);
        // The very short first move puts the hand back at its start, so each round is the same
        // slide to the right, 162 units in one second.
        addHand(from)->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(0.01f, from), engine::MoveTo::create(1.0f, to)})));
    } else if (event == "pow") {
        m_touchRect = kBombButtonRect;
        // The hand bobs between y 180 and 210, above the rectangle's upper edge at 120.
        addHand({60, 180})->runAction(bobForever());
        m_highlight = addPictureOrBlank(this, "game/pow.png", {20, 20});
        m_highlight->setAnchorPoint({0, 0});
    } else if (event == "role") {
        SpriteHero* hero = m_battle ? m_battle->getPlaySpriteUnit() : nullptr;
        if (hero) hero->showDebug();
        // Without a plane the hand starts at (270, 280): the fallback point raised by 80.
        const engine::Point at = hero ? hero->getPosition() : engine::Point(270, 200);
        addHand({at.x, at.y + 80})->runAction(bobForever());
    } else if (event == "sheild") {
        addHand({520, 80})->setAnchorPoint({1, 0});
        m_hand->runAction(bobForever());
        m_highlight = addPictureOrBlank(this, "game/emp.png", {520, 20});
        m_highlight->setAnchorPoint({1, 0});
        // The script is already loaded, so its key stays the same, but a later "remove" step now
        // leads to readyFinish() instead of openPassGate().
        m_closing = true;
    } else {
        ROOKLOG("dialogue event %s is unknown: nothing is pointed at", event.c_str());
    }
}

// A touch outside a set rectangle is claimed but has no effect, because ccTouchEnded() moves on
// only when the rectangle is empty. A touch inside it resumes the battle and moves on right here,
// at the press and not at the release.
bool NoviceLayer::ccTouchBegan(engine::Touch* touch) {
    if (m_touchRect.size.width <= 0 && m_touchRect.size.height <= 0) return true;
    if (!m_touchRect.containsPoint(touch->getLocation())) return true;
    m_touchRect = engine::Rect();
    if (m_battle) m_battle->onResumeGame();
    next();
    return false;
}

void NoviceLayer::ccTouchEnded(engine::Touch*) {
    if (m_touchRect.size.width <= 0 && m_touchRect.size.height <= 0) next();
}

// m_waiting must be cleared before next(), which would otherwise return at once.
void NoviceLayer::waiting(float) {
    m_waiting = false;
    if (m_battle) m_battle->onPauseGame(true);
    setVisible(true);
    setTouchEnabled(true);
    next();
}

void NoviceLayer::nextLater(float) {
    next();
}

// The timer makes a single next() call, worth one touch; an empty script has nothing to move on to
// and gets no timer.
void NoviceLayer::finish() {
    if (!m_script.empty()) {
        scheduleOnce(engine::schedule_selector(&NoviceLayer::nextLater), kFinishDelay);
    }
}

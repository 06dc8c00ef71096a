#pragma once

#include <string>
#include <vector>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/DataModel/Novice.h"
#include "engine/core/Geometry.h"

namespace engine {
class LabelTTF;
class LayerColor;
class Sprite;
}  // namespace engine
class MainGameLayer;

// The battle's dialogue scripts: the first-run tutorial, the briefing before a mission
// gate and the debriefing after it (the closing variant). It pauses the battle, shows
// the speakers one line per touch, points a hand at the control to use and lets the
// battle run between steps. Its end decides how the battle goes on: a "remove" step
// hands back to the battle (or, closing, to the end of the level); running out of steps
// leaves the battle for the menu.
//
// Without a battle layer it only builds itself (which loads its pictures).
class NoviceLayer : public AutoMaskLayer {
public:
    enum Speaker { kNavigator = 1, kPlayer = 2, kEnemy = 3, kCommander = 4 };
    // The closing variant moves on by itself this long after finish().
    static constexpr float kFinishDelay = 2.0f;

    // Autoreleased; null when set-up fails. `battle` (borrowed) may be null.
    static NoviceLayer* create(MainGameLayer* battle, bool closing);
    using AutoMaskLayer::init;  // the plain form stays reachable
    virtual bool init(MainGameLayer* battle, bool closing);

    // Shows the next line, or ends the step, or the script.
    void next();
    // The end of a step's pause: the battle pauses again and the script goes on.
    void waiting(float dt);
    // The closing variant: move on by itself after two seconds.
    void finish();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // The key of the script this layer plays ("gateMap_0", "playDesc", "gateMap_3_end").
    const std::string& getScriptKey() const { return m_scriptKey; }
    std::size_t getStepIndex() const { return m_stepIndex; }
    // Lines shown of the current step (from 1), 0 between steps.
    int getLineIndex() const { return m_lineIndex; }
    bool isWaiting() const { return m_waiting; }
    bool isClosing() const { return m_closing; }
    // Touches inside it reach the control underneath; empty: every touch is the layer's.
    const engine::Rect& getTouchRect() const { return m_touchRect; }
    engine::Sprite* getHand() const { return m_hand; }
    engine::Sprite* getHighlight() const { return m_highlight; }
    engine::Sprite* getPortrait(Speaker speaker) const;
    engine::Sprite* getSpeechBox(Speaker speaker) const;
    engine::LabelTTF* getText(Speaker speaker) const;

private:
    struct SpeakerView {
        engine::Sprite* portrait = nullptr;
        engine::Sprite* box = nullptr;
        engine::LabelTTF* text = nullptr;
    };

    void buildSpeakers();
    void loadScript();
    void nextLater(float dt);
    void endStep();
    void showLine(const Novice::Dialog& line);
    void point(const std::string& event);
    engine::Sprite* addHand(const engine::Point& at);
    void setSpeakerShown(Speaker speaker, bool shown);
    const SpeakerView* viewOf(int speaker) const;

    MainGameLayer* m_battle = nullptr;  // not owned
    int m_gate = 0;
    std::size_t m_stepIndex = 0;
    int m_lineIndex = 0;
    SpeakerView m_speakers[4];
    engine::Sprite* m_hand = nullptr;
    engine::Sprite* m_highlight = nullptr;
    engine::Rect m_touchRect;
    std::vector<Novice> m_script;
    std::string m_scriptKey;
    bool m_waiting = false;
    bool m_closing = false;
};

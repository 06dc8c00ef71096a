#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

// A frame animation: sprite frames, each shown for a number of delay units.
//
// One run lasts (sum of the frames' units) × `delayPerUnit` seconds; `loops` runs make
// up an Animate. The animation retains its frames.
class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* frame = nullptr;  // retained by the animation
        float delayUnits = 1;
    };

    // Autoreleased. Each frame gets one unit; null frames are skipped (logged).
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops = 1);
    ~Animation() override;
    bool init();
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                              unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    const std::vector<Frame>& getFrames() const { return m_frames; }

    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    float getTotalDelayUnits() const { return m_totalUnits; }
    // Seconds one run lasts.
    float getDuration() const { return m_totalUnits * m_delayPerUnit; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    // When set, the sprite gets back the frame it showed before once the Animate ends
    // or is stopped.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }

private:
    std::vector<Frame> m_frames;
    float m_totalUnits = 0;
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Plays an animation on a sprite by setting its display frame; a frame is shown from
// the moment its time is reached. The last run ends on its last frame (unless the
// original frame is restored). On a target that is not a Sprite it does nothing (logged).
class Animate : public ActionInterval {
public:
    // Autoreleased; retains `animation`. Null (logged) without an animation.
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seek(double time) override;

    Animation* getAnimation() const { return m_animation; }

private:
    void showAt(double time);

    Animation* m_animation = nullptr;        // retained
    std::vector<double> m_starts;            // seconds from the start of a run to each frame
    double m_runLength = 0;                  // seconds
    SpriteFrame* m_originalFrame = nullptr;  // retained while running
    Sprite* m_sprite = nullptr;              // the target, when it is a sprite
    std::size_t m_shown = static_cast<std::size_t>(-1);
};

// Animations by name, for content that refers to them by name. Retains what it holds.
class AnimationCache {
public:
    static AnimationCache& shared();
    ~AnimationCache();

    // Replaces any animation already stored under `name`.
    void addAnimation(Animation* animation, const std::string& name);
    // Borrowed; null when unknown.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAll();
    std::size_t count() const { return m_animations.size(); }

private:
    std::map<std::string, Animation*> m_animations;
};

}  // namespace engine

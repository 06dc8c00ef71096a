/*
 * Holds timed lists of sprite frames, plays them on a sprite and stores them by name. Animate
 * turns an animation's delay units into start times once, in init(); update() and seek() then both
 * go through showAt(), which picks the frame for a time in seconds. Frames, animations and the
 * remembered original frame are retained by whichever object stores them.
 */
#include "engine/time/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// --- Animation ---

Animation* Animation::create() {
    return createWithInit<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    Animation* a = new Animation();
    if (!a->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Animation::~Animation() {
    // No null check is needed, because addSpriteFrame() never stores a null frame.
    for (Frame& f : m_frames) f.frame->release();
}

bool Animation::init() {
    return true;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned int loops) {
    m_delayPerUnit = std::max(0.0f, delayPerUnit);
    m_loops = loops;
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        log("Animation: null sprite frame skipped");
        return;
    }
    frame->retain();
    // Negative units count as 0, which keeps m_totalUnits from shrinking and the start times in
    // Animate from running backwards.
    delayUnits = std::max(0.0f, delayUnits);
    m_frames.push_back({frame, delayUnits});
    m_totalUnits += delayUnits;
}

// --- Animate ---

Animate* Animate::create(Animation* animation) {
    return createWithInit<Animate>(animation);
}

Animate::~Animate() {
    safeRelease(m_originalFrame);
    safeRelease(m_animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    assignRetained(m_animation, animation);
    const double perUnit = animation->getDelayPerUnit();
    double units = 0;
    // Each start is the sum of the units before it. Units 1, 2, 1 at 0.1 s give starts 0, 0.1 and
    // 0.3 and a run length of 0.4; two loops last 0.8 s. Later changes to the animation's delay or
    // loops do not alter these values.
    for (const Animation::Frame& f : animation->getFrames()) {
        m_starts.push_back(units * perUnit);
        units += f.delayUnits;
    }
    m_runLength = units * perUnit;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (!m_sprite) log("Animate: the target is not a sprite; nothing is shown");
    SpriteFrame* current = m_sprite ? m_sprite->displayFrame() : nullptr;
    assignRetained(m_originalFrame, m_animation->getRestoreOriginalFrame()
                                        ? current
                                        : static_cast<SpriteFrame*>(nullptr));
    // No frame counts as shown yet, so the first showAt() sets one even after a restart.
    m_shown = static_cast<std::size_t>(-1);
}

void Animate::stop() {
    if (m_sprite && m_originalFrame && m_target) m_sprite->setDisplayFrame(m_originalFrame);
    safeRelease(m_originalFrame);
    // Nulled because the destructor releases this pointer too.
    m_originalFrame = nullptr;
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    // t is a fraction of the whole duration, loops included: with 0.8 s, t = 0.5 asks for the
    // frame at 0.4 s.
    showAt(t >= 1.0f ? kEnd : std::max(0.0f, t) * static_cast<double>(m_duration));
}

void Animate::seek(double time) {
    showAt(time);
}

void Animate::showAt(double time) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    std::size_t index = frames.size() - 1;  // the end shows the last frame
    // With starts 0, 0.1, 0.3 and a run of 0.4 s, time 0.55 is in the second run at local time
    // 0.15, which picks index 1. The epsilon lets a time just short of a boundary count as having
    // reached it; `local` may then be slightly negative, which still picks index 0. A frame with 0
    // units starts together with its successor, so the loop passes over it.
    if (time + kTimeEpsilon < m_duration && m_runLength > 0) {
        const double runs = std::floor((time + kTimeEpsilon) / m_runLength);
        const double local = time - runs * m_runLength;
        index = 0;
        while (index + 1 < m_starts.size() && m_starts[index + 1] <= local + kTimeEpsilon) {
            ++index;
        }
    }
    // The sprite is touched only when the index changes, so a frame set on it by other code stays
    // until then.
    if (index == m_shown) return;
    m_shown = index;
    m_sprite->setDisplayFrame(frames[index].frame);
}

// --- AnimationCache ---

AnimationCache& AnimationCache::shared() {
    // Never destroyed: animations may be released during static destruction.
    static AnimationCache* cache = new AnimationCache();
    return *cache;
}

AnimationCache::~AnimationCache() {
    removeAll();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: null animation for \"%s\" ignored", name.c_str());
        return;
    }
    // Retained before the old one is released, so storing the same animation again under its name
    // cannot destroy it in between.
    animation->retain();
    auto [it, added] = m_animations.try_emplace(name, animation);
    if (!added) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) return;
    it->second->release();
    m_animations.erase(it);
}

void AnimationCache::removeAll() {
    for (auto& [name, animation] : m_animations) animation->release();
    m_animations.clear();
}

}  // namespace engine

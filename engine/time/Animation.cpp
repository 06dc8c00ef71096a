#include "engine/time/Animation.h"

#include <algorithm>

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
    const float total = animation->getTotalDelayUnits();
    float units = 0;
    for (const Animation::Frame& f : animation->getFrames()) {
        m_starts.push_back(total > 0 ? units / total : 0.0f);
        units += f.delayUnits;
    }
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
    m_shown = static_cast<std::size_t>(-1);
}

void Animate::stop() {
    if (m_sprite && m_originalFrame && m_target) m_sprite->setDisplayFrame(m_originalFrame);
    safeRelease(m_originalFrame);
    m_originalFrame = nullptr;
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    t = std::clamp(t, 0.0f, 1.0f);
    const unsigned int loops = std::max(1u, m_animation->getLoops());
    // Progress within the current run; the very end shows the last frame.
    float run = t * static_cast<float>(loops);
    float local = run - static_cast<float>(static_cast<unsigned int>(run));
    if (t >= 1.0f) local = 1.0f;
    std::size_t index = 0;
    while (index + 1 < m_starts.size() && m_starts[index + 1] <= local) ++index;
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

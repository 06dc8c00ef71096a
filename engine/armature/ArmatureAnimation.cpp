/*
 * Plays one movement at a time and poses the armature's bones from its keyframes. Starting a
 * movement either shows frame 0 at once or eases over from the current pose; each update then
 * turns seconds into frames, finishes any blend, moves the playhead and applies the sampled pose.
 * The playhead runs over the movement's played length and m_frame over its keyframes, with
 * frameAt() converting between them. Events are only queued along the way, and callbacks run when
 * the armature calls dispatchEvents() after everything has advanced.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/armature/Armature.h"
#include "engine/armature/TweenEasing.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr double kFramesPerSecond = 60;
// A long update may pass many wraps; beyond this many the extra ones are not reported.
constexpr long long kMaxWrapsPerUpdate = 1000;
constexpr float kPi = std::numbers::pi_v<float>;
// Events one update usually raises at most (a start, a loop, a few frame events); more
// grow the lists once, and they keep that storage.
constexpr std::size_t kEventsKept = 8;

// Frame counts are sums of float time steps; snapping values that are whole numbers up
// to rounding keeps a keyframe or the end from being reached one update late.
double snap(double v) {
    // For example 29.9999999 becomes 30, while 29.99 stays as it is.
    const double r = std::round(v);
    return std::fabs(v - r) < 1e-6 ? r : v;
}

struct Channels {
    float v[4];
};

Channels channels(const Color4B& c) {
    return {{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
             static_cast<float>(c.a)}};
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The short way round, into [−π, π].
float angleDelta(float from, float to) {
    // Going from 170 to -170 degrees gives +20 degrees, not -340.
    return std::remainder(to - from, 2 * kPi);
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : m_armature(armature) {}

// Reserves storage up front, so that playing and queueing seldom have to allocate.
void ArmatureAnimation::prepare(std::size_t bones) {
    m_timelineOf.reserve(bones);
    m_blendFrom.reserve(bones);
    m_blendTo.reserve(bones);
    m_queue.reserve(kEventsKept);
    m_inDispatch.reserve(kEventsKept);
}

void ArmatureAnimation::reset() {
    m_movement = nullptr;
    m_timelineOf.clear();
    m_loop = m_playing = m_paused = m_complete = m_firstUpdate = false;
    m_playhead = m_frame = 0;
    m_speedScale = 1;
    m_blendFrames = m_blendElapsed = 0;
    m_blendFrom.clear();
    m_blendTo.clear();
    m_queue.clear();
    m_inDispatch.clear();
    m_dispatching = false;
    m_movementTarget = nullptr;
    m_movementSelector = nullptr;
    m_frameTarget = nullptr;
    m_frameSelector = nullptr;
    m_frameEventsEnabled = true;
}

const ArmatureData* ArmatureAnimation::data() const {
    return m_armature.getArmatureData();
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // A static empty string lets the function return a reference even when nothing has been
    // played.
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

std::size_t ArmatureAnimation::getMovementCount() const {
    return data() ? data()->movements.size() : 0;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const int index = data() ? data()->movementIndex(name) : -1;
    // An unknown name, or an empty armature, leaves whatever is playing now undisturbed.
    if (index < 0) {
        log("armature: \"%s\" has no movement \"%s\"; nothing played", m_armature.getName().c_str(),
            name.c_str());
        return;
    }
    start(index, durationTo, loop);
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int loop) {
    if (index < 0 || static_cast<std::size_t>(index) >= getMovementCount()) {
        log("armature: \"%s\" has no movement %d (it has %zu); nothing played",
            m_armature.getName().c_str(), index, getMovementCount());
        return;
    }
    start(index, durationTo, loop);
}

// The bones keep the pose they have, even one halfway through a blend, and no Complete event is
// queued. m_movement stays set, so a later start can still blend from here.
void ArmatureAnimation::stop() {
    m_playing = false;
    m_paused = false;
    m_blendFrames = 0;
}

void ArmatureAnimation::pause() {
    if (m_playing) m_paused = true;
}

void ArmatureAnimation::resume() {
    m_paused = false;
}

void ArmatureAnimation::setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector) {
    m_movementTarget = target;
    m_movementSelector = selector;
}

void ArmatureAnimation::setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector) {
    m_frameTarget = target;
    m_frameSelector = selector;
}

void ArmatureAnimation::start(int index, int durationTo, int loop) {
    const MovementData& movement = data()->movements[index];
    // A negative durationTo takes the movement's own blend time, and 0 switches at once. For loop,
    // a negative value takes the movement's setting, 0 plays once and a positive value repeats.
    const int blend = durationTo >= 0 ? durationTo : movement.durationTo;
    // The first movement after creation or reset does not blend, as there is no earlier one to
    // ease from.
    const bool blendIn = blend > 0 && m_movement != nullptr;
    auto& bones = m_armature.m_bones;
    if (blendIn) {
        // The pose must be copied before sampling the new movement. It is taken from the bones as
        // they stand, so starting during another blend goes on from the mixed pose without a jump.
        m_blendFrom.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i) {
            m_blendFrom[i] = Pose{bones[i].local, bones[i].keyColor};
        }
    }

    m_movement = &movement;
    // Maps each bone to its timeline in this movement; -1 marks a bone the movement does not
    // animate.
    m_timelineOf.assign(bones.size(), -1);
    for (std::size_t t = 0; t < movement.bones.size(); ++t) {
        m_timelineOf[movement.bones[t].boneIndex] = static_cast<int>(t);
    }
    m_loop = loop < 0 ? movement.loop : loop > 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_firstUpdate = true;
    m_playhead = 0;
    m_frame = 0;
    // Queued after m_movement is set, because the event points to that movement's name.
    queueMovementEvent(MovementEventType::Start);

    if (blendIn) {
        m_blendFrames = blend;
        m_blendElapsed = 0;
        // Display, draw order and blend pair switch at once; the pose eases over.
        m_blendTo.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i) m_blendTo[i] = sample(i, 0, true);
        // The bones still have the old local pose here. The call is needed to place the holders of
        // displays that were just switched in.
        m_armature.updateTransforms();
    } else {
        m_blendFrames = 0;
        applyFrame(0);
    }
}

double ArmatureAnimation::frameAt(double playhead) const {
    const int length = m_movement->length();
    // When length and duration differ, the playhead is scaled: with length 60 and duration 30,
    // playhead 20 is frame 10.
    if (length == m_movement->duration) return playhead;
    return snap(playhead * m_movement->duration / length);
}

void ArmatureAnimation::update(float dt) {
    if (!isPlaying()) return;
    // At both scales 1, an update of 0.1 seconds is 6 frames; halving either scale makes it 3.
    double step = dt * kFramesPerSecond * m_movement->scale * m_speedScale;
    // While a blend runs the playhead stands still and no frame events are queued. With a blend of
    // 10, going from 9.5 by a step of 1 ends it and leaves 0.5 for the new timeline.
    if (m_blendFrames > 0) {
        m_blendElapsed = snap(m_blendElapsed + step);
        if (m_blendElapsed < m_blendFrames) {
            applyBlend(static_cast<float>(m_blendElapsed / m_blendFrames));
            return;
        }
        // The time left over in this update already counts on the new timeline.
        step = m_blendElapsed - m_blendFrames;
        m_blendFrames = 0;
        m_playhead = 0;
        m_frame = 0;
    }
    advance(step);
}

void ArmatureAnimation::advance(double step) {
    const MovementData& m = *m_movement;
    const bool first = m_firstUpdate;
    m_firstUpdate = false;
    // Frame 0's events are queued only on the first update after a start, or a looping pose would
    // repeat them each time. Such a loop also queues no LoopComplete.
    if (m.duration <= 1) {
        // A single pose: it shows frame 0 and never moves.
        if (first) queueFrameEvents(0, 1, 0);
        applyFrame(0);
        if (!m_loop) {
            m_playing = false;
            m_complete = true;
            queueMovementEvent(MovementEventType::Complete);
        }
        return;
    }

    const double length = m.length();
    const double duration = m.duration;
    const double from = m_frame;
    const double playhead = snap(m_playhead + step);
    if (playhead < length) {
        m_playhead = playhead;
        m_frame = frameAt(playhead);
        queueFrameEvents(from, m_frame, m_frame);
        applyFrame(m_frame);
        return;
    }
    // The playhead is held at the exact end, so the last pose shows however far the step overshot.
    // Complete is queued after the frame events of the last stretch.
    if (!m_loop) {
        m_playhead = length;
        m_frame = duration;
        queueFrameEvents(from, duration, m_frame);
        applyFrame(m_frame);
        m_playing = false;
        m_complete = true;
        queueMovementEvent(MovementEventType::Complete);
        return;
    }

    // With length 60 and a playhead of 130 there are 2 wraps and 10 left over: events are queued
    // for the rest of the current pass, then one full pass, then the start up to 10.
    long long wraps = static_cast<long long>(playhead / length);
    double rest = snap(playhead - static_cast<double>(wraps) * length);
    // Snapping can lift the remainder to the full length; that counts as one more wrap and starts
    // again at 0.
    if (rest >= length) {
        rest -= length;
        ++wraps;
    }
    // Subtracting large products can leave a tiny negative remainder, which would sample before
    // the start.
    rest = std::max(0.0, rest);
    const double to = frameAt(rest);
    queueFrameEvents(from, duration, to);
    queueMovementEvent(MovementEventType::LoopComplete);
    // The first wrap is already reported above, so the count begins at 1. The cap limits only the
    // events; the playhead still lands where all the wraps put it.
    for (long long w = 1; w < std::min(wraps, kMaxWrapsPerUpdate); ++w) {
        queueFrameEvents(0, duration, to);
        queueMovementEvent(MovementEventType::LoopComplete);
    }
    queueFrameEvents(0, to, to);
    m_playhead = rest;
    m_frame = to;
    applyFrame(to);
}

// Returns the local pose and colour of one bone at frame f without storing them. With withDiscrete
// it also writes display, z and blend pair to the bone, so it is not a pure read.
ArmatureAnimation::Pose ArmatureAnimation::sample(std::size_t bone, double f, bool withDiscrete) {
    Bone& b = m_armature.m_bones[bone];
    const BoneData& setup = *b.data;
    const int timeline = m_timelineOf.empty() ? -1 : m_timelineOf[bone];
    Pose pose{setup.setup, Color4F{}};
    if (timeline < 0) {
        if (withDiscrete) {
            // A bone the movement does not animate shows nothing while it plays: exports
            // with one bone per action rely on it to hide the other actions' pictures.
            m_armature.setBoneDisplay(bone, -1);
            m_armature.setBoneZ(bone, setup.z);
            b.blend = BlendFunc{};
        }
        return pose;
    }

    const std::vector<FrameData>& frames = m_movement->bones[timeline].frames;
    // The latest keyframe at or before f; before the first one, the first one holds.
    auto next = std::upper_bound(frames.begin(), frames.end(), f,
                                 [](double v, const FrameData& k) { return v < k.frameIndex; });
    // With keys at 0, 10 and 20 and f = 12, the search stops at 20 and k is 1, the key at 10.
    const std::size_t k = next == frames.begin() ? 0 : (next - frames.begin()) - 1;
    const FrameData& key = frames[k];
    BoneTransform off = key.offset;
    Channels color = channels(key.color);
    float* c = color.v;
    // The last key holds its value. The test on f covers a time before the first key, where the
    // fraction would be negative.
    if (key.tween && k + 1 < frames.size() && f >= key.frameIndex) {
        const FrameData& to = frames[k + 1];
        const double span = to.frameIndex - key.frameIndex;
        // Between keys 10 and 20, f = 12 gives 0.2 before easing.
        const float t = tween::ease(key.easing, static_cast<float>((f - key.frameIndex) / span));
        off.x = lerp(off.x, to.offset.x, t);
        off.y = lerp(off.y, to.offset.y, t);
        // Angles inside a movement are interpolated as stored, so two keys can describe more than
        // half a turn. The short way round is used only in blends.
        off.kX = lerp(off.kX, to.offset.kX, t);
        off.kY = lerp(off.kY, to.offset.kY, t);
        off.sX = lerp(off.sX, to.offset.sX, t);
        off.sY = lerp(off.sY, to.offset.sY, t);
        const Channels target = channels(to.color);
        for (int i = 0; i < 4; ++i) c[i] = lerp(c[i], target.v[i], t);
    }
    pose.local.x += off.x;
    pose.local.y += off.y;
    pose.local.kX += off.kX;
    pose.local.kY += off.kY;
    // Key scales are relative to 1 and are added to the setup scale: a key of 1 leaves a setup
    // scale of 0.8 unchanged, and 1.5 makes it 1.3.
    pose.local.sX += off.sX - 1;
    pose.local.sY += off.sY - 1;
    // An eased fraction outside 0 to 1 would push a channel past its range, so it is clamped
    // before being scaled to 0..1. c points into the same array and sees the result.
    for (float& v : color.v) v = std::clamp(v, 0.0f, 255.0f) / 255.0f;
    pose.color = Color4F{c[0], c[1], c[2], c[3]};
    // These come from the key itself and are never mixed, so they change exactly when the key is
    // reached.
    if (withDiscrete) {
        m_armature.setBoneDisplay(bone, key.displayIndex);
        m_armature.setBoneZ(bone, setup.z + key.z);
        b.blend = key.blend;
    }
    return pose;
}

// All bones get their local pose before the transforms are recomputed once.
void ArmatureAnimation::applyFrame(double f) {
    auto& bones = m_armature.m_bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Pose pose = sample(i, f, true);
        bones[i].local = pose.local;
        bones[i].keyColor = pose.color;
    }
    m_armature.updateTransforms();
}

// Mixes the two stored poses rather than the bones' current values, so t is the share of the whole
// blend and errors do not build up from update to update.
void ArmatureAnimation::applyBlend(float t) {
    auto& bones = m_armature.m_bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Pose& a = m_blendFrom[i];
        const Pose& b = m_blendTo[i];
        BoneTransform& l = bones[i].local;
        l.x = lerp(a.local.x, b.local.x, t);
        l.y = lerp(a.local.y, b.local.y, t);
        // The end angles belong to different movements and may lie whole turns apart, so only the
        // short difference is travelled.
        l.kX = a.local.kX + angleDelta(a.local.kX, b.local.kX) * t;
        l.kY = a.local.kY + angleDelta(a.local.kY, b.local.kY) * t;
        l.sX = lerp(a.local.sX, b.local.sX, t);
        l.sY = lerp(a.local.sY, b.local.sY, t);
        bones[i].keyColor = Color4F{lerp(a.color.r, b.color.r, t), lerp(a.color.g, b.color.g, t),
                                    lerp(a.color.b, b.color.b, t), lerp(a.color.a, b.color.a, t)};
    }
    m_armature.updateTransforms();
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    Event e;
    e.type = type;
    // Events hold pointers to names in the armature's data, not copies, so a queued event still
    // names its own movement after another has started.
    e.movement = &m_movement->name;
    m_queue.push_back(e);
}

void ArmatureAnimation::queueFrameEvents(double from, double to, double current) {
    // While disabled, events are dropped and not kept for later.
    if (!m_frameEventsEnabled) return;
    const auto& events = m_movement->events;
    // Reports keys from `from` up to but not including `to`, so a key on the border of two updates
    // is reported once: 9.5 to 10 leaves out key 10, and 10 to 10.5 reports it. The search relies
    // on events being sorted by frame.
    auto it =
        std::lower_bound(events.begin(), events.end(), from,
                         [](const MovementEventKey& k, double v) { return k.frameIndex < v; });
    for (; it != events.end() && it->frameIndex < to; ++it) {
        Event e;
        e.frameEvent = true;
        e.bone = &m_armature.m_bones[it->boneIndex].data->name;
        e.name = &it->event;
        e.keyFrame = it->frameIndex;
        // This is the frame where the update ends, not where the event lies; after a wrap it can
        // be smaller than keyFrame.
        e.currentFrame = static_cast<int>(std::floor(current));
        m_queue.push_back(e);
    }
}

void ArmatureAnimation::dispatchEvents() {
    if (m_queue.empty()) return;
    // Events raised by the callbacks themselves wait for the next update. The list being
    // dispatched keeps its storage for the next frame's events, unless a callback
    // dispatches again from inside this walk, which then takes a list of its own.
    std::vector<Event> nested;
    std::vector<Event>& events = m_dispatching ? nested : m_inDispatch;
    const bool outer = !m_dispatching;
    m_dispatching = true;
    // The swap leaves m_queue empty, so events queued by callbacks gather there and are not added
    // to the list being walked.
    events.swap(m_queue);
    for (const Event& e : events) {
        // Read the callback afresh: an earlier callback may have replaced or cleared it.
        if (e.frameEvent) {
            if (m_frameTarget && m_frameSelector) {
                (m_frameTarget->*m_frameSelector)(&m_armature, *e.bone, *e.name, e.keyFrame,
                                                  e.currentFrame);
            }
        } else if (m_movementTarget && m_movementSelector) {
            (m_movementTarget->*m_movementSelector)(&m_armature, e.type, *e.movement);
        }
    }
    events.clear();
    // Only the outermost call clears the flag. If a nested call did, a further dispatch during the
    // outer walk would swap the very list being read.
    if (outer) m_dispatching = false;
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Ref.h"

namespace engine {

class Armature;

enum class MovementEventType { Start = 0, Complete = 1, LoopComplete = 2 };

// Movement events: the armature, the event, the movement's name.
using SEL_MovementEventCallFunc = void (Ref::*)(Armature* armature, MovementEventType type,
                                                const std::string& movement);
// Frame events: the armature, the bone, the keyframe's event name, the keyframe's frame
// index, and the whole frame the timeline stood at after the update (later than the
// keyframe when a long update skipped past it).
using SEL_FrameEventCallFunc = void (Ref::*)(Armature* armature, const std::string& bone,
                                             const std::string& event, int keyFrame,
                                             int currentFrame);

template <class T>
SEL_MovementEventCallFunc movementEvent_selector(void (T::*f)(Armature*, MovementEventType,
                                                              const std::string&)) {
    return static_cast<SEL_MovementEventCallFunc>(f);
}
template <class T>
SEL_FrameEventCallFunc frameEvent_selector(void (T::*f)(Armature*, const std::string&,
                                                        const std::string&, int, int)) {
    return static_cast<SEL_FrameEventCallFunc>(f);
}

// Plays the movements of one armature. Owned by its armature, which advances it once per
// frame.
//
// Time: each update moves the playhead by dt × 60 × the movement's speed factor × the
// speed scale, in frames. A movement runs for its length (its stretched length when it
// has one); a looping one wraps, keeping the overshoot, a non-looping one stops at its
// end and holds the last pose.
//
// Events are queued while the armature updates and dispatched after it (nested
// armatures included) has updated, in the order they happened: the start of a movement
// is queued by `play` and so arrives with the next update; then frame events and loop
// completes in timeline order; complete last. Callbacks may call `play`, `stop`, or
// change callbacks; their own events arrive with the following update.
class ArmatureAnimation {
public:
    static constexpr int kFromFile = -1;

    explicit ArmatureAnimation(Armature& armature);

    // Starts the movement `name`. `durationTo`: blend-in length in frames (kFromFile: the
    // movement's own); `loop`: kFromFile, 0 (play once) or above 0 (loop). The pose
    // eases from the current one over the blend, or jumps to frame 0 when the blend is 0
    // or nothing was showing. An unknown name is logged and changes nothing.
    void play(const std::string& name, int durationTo = kFromFile, int loop = kFromFile);
    // As `play`, by the movement's position in the file (0 is the first).
    void playByIndex(int index, int durationTo = kFromFile, int loop = kFromFile);
    // Stops advancing; the pose stays and no event is raised. `play` starts again.
    void stop();
    void pause();
    void resume();

    // True while a movement advances (blend-in included): not stopped, paused or complete.
    bool isPlaying() const { return m_movement && m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    // True once a non-looping movement has reached its end.
    bool isComplete() const { return m_complete; }
    // Name of the movement last started; "" when none.
    const std::string& getCurrentMovementID() const;
    std::size_t getMovementCount() const;
    // The timeline frame shown (0 while blending in).
    float getCurrentFrame() const { return static_cast<float>(m_frame); }

    // Multiplies the playback speed of every movement (1 = as authored; negative is
    // taken as 0).
    void setSpeedScale(float scale) { m_speedScale = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return m_speedScale; }

    // The callback target is borrowed, never retained: clear the callback (null target)
    // before the target goes away.
    void setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector);
    void setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector);
    // Frame events are raised unless switched off here.
    void setFrameEventsEnabled(bool on) { m_frameEventsEnabled = on; }
    bool isFrameEventsEnabled() const { return m_frameEventsEnabled; }

    // Advances by `dt` seconds and poses the bones; events are queued. Armature only.
    void update(float dt);
    // Calls the callbacks for the queued events. Armature only.
    void dispatchEvents();
    // Sizes the per-bone lists and the event lists for an armature of `bones` bones, so
    // playing, blending and queueing a frame's events allocate nothing. Armature only.
    void prepare(std::size_t bones);
    // Back to what construction gives (nothing played, no callbacks, nothing queued),
    // keeping the lists' storage. Armature only.
    void reset();

private:
    // The names point into the armature's data, which outlives its animation, so queueing
    // an event copies no string.
    struct Event {
        bool frameEvent = false;
        MovementEventType type = MovementEventType::Start;
        const std::string* movement = nullptr;  // movement events
        const std::string* bone = nullptr;      // frame events, with `name` and the frames
        const std::string* name = nullptr;
        int keyFrame = 0;
        int currentFrame = 0;
    };
    struct Pose {
        BoneTransform local;
        Color4F color;
    };

    const ArmatureData* data() const;
    void start(int index, int durationTo, int loop);
    double frameAt(double playhead) const;
    void advance(double frames);
    // Poses every bone at timeline frame `f` of the current movement.
    void applyFrame(double f);
    void applyBlend(float t);
    Pose sample(std::size_t bone, double f, bool withDiscrete);
    void queueMovementEvent(MovementEventType type);
    void queueFrameEvents(double from, double to, double current);

    Armature& m_armature;
    const MovementData* m_movement = nullptr;
    std::vector<int> m_timelineOf;  // per bone: index into m_movement->bones, or -1
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_firstUpdate = false;  // the movement has not been updated yet
    double m_playhead = 0;       // frames travelled through this pass, 0..length
    double m_frame = 0;          // timeline frame, 0..duration
    float m_speedScale = 1;

    double m_blendFrames = 0;  // 0 when not blending
    double m_blendElapsed = 0;
    std::vector<Pose> m_blendFrom;
    std::vector<Pose> m_blendTo;

    std::vector<Event> m_queue;
    std::vector<Event> m_inDispatch;  // the events being dispatched
    bool m_dispatching = false;
    Ref* m_movementTarget = nullptr;
    SEL_MovementEventCallFunc m_movementSelector = nullptr;
    Ref* m_frameTarget = nullptr;
    SEL_FrameEventCallFunc m_frameSelector = nullptr;
    bool m_frameEventsEnabled = true;
};

}  // namespace engine

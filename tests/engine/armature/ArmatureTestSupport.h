#pragma once

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "tests/support/SceneTest.h"

namespace engine::testing {

// What `armature` draws on its own, placed in its parent's space.
DrawList drawn(Armature* armature);
// The picture (file name) each quad of `list` samples, in drawing order.
std::vector<std::string> pictures(const DrawList& list);

// Collects engine log lines while alive.
class ArmatureLog {
public:
    ArmatureLog();
    ~ArmatureLog();
    // Number of lines containing `text`.
    int count(const std::string& text) const;
    std::vector<std::string> lines;
};

// Receives armature events and writes them down as text: "start walk", "complete walk",
// "loop walk", "frame bone/event@keyFrame/currentFrame".
class EventRecorder : public Ref {
public:
    static RefPtr<EventRecorder> make();
    void listen(Armature* armature);
    void onMovement(Armature* armature, MovementEventType type, const std::string& movement);
    void onFrame(Armature* armature, const std::string& bone, const std::string& event,
                 int keyFrame, int currentFrame);
    // Returns what arrived since the last call.
    std::vector<std::string> take();

    std::vector<std::string> events;
    std::vector<Armature*> senders;
};

// A headless scene plus a copy of tests/fixtures/armature in a temporary folder, with the
// pictures the fixtures use generated there. The armature registry is emptied around
// each test.
class ArmatureTest : public SceneTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Full path of a staged fixture file.
    static std::string fixture(const std::string& name);
    // Registers `file` (a staged fixture), creates `armature` and adds it to the scene.
    Armature* load(const std::string& file, const std::string& armature);

    static std::string s_dir;
};

}  // namespace engine::testing

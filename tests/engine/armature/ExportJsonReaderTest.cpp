/*
 * Feeds armature JSON, from a fixture file or from inline text, to the static read call and checks
 * the data that comes back: which entries survive, what fills the gaps, and in what order bones
 * and keyframes end up. The second argument to read is a label for the source, which the
 * deep-nesting test finds again in the log. Where complaints are expected, an ArmatureLog is
 * created before the read and message fragments are counted afterwards. Each test reads its own
 * input and shares no data with the others.
 */
#include "engine/armature/ExportJsonReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/armature/TweenEasing.h"
#include "tests/engine/armature/ArmatureTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// A file that can't be opened gives an empty string, not an error here, so a wrong name shows up
// later as a failed armature count.
std::string fixtureText(const std::string& name) {
    std::ifstream in(engine::testing::sourcePath("tests/fixtures/armature/" + name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ExportJsonReaderTest, SkipsAndDefaultsBadEntriesWithALog) {
    engine::testing::ArmatureLog log;
    auto data = ExportJsonReader::read(fixtureText("problems.ExportJson"), "problems");
    // The size is asserted, not just expected, because the next line indexes element 0.
    ASSERT_EQ(data->armatures.size(), 1u);
    const ArmatureData& a = data->armatures[0];

    // Nameless and duplicate bones are dropped; the first "dup" stays.
    ASSERT_EQ(a.bones.size(), 3u);
    EXPECT_EQ(a.bones[0].name, "dup");
    EXPECT_EQ(a.bones[0].setup.x, 0);
    const BoneData& orphan = a.bones[a.boneIndex("orphan")];
    EXPECT_EQ(orphan.parentIndex, -1);  // unknown parent: attached to the root
    EXPECT_EQ(orphan.setup.x, 0);       // "ten" is not a number
    const BoneData& odd = a.bones[a.boneIndex("odd")];
    ASSERT_EQ(odd.displays.size(), 1u);
    EXPECT_TRUE(odd.displays[0].name.empty());  // unknown display type shows nothing

    // The animation entry's name matches no armature: the one at the same index is used.
    // Of three movements, the second "m" and the nameless one are dropped.
    ASSERT_EQ(a.movements.size(), 1u);
    const MovementData& m = a.movements[0];
    EXPECT_EQ(m.duration, 4);  // largest keyframe index + 1
    EXPECT_EQ(m.easing, tween::kLinear);
    ASSERT_EQ(m.bones.size(), 1u);  // the "ghost" timeline names no bone
    const auto& frames = m.bones[0].frames;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].frameIndex, 1);  // sorted
    EXPECT_EQ(frames[0].blend, BlendFunc::alpha());
    EXPECT_EQ(frames[1].easing, tween::kLinear);

    // The count must be exactly 1, so the test fails both when an entry is dropped silently and
    // when one problem is reported twice.
    for (const char* expected :
         {"bone with no name", "a duplicate name \"dup\"", "unknown parent nobody",
          "x of bone_data has the wrong type", "unknown type 7", "unknown easing code 99",
          "unknown easing code 123", "unknown blend pair 12/1", "unknown bone \"ghost\"",
          "movement m twice", "movement without a name"}) {
        EXPECT_EQ(log.count(expected), 1) << expected;
    }
}

TEST(ExportJsonReaderTest, OrdersBonesParentsFirstAndKeepsFileOrderOtherwise) {
    const char* text = R"({"armature_data": [{"name": "t", "bone_data": [
        {"name": "hand", "parent": "arm"}, {"name": "head", "parent": "neck"},
        {"name": "arm", "parent": "body"}, {"name": "body"}, {"name": "neck", "parent": "body"},
        {"name": "tail"}]}]})";
    auto data = ExportJsonReader::read(text, "inline");
    ASSERT_EQ(data->armatures.size(), 1u);
    std::vector<std::string> names;
    for (const BoneData& b : data->armatures[0].bones) {
        names.push_back(b.name);
        // The current name is already in the list, so size() - 1 is this bone's own index and its
        // parent must come strictly earlier. "arm" sits at index 1 with its parent at 0. Roots
        // have -1 and are skipped.
        if (b.parentIndex >= 0) {
            EXPECT_LT(b.parentIndex, static_cast<int>(names.size()) - 1);
        }
    }
    // The order matches a walk through the file that puts missing ancestors first: "hand" brings
    // in "body" and "arm", "head" needs only "neck" since "body" is placed, and "tail" comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "arm", "hand", "neck", "head", "tail"}));
    EXPECT_EQ(data->armatures[0].bones[2].fileOrder, 0);  // "hand" was first in the file
}

TEST(ExportJsonReaderTest, KeyframesDefaultToTheSetupDisplayAndAnIdentityPose) {
    const char* text = R"({"armature_data": [{"name": "t", "bone_data": [
        {"name": "b", "dI": 2, "z": 3, "cX": 2}]}],
        "animation_data": [{"name": "t", "mov_data": [{"name": "m",
          "mov_bone_data": [{"name": "b", "frame_data": [{"fi": 5, "evt": "hit"}, {}]}]}]}]})";
    auto data = ExportJsonReader::read(text, "inline");
    const MovementData& m = data->armatures.at(0).movements.at(0);
    // The largest "fi" is 5, and 5 + 1 gives 6.
    EXPECT_EQ(m.duration, 6);
    EXPECT_FALSE(m.loop);
    EXPECT_EQ(m.scale, 1);
    // This is the empty {} entry, listed second in the text. Without "fi" it gets index 0 and so
    // sorts ahead of frame 5. Its display index 2 comes from the bone's "dI", while its offset
    // stays at identity.
    const FrameData& first = m.bones.at(0).frames.at(0);
    EXPECT_EQ(first.frameIndex, 0);
    EXPECT_EQ(first.displayIndex, 2);
    EXPECT_EQ(first.offset.sX, 1);
    EXPECT_EQ(first.color, (Color4B{255, 255, 255, 255}));
    EXPECT_TRUE(first.tween);
    ASSERT_EQ(m.events.size(), 1u);
    EXPECT_EQ(m.events[0].frameIndex, 5);
    EXPECT_EQ(m.events[0].event, "hit");
}

TEST(ExportJsonReaderTest, HostileInputNeverThrows) {
    // Apart from the empty text these are well-formed JSON with the wrong shape: scalars where
    // arrays belong, negative values, and numbers such as 1e300 and 1e12 that exceed a float and a
    // 32-bit int. Only a non-null result is required; its contents are not checked.
    const char* texts[] = {
        "",
        "null",
        R"({"armature_data": 5, "animation_data": "x", "texture_data": [1, null]})",
        R"({"armature_data": [1, {"bone_data": [[], {"name": 3}, {"name": "a", "x": 1e300}]}]})",
        R"({"armature_data": [{"name": "a", "bone_data": [{"name": "b", "display_data": [3,
           {"skin_data": 4}, {"skin_data": [7]}]}]}], "animation_data": [{"mov_data": [
           {"name": "m", "dr": -5, "sc": -1, "mov_bone_data": [3, {"name": "b",
           "frame_data": [7, {"fi": 1e12, "color": 5}, {"fi": -3, "color": {"a": 1e9}}]}]}]}]})",
        R"({"config_file_path": [1, "a"], "config_png_path": {"a": 1}})",
    };
    engine::testing::ArmatureLog log;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto data = ExportJsonReader::read(text, "hostile");
        ASSERT_NE(data, nullptr);
    }
}

// The parser throws on nesting this deep; that once ended the program (and the content
// checker). Now the file is refused with its name and the reason.
TEST(ExportJsonReaderTest, DeeplyNestedFileIsRefusedWithItsReason) {
    const std::string deep = R"({"armature_data": )" + std::string(100000, '[') + "]";
    engine::testing::ArmatureLog log;
    auto data = ExportJsonReader::read(deep, "deep.ExportJson");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->armatures.empty());
    EXPECT_EQ(log.count("deep.ExportJson is malformed"), 1);
    // The text also lacks its closing brackets, so this second count shows that the depth was the
    // reason reported.
    EXPECT_EQ(log.count("stackLimit"), 1);
}

}  // namespace
}  // namespace engine

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/armature/BoneTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The records an ".ExportJson" file is read into. They are built once when the file is
// registered and never change afterwards; armatures share them.

enum class DisplayType { Sprite = 0, Armature = 1, Particle = 2 };

// A sprite display's picture, resolved when the file is registered. `placement` maps the
// quad's space to bone space (skin transform × pivot offset); `rect` is the quad in that
// space, y up; `uv` the texture coordinates of its corners (bottom-left, bottom-right,
// top-left, top-right; v = 0 at the top row).
struct DisplayImage {
    RefPtr<Texture2D> texture;
    AffineTransform placement;
    Rect rect;
    Point uv[4];
};

struct DisplayData {
    DisplayType type = DisplayType::Sprite;
    // Sprite: atlas frame or loose image name. Nested armature: the armature's name.
    std::string name;
    // Particle display: the emitter file, relative to the ExportJson's folder.
    std::string plist;
    BoneTransform skin;
    // Sprite displays whose picture was found; empty texture otherwise.
    DisplayImage image;
};

struct BoneData {
    std::string name;
    std::string parent;
    int parentIndex = -1;  // into ArmatureData::bones, which lists parents first; -1 = root
    int fileOrder = 0;     // position in the file's bone_data, which breaks draw-order ties
    int displayIndex = -1;
    int z = 0;
    BoneTransform setup;
    std::vector<DisplayData> displays;
};

// One keyframe. The pose values are offsets from the bone's setup pose, except the
// scales, which are factors (1 = unchanged).
struct FrameData {
    int frameIndex = 0;
    int displayIndex = -1;
    int z = 0;
    BoneTransform offset;
    Color4B color;
    int easing = 0;  // resolved: the keyframe's code, else the movement's, else linear
    bool tween = true;
    std::string event;
    BlendFunc blend;
};

struct MovementBoneData {
    std::string name;
    int boneIndex = -1;             // into ArmatureData::bones
    std::vector<FrameData> frames;  // ascending frameIndex, never empty
};

// A frame event keyframe, for quick look-up of the events an update passes.
struct MovementEventKey {
    int frameIndex = 0;
    int boneIndex = 0;
    std::string event;
};

struct MovementData {
    std::string name;
    int duration = 0;       // frames on the timeline (dr)
    int durationTween = 0;  // frames it is played over (drTW; 0 = duration)
    int durationTo = 0;     // blend-in frames (to)
    bool loop = false;
    int easing = 0;
    float scale = 1;  // playback speed factor (sc)
    std::vector<MovementBoneData> bones;
    // Every keyframe with an event, by frame index, ties in timeline order.
    std::vector<MovementEventKey> events;

    // Frames the playhead travels through for one pass.
    int length() const { return durationTween > 0 ? durationTween : duration; }
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;

    // Index into `bones`, or -1.
    int boneIndex(const std::string& bone) const;
    // Index into `movements`, or -1.
    int movementIndex(const std::string& movement) const;
};

// Everything one ".ExportJson" file holds, with its pictures resolved.
struct ExportJsonData {
    std::string file;    // the full path it was read from
    std::string folder;  // the folder names inside it are relative to, ending in '/' or ""
    std::vector<ArmatureData> armatures;
    std::map<std::string, Point> pivots;  // texture_data: name without extension -> pX, pY
    std::vector<std::string> configFiles;
    std::vector<std::string> configPngs;

    // Index into `armatures`, or -1.
    int armatureIndex(const std::string& armature) const;
};

}  // namespace engine

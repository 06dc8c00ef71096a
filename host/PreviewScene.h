#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace host {

// A scene for content authors that shows one effect or animation in the middle of the
// screen on a dark backdrop, with its name at the top:
//  - "NAME.plist": the particle emitter, restarted whenever it finishes;
//  - "NAME.ExportJson[:ARMATURE[:MOVEMENT]]": the armature (by default the one named like
//    the file) playing MOVEMENT (by default its first) as the game plays it: looping if the
//    file says so, else once, then again after holding its last pose for a second;
//  - "NAME.fnt": every character the bitmap font lists (up to 160), in rows.
// NAME is a file on disk (absolute, or relative to the current folder), or else a name the
// way the game names its files: looked up in the data folder's "test/" and then in the data
// folder itself (so "spine/hero_1.ExportJson" is the game's plane body).
// Returns null, with a message on stderr, when the request names neither kind or the file
// cannot be loaded.
engine::Scene* makePreviewScene(const std::string& request);

}  // namespace host

#pragma once

#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
class LabelBMFont;
class LabelTTF;
class MenuItemSprite;
class Armature;
}  // namespace engine

// One-call creation of the nodes every screen builds. Each returns the created node
// (null when its file cannot be loaded; nothing is added then).

// Sprite from `file` at `pos` with `scale`, added to `parent`.
engine::Sprite* CREATE_SP(engine::Node* parent, const char* file, const engine::Point& pos,
                          float scale);
// Bitmap-font label at `pos` with `scale`, added to `parent`.
engine::LabelBMFont* CREATE_LBM(engine::Node* parent, const char* text, const char* fntFile,
                                const engine::Point& pos, float scale);
// TTF label of `fontName` at `fontSize`, at `pos`, added to `parent`.
engine::LabelTTF* CREATE_LB(engine::Node* parent, const char* text, float fontSize,
                            const engine::Point& pos, const char* fontName);
// Menu item showing `file`, its selected state the same picture at opacity 178; the tag
// is set unless it is −1. Not added to any parent.
engine::MenuItemSprite* CREATE_MISP(const char* file, const engine::Point& pos, engine::Ref* target,
                                    engine::SEL_MenuHandler selector, int tag);
// As above with a separate selected picture.
engine::MenuItemSprite* CREATE_MISP(const char* normalFile, const char* selectedFile,
                                    const engine::Point& pos, engine::Ref* target,
                                    engine::SEL_MenuHandler selector, int tag);
// Registers the animation export file, creates the armature `name` at `pos` in
// `parent`, and plays `movement` (or the first movement when null) as authored.
engine::Armature* CREATE_SPINE(engine::Node* parent, const char* exportFile, const char* name,
                               const engine::Point& pos, const char* movement);

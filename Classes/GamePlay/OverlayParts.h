#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

// Pieces the battle's overlays and the menu screens share.

// The picture `file` at `pos` in `parent`; a missing picture is logged and stands in as
// an empty sprite, so the overlay keeps its layout and its buttons.
engine::Sprite* addPictureOrBlank(engine::Node* parent, const char* file, const engine::Point& pos);

// A button showing `normal` (`pressed` while held) at `pos`, calling `selector` on
// `target`, with `tag` unless it is -1, added to `menu`. Missing pictures are logged and
// the button stays, blank, with `blankSize`, so the screen can still be used.
engine::MenuItemSprite* addButtonOrBlank(engine::Menu* menu, const char* normal,
                                         const char* pressed, const engine::Point& pos,
                                         engine::Ref* target, engine::SEL_MenuHandler selector,
                                         int tag, const engine::Size& blankSize);

// The black veil of a modal overlay over the whole screen: it fades from opacity 128 to
// 180 in half a second.
engine::LayerColor* addDimming(engine::Node* parent);

// An empty menu at the origin of `parent`, served just before `layer` (one priority more
// urgent), so the layer's own swallowing does not hide its buttons.
engine::Menu* addOverlayMenu(engine::Node* parent, const engine::Layer* layer);

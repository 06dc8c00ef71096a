#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class LayerColor;
class Menu;
class Node;
class Sprite;
}  // namespace engine

// Pieces the battle's overlays share.

// The picture `file` at `pos` in `parent`; a missing picture is logged and stands in as
// an empty sprite, so the overlay keeps its layout and its buttons.
engine::Sprite* addPictureOrBlank(engine::Node* parent, const char* file, const engine::Point& pos);

// The black veil of a modal overlay over the whole screen: it fades from opacity 128 to
// 180 in half a second.
engine::LayerColor* addDimming(engine::Node* parent);

// An empty menu at the origin of `parent`, served just before `layer` (one priority more
// urgent), so the layer's own swallowing does not hide its buttons.
engine::Menu* addOverlayMenu(engine::Node* parent, const engine::Layer* layer);

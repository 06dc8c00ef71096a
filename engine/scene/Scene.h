#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: a design-sized node placed by its bottom-left corner.
class Scene : public Node {
public:
    // Autoreleased.
    static Scene* create();
    bool init() override;
};

}  // namespace engine

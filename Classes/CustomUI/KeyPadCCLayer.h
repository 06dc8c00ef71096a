#pragma once

#include "engine/scene/Layer.h"

// The base of every screen: while it is in the running scene it sits in the process-wide
// back-key queue, and the back key reaches only the queue's top layer.
class KeyPadCCLayer : public engine::Layer {
public:
    void onEnter() override;
    void onExit() override;
};

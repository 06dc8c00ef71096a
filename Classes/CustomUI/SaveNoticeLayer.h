#pragma once

#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/LayerColor.h"

// A banner across the top of the first screen telling the player what happened to the
// saved progress when the store could not be opened as it was: restored from the last
// good copy (and of when), started afresh, or not being saved. It slides away by itself
// and takes no touches, so the screen below works as usual.
class SaveNoticeLayer : public engine::LayerColor {
public:
    static constexpr int kZOrder = 90000;
    static constexpr float kShownSeconds = 6.0f;

    // The player-facing text for how the store opened; empty when there is nothing to say.
    static std::string noticeText(engine::KeyValueStore::OpenStatus status,
                                  std::time_t restoredCopyTime);
    // Adds the notice for the shared store to `screen` when there is one to give.
    static void showOver(engine::Node* screen);

    // Autoreleased; null when set-up fails.
    static SaveNoticeLayer* create(const std::string& text);
    bool initWithText(const std::string& text);
};

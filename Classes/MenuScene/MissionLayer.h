#pragma once

#include "Classes/MenuScene/SideScreenLayer.h"

// The mission board: for now only a dimmed screen with "关闭".
class MissionLayer : public SideScreenLayer {
public:
    enum ItemTag { kCloseTag = 0 };

    // Autoreleased; null when set-up fails.
    static MissionLayer* create();
    bool init() override;

protected:
    void menuCallBack(engine::Ref* sender) override;
};

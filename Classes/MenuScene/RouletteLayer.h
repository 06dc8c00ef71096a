#pragma once

#include "Classes/MenuScene/SideScreenLayer.h"

// The roulette: for now a picture, "再抽一次" (which does nothing yet) and "关闭".
class RouletteLayer : public SideScreenLayer {
public:
    enum ItemTag { kSpinAgainTag = 0, kCloseTag = 1 };

    // Autoreleased; null when set-up fails.
    static RouletteLayer* create();
    bool init() override;

protected:
    void menuCallBack(engine::Ref* sender) override;
};

#pragma once

#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "Classes/Synthesize.h"
#include "engine/core/Callbacks.h"

// The bare confirmation panel the start-up scene shows before the main menu when the
// login check asks for it: one "领取" button that removes the panel and then calls the
// confirm target. It grants nothing itself, claims every touch and ignores the back key.
class DailyRewardsLayer : public KeyPadCCLayer {
    ZX_SYNTHESIZE(engine::Ref*, TargetOK)
    ZX_SYNTHESIZE(engine::SEL_CallFunc, CallBackOK)

public:
    enum ItemTag { kClaimTag = 0 };

    // Autoreleased; null when set-up fails.
    static DailyRewardsLayer* create();
    bool init() override;

    void setConfirmTarget(engine::Ref* target, engine::SEL_CallFunc callback);
    void menuCallBack(engine::Ref* sender);
    bool ccTouchBegan(engine::Touch* touch) override { return true; }
};

#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"

namespace engine {
class Sprite;
}

// The seven-day login award: the seven day pictures with the current streak day marked.
// The button and the back key both claim the day's award, which is paid and stored, and
// close the panel; there is no other way out. Days beyond the seventh pay nothing and
// keep the seventh day marked.
class LoginAwardLayer : public AutoMaskLayer {
public:
    struct Award {
        int coins;
        int shields;
        int bombs;
    };
    static constexpr int kDays = 7;

    // What streak day `day` pays (nothing outside days 1 to 6).
    static Award awardFor(int day);

    // Autoreleased; null when set-up fails.
    static LoginAwardLayer* create();
    bool init() override;

    // Pays the current streak day's award and marks today's award as taken.
    void addAward();
    // Claims and closes.
    void keyBackClicked() override;
    void menuCallBack(engine::Ref* sender);

    engine::Sprite* getMarker() const { return m_marker; }

private:
    engine::Sprite* m_marker = nullptr;  // child of the background, or null
};

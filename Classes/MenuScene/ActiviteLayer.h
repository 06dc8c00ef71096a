#pragma once

#include <vector>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/DataModel/Task.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Node;
class ScrollView;
class Sprite;
}  // namespace engine

// The achievements panel: the player's lifetime kills, coins and lifetime score over a
// scrolling list of every task with its title, description and reward. A completed task
// has a claim button, a claimed one the claimed mark. Claiming pays the reward into the
// player state, stores it before anything shows it, and pops up what was paid. The close
// button and the back key shrink the panel away.
class ActiviteLayer : public AutoMaskLayer {
public:
    static constexpr float kRowHeight = 82;

    // Autoreleased; null when set-up fails.
    static ActiviteLayer* create();
    bool init() override;

    // The close button.
    void callBack(engine::Ref* sender);
    void keyBackClicked() override;
    // A claim button; its tag is the task's row.
    void callGet(engine::Ref* sender);
    // Pops up `task`'s reward over the panel for two seconds; returns the pop-up.
    engine::Node* toast(const Task& task);

    // For tests.
    const std::vector<Task>& getTasks() const { return m_taskList; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    // The claim button of `row`, or null when the row has none.
    engine::MenuItem* getClaimButton(int row) const;
    // The claimed mark of `row` as built, or null.
    engine::Sprite* getClaimedMark(int row) const;
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }

private:
    void buildRows(engine::Node* background);
    void close();

    std::vector<Task> m_taskList;
    engine::ScrollView* m_scrollView = nullptr;     // child of the background
    engine::Node* m_background = nullptr;           // child
    engine::LabelTTF* m_goldLabel = nullptr;        // child of the background
    std::vector<engine::MenuItem*> m_claimButtons;  // by row; children of the claim menu, or null
    std::vector<engine::Sprite*> m_claimedMarks;    // by row; children of the rows, or null
    bool m_closing = false;
};

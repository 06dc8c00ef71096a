#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item showing a label node (LabelTTF, LabelBMFont or any node implementing
// LabelProtocol; other nodes work too, without setString). The label becomes the item's
// child (retained) at its bottom-left corner and gives the item its size. While selected
// the item grows to 1.2 times its size (over kZoomSeconds, and back when unselected); while
// disabled the label takes the disabled colour (grey 126 by default) and gets its own colour back
// when enabled again.
class MenuItemLabel : public MenuItem {
public:
    // Autoreleased, never null.
    static MenuItemLabel* create(Node* label, Ref* target = nullptr,
                                 SEL_MenuHandler selector = nullptr);
    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

    Node* getLabel() const { return m_label; }  // borrowed
    void setLabel(Node* label);
    // Sets the label's text (when it is a label) and takes its new size.
    void setString(const std::string& text);

    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return m_disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    static constexpr float kZoom = 1.2f;
    static constexpr float kZoomSeconds = 0.1f;
    // Tag of the zoom action run on the item.
    static constexpr int kZoomActionTag = 0xC0C0;

private:
    void zoomTo(float scale);

    Node* m_label = nullptr;  // child
    Color3B m_disabledColor{126, 126, 126};
    Color3B m_labelColor = colors::white;  // the label's own colour while disabled
    float m_unzoomedScale = 1;
    bool m_zoomed = false;
};

}  // namespace engine

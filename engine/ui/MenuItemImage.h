#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

// A sprite menu item built from picture files (looked up along the search paths, through
// the texture cache). A picture that cannot be loaded is logged and left out, so a
// missing normal picture gives an empty, zero-sized item rather than no item.
class MenuItemImage : public MenuItemSprite {
public:
    // Autoreleased, never null. An empty file name means "no picture".
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target,
                                 SEL_MenuHandler selector);
};

}  // namespace engine

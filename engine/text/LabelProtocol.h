#pragma once

#include <string>

namespace engine {

// What every kind of label offers, so that menu items can show any of them.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    // UTF-8 text.
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

}  // namespace engine

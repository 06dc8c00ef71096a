#include "engine/render/Texture2D.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image image, const std::string& name) {
    if (image.empty()) return nullptr;
    auto* t = new Texture2D();
    t->m_image = std::move(image);
    t->m_name = name;
    t->autorelease();
    return t;
}

void Texture2D::setImage(Image image) {
    m_image = std::move(image);
    ++m_generation;
}

}  // namespace engine

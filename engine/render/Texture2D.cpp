#include "engine/render/Texture2D.h"

namespace engine {

namespace {
Texture2D::BackendReleaser& releaser() {
    static Texture2D::BackendReleaser* hook = new Texture2D::BackendReleaser();
    return *hook;
}
}  // namespace

void Texture2D::setBackendReleaser(BackendReleaser hook) {
    releaser() = std::move(hook);
}

Texture2D::~Texture2D() {
    if (backendHandle != 0 && releaser()) releaser()(*this);
}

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

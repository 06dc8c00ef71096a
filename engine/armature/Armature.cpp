/*
 * Builds a skeleton from shared armature data, poses it and draws it. The animation writes each
 * bone's local pose, colour, display and z; updateTransforms() then carries these from parents to
 * children, and draw() emits sprite quads itself but visits holder nodes for nested armatures and
 * emitters. Holders are made when a display is first shown and are afterwards only hidden and
 * paused. In each frame the outermost armature advances itself and the nested ones it shows, and
 * only then dispatches everyone's events.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

namespace {

// Gives `node` the transform `m` through its position, rotation, skew and scale, so that
// nodes inside it (an emitter placing particles in world space, say) see the real
// placement. Any affine matrix fits: rotation · skew in x · scale.
void setNodeTransform(Node* node, const AffineTransform& m) {
    // The first column gives the x scale and the rotation; turning the second column back by that
    // rotation leaves the y scale and the shear. With a = 2, b = 0, c = 1, d = 1 this gives scales
    // 2 and 1, no rotation and a shear of 1, which is a 45 degree skew. A mirrored matrix comes
    // out as a negative y scale.
    float rotation = 0, sx = std::hypot(m.a, m.b), sy = m.d, shear = 0;
    if (sx > 1e-6f) {
        const float cr = m.a / sx, sr = -m.b / sx;
        rotation = std::atan2(-m.b, m.a);
        sy = sr * m.c + cr * m.d;
        // With a y scale near zero the shear stays 0, since dividing by it would give a huge or
        // undefined skew.
        if (std::fabs(sy) > 1e-6f) shear = (cr * m.c - sr * m.d) / sy;
    } else {
        // A collapsed x axis has no direction to read an angle from, so rotation stays 0.
        sx = 0;
        if (std::fabs(sy) > 1e-6f) shear = m.c / sy;
    }
    node->setPosition(m.tx, m.ty);
    node->setRotation(radiansToDegrees(rotation));
    node->setSkewX(radiansToDegrees(std::atan(shear)));
    node->setSkewY(0);
    node->setScaleX(sx);
    node->setScaleY(sy);
}

std::uint8_t toByte(float v) {
    // Clamping comes before the half is added: 127.5 becomes 128, and 255 becomes 255.5, which
    // still truncates to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

Armature::Armature() = default;
Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    int index = 0;
    auto file = ArmatureDataManager::shared().findArmature(name, index);
    if (!file) {
        log("armature: no armature \"%s\" is registered; it is empty", name.c_str());
        a->m_name = name;
        a->init();
    } else {
        a->initWithData(std::move(file), index, {});
    }
    a->autorelease();
    return a;
}

bool Armature::initWithData(std::shared_ptr<const ExportJsonData> file, int index,
                            std::vector<std::string> ancestry) {
    if (!Node::init()) return false;
    m_file = std::move(file);
    // m_data, and the data pointer of each bone, point into the file, so m_file must be held for
    // as long as they are used.
    m_data = &m_file->armatures[index];
    m_name = m_data->name;
    m_ancestry = std::move(ancestry);
    m_bones.resize(m_data->bones.size());
    setUpBones();
    m_drawOrder.reserve(m_bones.size());
    m_animation.prepare(m_bones.size());
    return true;
}

// Also run by resetForReuse(). Forgetting the holder pointers loses nothing there, because reuse
// is refused while any holder exists.
void Armature::setUpBones() {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& b = m_bones[i];
        std::vector<Node*> nodes = std::move(b.displayNodes);  // its storage stays
        b = Bone{};
        b.data = &m_data->bones[i];
        b.local = b.data->setup;
        b.z = b.data->z;
        b.displayNodes = std::move(nodes);
        b.displayNodes.assign(b.data->displays.size(), nullptr);
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        setBoneDisplay(i, m_bones[i].data->displayIndex);
    // Runs after every bone has its local pose and display, so that world values and holder
    // placement start out matching the setup pose.
    updateTransforms();
}

bool Armature::resetForReuse() {
    // This class's own conditions are tested first, so a refusal by them leaves the base node
    // untouched.
    if (!m_data || m_nested || !m_holders.empty() || !Node::resetForReuse()) return false;
    m_ancestry.clear();
    setUpBones();
    m_drawOrder.clear();
    m_drawOrderDirty = true;
    m_animation.reset();
    return true;
}

const Bone* Armature::getBone(const std::string& name) const {
    const int i = m_data ? m_data->boneIndex(name) : -1;
    return i < 0 ? nullptr : &m_bones[i];
}

Node* Armature::getBoneDisplayNode(const std::string& bone) const {
    const Bone* b = getBone(bone);
    if (!b || b->displayIndex < 0 || b->displayIndex >= static_cast<int>(b->displayNodes.size()))
        return nullptr;
    const Node* holder = b->displayNodes[b->displayIndex];
    // The holder is internal, so its content is returned. A holder whose content could not be made
    // has no children and gives null, as a sprite does.
    return holder && holder->getChildrenCount() ? holder->getChildren()[0] : nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    // A nested armature is advanced by its owner; scheduling it as well would step it twice a
    // frame.
    if (!m_nested) scheduleUpdate();
    // Entering resumed every child; a display that is not shown stays still.
    for (Node* holder : m_holders) {
        if (!holder->isVisible()) {
            for (Node* content : holder->getChildren()) content->pauseSchedulerAndActions();
        }
    }
}

void Armature::update(float dt) {
    RefPtr<Armature> keep(this);  // a callback may remove the armature from its parent
    advance(dt);
    dispatchEvents();
}

void Armature::advance(float dt) {
    // The own animation goes first, because it may switch displays and so decide which nested
    // armatures are shown and advanced in this update.
    m_animation.update(dt);
    for (const auto& nested : shownNestedArmatures()) nested->advance(dt);
}

void Armature::dispatchEvents() {
    m_animation.dispatchEvents();
    for (const auto& nested : shownNestedArmatures()) nested->dispatchEvents();
}

// Returns retained pointers in a list of its own, so a callback that changes displays or drops a
// nested armature does not disturb the caller's loop.
std::vector<RefPtr<Armature>> Armature::shownNestedArmatures() const {
    std::vector<RefPtr<Armature>> out;
    if (m_holders.empty()) return out;
    for (const Bone& b : m_bones) {
        if (b.displayIndex < 0 || b.displayIndex >= static_cast<int>(b.displayNodes.size()))
            continue;
        const Node* holder = b.displayNodes[b.displayIndex];
        if (!holder || !holder->getChildrenCount()) continue;
        if (auto* nested = dynamic_cast<Armature*>(holder->getChildren()[0])) {
            out.emplace_back(nested);
        }
    }
    return out;
}

// Returns a holder even when the content cannot be made. The caller stores it, so a broken display
// is logged once and not at each showing.
Node* Armature::makeDisplayNode(const DisplayData& display, const std::string& bone) {
    Node* holder = Node::create();
    holder->setCascadeColorEnabled(true);
    holder->setCascadeOpacityEnabled(true);
    Node* content = nullptr;
    if (display.type == DisplayType::Armature) {
        const int index = m_file->armatureIndex(display.name);
        if (index < 0) {
            log("armature: %s: bone %s nests unknown armature \"%s\"; it shows nothing",
                m_name.c_str(), bone.c_str(), display.name.c_str());
        } else if (display.name == m_name || std::find(m_ancestry.begin(), m_ancestry.end(),
                                                       display.name) != m_ancestry.end()) {
            log("armature: %s: bone %s nests armature \"%s\" inside itself; it shows nothing",
                m_name.c_str(), bone.c_str(), display.name.c_str());
        } else {
            auto* nested = new Armature();
            // Must be set before the node is added below: onEnter() reads it, and it can run
            // inside addChild() when this armature is already running.
            nested->m_nested = true;
            // The nested armature gets this one's ancestors plus this name. If A nests B, B holds
            // the list {A}, so a display in B naming A is refused; otherwise building setup
            // displays could recurse without end.
            std::vector<std::string> ancestry = m_ancestry;
            ancestry.push_back(m_name);
            nested->initWithData(m_file, index, std::move(ancestry));
            nested->autorelease();
            content = nested;
        }
    } else if (display.plist.empty()) {
        log("armature: %s: bone %s has a particle display without a plist; it shows nothing",
            m_name.c_str(), bone.c_str());
    } else {
        content = ParticleEmitter::create(m_file->folder + display.plist);
    }
    if (content) holder->addChild(content);
    // Holders are drawn in bone order by draw(), not where the children list puts them.
    holder->setDrawnByParent(true);
    addChild(holder);
    m_holders.push_back(holder);
    return holder;
}

// A negative index shows nothing. The display being left is hidden and paused, not removed, so
// coming back to it resumes the same node.
void Armature::setBoneDisplay(std::size_t bone, int index) {
    Bone& b = m_bones[bone];
    if (b.displayIndex == index) return;
    const int count = static_cast<int>(b.data->displays.size());
    if (b.displayIndex >= 0 && b.displayIndex < count) {
        if (Node* holder = b.displayNodes[b.displayIndex]) {
            holder->setVisible(false);
            for (Node* content : holder->getChildren()) content->pauseSchedulerAndActions();
        }
    }
    // Stored before the range check, so an invalid index set again on later frames returns early
    // above and does not log again. The other methods check the range before using it.
    b.displayIndex = index;
    if (index < 0) return;
    if (index >= count) {
        log("armature: %s: bone %s has no display %d (it has %d); it shows nothing", m_name.c_str(),
            b.data->name.c_str(), index, count);
        return;
    }
    const DisplayData& d = b.data->displays[index];
    if (d.type == DisplayType::Sprite) return;
    Node*& holder = b.displayNodes[index];
    if (!holder) holder = makeDisplayNode(d, b.data->name);
    holder->setVisible(true);
    // Outside a running scene the content stays paused; onEnter() resumes it later.
    if (isRunning()) {
        for (Node* content : holder->getChildren()) content->resumeSchedulerAndActions();
    }
}

void Armature::setBoneZ(std::size_t bone, int z) {
    if (m_bones[bone].z == z) return;
    m_bones[bone].z = z;
    m_drawOrderDirty = true;
}

// One pass is enough because parents come before their children in m_bones, so the parent's world
// values are already new when a child reads them. Colours multiply down the chain: alpha 0.5 under
// alpha 0.5 gives 0.25.
void Armature::updateTransforms() {
    for (Bone& b : m_bones) {
        const int parent = b.data->parentIndex;
        const AffineTransform local = b.local.toMatrix();
        if (parent < 0) {
            b.world = local;
            b.color = b.keyColor;
        } else {
            const Bone& p = m_bones[parent];
            b.world = p.world.concat(local);
            b.color = Color4F{p.color.r * b.keyColor.r, p.color.g * b.keyColor.g,
                              p.color.b * b.keyColor.b, p.color.a * b.keyColor.a};
        }
        // Only the shown holder is placed. One that has just been switched in keeps its old
        // placement until this runs, so display changes must be followed by this call.
        if (b.displayIndex >= 0 && b.displayIndex < static_cast<int>(b.displayNodes.size())) {
            if (Node* holder = b.displayNodes[b.displayIndex]) {
                setNodeTransform(holder,
                                 b.world.concat(b.data->displays[b.displayIndex].skin.toMatrix()));
            }
        }
    }
}

void Armature::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                    const Color3B& color) {
    // The order is rebuilt only after a z change, a reset or a change of size, not in every frame.
    if (m_drawOrderDirty || m_drawOrder.size() != m_bones.size()) {
        m_drawOrder.resize(m_bones.size());
        for (std::size_t i = 0; i < m_drawOrder.size(); ++i) m_drawOrder[i] = static_cast<int>(i);
        // A total order (the bone's index last), so the sort needs no buffer of its own.
        std::sort(m_drawOrder.begin(), m_drawOrder.end(), [this](int x, int y) {
            const Bone& a = m_bones[x];
            const Bone& b = m_bones[y];
            if (a.z != b.z) return a.z < b.z;
            if (a.data->fileOrder != b.data->fileOrder)
                return a.data->fileOrder < b.data->fileOrder;
            return x < y;
        });
        m_drawOrderDirty = false;
    }
    for (int index : m_drawOrder) {
        const Bone& b = m_bones[index];
        if (b.displayIndex < 0 || b.displayIndex >= static_cast<int>(b.data->displays.size()))
            continue;
        const Color4B tint{toByte(b.color.r * color.r), toByte(b.color.g * color.g),
                           toByte(b.color.b * color.b), toByte(b.color.a * opacity)};
        if (Node* holder = b.displayNodes[b.displayIndex]) {
            // The node's own world is passed, not the bone's, because the holder already carries
            // the bone's transform and would apply it twice.
            holder->visit(list, world, tint.a, Color3B{tint.r, tint.g, tint.b});
            continue;
        }
        const DisplayImage& image = b.data->displays[b.displayIndex].image;
        if (!image.texture || tint.a == 0) continue;
        // Applied to a point from right to left: image placement, then the bone within the
        // armature, then this node in the world.
        const AffineTransform m = world.concat(b.world).concat(image.placement);
        const Rect& r = image.rect;
        auto corner = [&](float x, float y, const Point& uv) {
            const Point p = m.apply(Point{x, y});
            return QuadVertex{p.x, p.y, uv.x, uv.y, tint};
        };
        // Corners and texture coordinates run in the same order, min-y pair first and left before
        // right; changing one alone would twist the picture.
        list.addQuad(image.texture.get(), b.blend,
                     Quad{corner(r.getMinX(), r.getMinY(), image.uv[0]),
                          corner(r.getMaxX(), r.getMinY(), image.uv[1]),
                          corner(r.getMinX(), r.getMaxY(), image.uv[2]),
                          corner(r.getMaxX(), r.getMaxY(), image.uv[3])});
    }
}

}  // namespace engine

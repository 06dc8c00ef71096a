#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

namespace engine {

// A skeletal animation node: the bones of a registered armature (ArmatureDataManager),
// each showing one of its displays, posed by the armature's animation.
//
// Bones live in the armature's own y-up space, which is this node's space (the node's
// position is the armature's origin; it has no content size). Sprite displays are drawn
// by the armature itself, ordered by bone z (ties in file order) and tinted by the bone
// colours, which start from this node's displayed colour and opacity. Nested armatures
// and particle emitters are child nodes held on their bones.
//
// While in the running scene the armature updates once per frame (scheduleUpdate); a
// nested armature is advanced by the armature it sits in, and its events are dispatched
// after the whole outer armature has updated.
class Armature : public Node {
public:
    // Autoreleased, never null. An unknown name gives an empty armature (logged) that has
    // no bones and plays nothing.
    static Armature* create(const std::string& name);
    ~Armature() override;

    const std::string& getName() const { return m_name; }
    // Owned by the armature; valid as long as it lives.
    ArmatureAnimation* getAnimation() { return &m_animation; }
    const ArmatureAnimation* getAnimation() const { return &m_animation; }
    // Null for an empty armature. Shared with every armature of the same file.
    const ArmatureData* getArmatureData() const { return m_data; }

    // Bones parents first, as of the last update. Borrowed; valid while the armature lives.
    const std::vector<Bone>& getBones() const { return m_bones; }
    const Bone* getBone(const std::string& name) const;
    // The nested armature or particle emitter a bone shows, or null (a sprite, nothing, or
    // an unknown bone). Borrowed; the armature retains it.
    Node* getBoneDisplayNode(const std::string& bone) const;

    // For pools: the node (Node::resetForReuse), the bones and the animation back to what
    // create gives, keeping their storage. Refused (false) also for an empty armature and
    // for one holding nested armatures or emitters (they are children).
    bool resetForReuse() override;
    void onEnter() override;
    void update(float dt) override;
    // Draws the bones' displays by z; children the game added draw around it as usual.
    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    friend class ArmatureAnimation;

    Armature();
    bool initWithData(std::shared_ptr<const ExportJsonData> file, int index,
                      std::vector<std::string> ancestry);
    // The bones in their setup pose, showing their setup displays.
    void setUpBones();
    // Moves the animation (and the nested armatures shown) on; events stay queued.
    void advance(float dt);
    void dispatchEvents();
    std::vector<RefPtr<Armature>> shownNestedArmatures() const;

    void setBoneDisplay(std::size_t bone, int index);
    void setBoneZ(std::size_t bone, int z);
    // Recomputes world transforms and colours after the local pose changed.
    void updateTransforms();
    Node* makeDisplayNode(const DisplayData& display, const std::string& bone);

    std::shared_ptr<const ExportJsonData> m_file;
    const ArmatureData* m_data = nullptr;
    std::string m_name;
    // Names of the armatures this one is nested in, outermost first: a display may not
    // nest any of them again.
    std::vector<std::string> m_ancestry;
    bool m_nested = false;
    std::vector<Bone> m_bones;
    std::vector<int> m_drawOrder;  // bone indices, lowest z first
    bool m_drawOrderDirty = true;
    std::vector<Node*> m_holders;  // the display holders among the children (borrowed)
    ArmatureAnimation m_animation{*this};
};

}  // namespace engine

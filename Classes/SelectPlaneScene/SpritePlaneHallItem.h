#pragma once

#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"

// One plane on the hangar's ring. The item itself draws nothing: a container node sits at
// the item's place on the ring and holds the picture "selectPlane/plane_<index + 1>.png"
// with its bottom centre on that place, so the plane scales about its foot. The place
// follows the item's angle on an ellipse (vertical half-axis 0.3 R); an item further
// back is smaller, fainter and drawn behind the nearer ones.
class SpritePlaneHallItem : public engine::Sprite {
public:
    static constexpr int kPictureZOrder = 2;
    static constexpr float kVerticalAxis = 0.3f;  // of the radius

    // Autoreleased; null when set-up fails (a missing picture leaves an empty container).
    static SpritePlaneHallItem* create(int index);
    using engine::Sprite::init;
    bool init(int index);

    // Places the item at `angle` (radians) on the ring of `radius` about `centre`; `size`
    // is the ring's frame (width, height).
    void setDegree(float radius, const engine::Size& size, const engine::Point& centre,
                   float angle);
    // Turns the item by `delta` radians and moves it to its new place on the ellipse.
    void moveDegree(float delta);
    // Turns the item by `delta` radians spread over `seconds`, frame by frame; replaces a
    // turn still under way.
    void moveDegreeByTime(float delta, float seconds);
    float getDegree() const { return m_degree; }
    int getIndex() const { return m_index; }
    float getItemScale() const { return m_scale; }
    engine::Sprite* getContainer() const { return m_container; }
    engine::Sprite* getPicture() const { return m_picture; }

    void setScaleRate();
    void updatePos();
    void moveDegreeUpdate(float dt);

    ZX_SYNTHESIZE(float, DegreeToMove)
    ZX_SYNTHESIZE(float, TimeToMove)
    ZX_SYNTHESIZE(int, TotalCount)

private:
    int m_index = 0;
    float m_degree = 0;
    float m_radius = 0;
    engine::Size m_size;
    engine::Point m_centre;
    float m_x = 0;
    float m_y = 0;
    float m_depth = 0;
    float m_scale = 1;
    engine::Sprite* m_container = nullptr;  // child
    engine::Sprite* m_picture = nullptr;    // child of the container, or null
};

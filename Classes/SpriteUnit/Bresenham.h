#pragma once

#include "engine/core/Geometry.h"

// Walks a line in unit steps, Bresenham fashion: one unit along the major axis per step
// and one along the minor axis whenever the accumulated error passes half a major step.
// The walker does not stop at the end point; its owner re-aims it with setEndPoint.
class Bresenham {
public:
    virtual ~Bresenham() = default;

    // Starts a fresh line at `p`: the walker stands there.
    void setStartPoint(const engine::Point& p);
    // Aims at `p` from where the walker stands now; the error carries over.
    void setEndPoint(const engine::Point& p);
    void setLength();
    static float abs(float v);
    // Takes ceil(n) steps (none for n <= 0).
    void move(float n);

    float err = 0;
    float dx = 0;
    float dy = 0;
    engine::Point startPoint;
    engine::Point endPoint;
    engine::Point currPoint;

private:
    void step();
};

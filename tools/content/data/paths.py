"""Flight paths as one-particle (steps) and many-particle (wave entries) emitter files."""

# name: (max particles, file lifespan, duration, extra keys). For wave entries the
# emission interval (lifespan / max) is the spacing between the enemies of a wave.
PATHS = {
    "w_line": (12, 12 * 0.45, -1, {}),
    "w_line_tight": (12, 12 * 0.3, -1, {}),
    "w_brake": (12, 12 * 0.45, -1, {"gravityy": 130.0}),
    "w_arc_r": (12, 12 * 0.45, -1, {"gravityx": 100.0}),
    "w_arc_l": (12, 12 * 0.45, -1, {"gravityx": -100.0}),
    "w_arc_t_r": (12, 12 * 0.3, -1, {"gravityx": 100.0}),
    "w_arc_t_l": (12, 12 * 0.3, -1, {"gravityx": -100.0}),
    "w_single": (1, 0.05, -1, {}),
    "s_line": (1, 0.02, 0.1, {}),
    "s_spiral": (1, 0.02, 0.1, {"emitterType": 1, "maxRadius": 0.0, "minRadius": 120.0,
                                "rotatePerSecond": 180.0}),
}

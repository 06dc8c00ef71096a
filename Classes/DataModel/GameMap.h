#pragma once

#include <string>
#include <vector>

#include "Classes/Synthesize.h"

class FightObjectGroup;

// A level: its enemy waves in file order. Owns the waves.
class GameMap {
public:
    GameMap();
    virtual ~GameMap();
    GameMap(const GameMap&) = delete;
    GameMap& operator=(const GameMap&) = delete;

    // "novice" for the tutorial map, otherwise empty.
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, MapName)

public:
    virtual std::vector<FightObjectGroup*>& getFightGroups() { return m_FightGroups; }

protected:
    std::vector<FightObjectGroup*> m_FightGroups;
};

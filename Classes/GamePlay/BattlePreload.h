#pragma once

class GameMap;

// Reads, ahead of a battle, everything the waves of `map` load on first use: each
// enemy's skeletal-animation file or picture and its banking pictures, the particle files
// of its paths, aura and explosion and its death sound; the particle files, pictures and
// sounds of every skill's bullets and their hits; the chosen plane's explosion; and what
// a boss and the plane's shield bring with them. A battle run on warm
// caches parses no file in its middle, where a first appearance would otherwise cost a
// frame thousands of allocations.
//
// Only caches are filled: no unit is made and no random number drawn, so the battle
// plays exactly as without. Missing files are logged by the caches, as on first use, and
// skipped. A null map preloads only what every battle may need.
void preloadBattle(GameMap* map);

#pragma once

// Names shared across the battle: the design screen, the battle layer's overlay tags and
// z-orders, the notifications between the battle core and the screens, and the pickup
// kinds. Each is spelt here once; code elsewhere uses the name, never the number or text.
//
// Units: lengths and positions in design points (the screen is always kDesignWidth ×
// kDesignHeight, origin bottom-left, whatever the device), angles in degrees, times in
// seconds. A z-order only orders siblings: the ones below are grouped by their parent.

// --- Design screen ---
inline constexpr float kDesignWidth = 540;   // points; exact fit stretches it to the device
inline constexpr float kDesignHeight = 960;  // points

// The list of picture atlases the content generator packs (one atlas file per line).
inline constexpr const char* kAtlasIndexFile = "atlas/atlases.txt";

// --- Z-orders of the battle layer in its scene, and of its children ---
inline constexpr int kBattleLayerZOrder = 1024;  // above any pop-up, so it keeps the back key
inline constexpr int kHeroZOrder = 110;          // the player's plane
inline constexpr int kHudZOrder = 120;           // the heads-up display
inline constexpr int kPauseMenuZOrder = 121;     // the pause menu
inline constexpr int kDialogZOrder = 122;        // revive countdown, revive offer, result screen
inline constexpr int kOverlayZOrder = 130;       // loading screen and tutorial or dialogue layer

// --- Z-orders inside the collision world (the battlefield) ---
inline constexpr int kHeroEffectZOrder = 90;   // the player's free-flying bullet emitters
inline constexpr int kHeroAttachZOrder = 91;   // the node that carries the plane's bullets
inline constexpr int kDropZOrder = 92;         // pickups dropped by enemies
inline constexpr int kEffectZOrder = 100;      // enemies' free-flying bullet emitters
inline constexpr int kWaveAttachZOrder = 101;  // the node that carries an enemy's bullets

// --- Tags of the battle layer's children ---
inline constexpr int kReviveTag = 102;         // revive offer or result screen
inline constexpr int kTutorialLayerTag = 108;  // tutorial or dialogue layer; hits cost nothing
inline constexpr int kPauseMenuTag = 4100;     // pause menu, with or without revive countdown
inline constexpr int kLoadingLayerTag = 9999;  // loading screen

// --- The main menu and the screens over it (tags double as z-orders unless noted) ---
inline constexpr int kMenuLayerZOrder = 2000;     // the main menu layer in its scene
inline constexpr int kStartUpLayerZOrder = 1000;  // the start-up layer in its scene
inline constexpr int kDailyRewardsTag = 1100;     // start-up's confirmation panel
inline constexpr int kShopHintTag = 1009;         // highlight over the shop button (tag only)
inline constexpr int kAboutLayerTag = 2100;       // help screen
inline constexpr int kMissionLayerTag = 2200;     // mission board
inline constexpr int kRouletteLayerTag = 2300;    // roulette
inline constexpr int kShopLayerTag = 8000;        // upgrade shop (tag only)
inline constexpr int kSelectGateLayerTag = 8100;  // level select over the hangar (tag only)
inline constexpr int kSelectDifficultyTag =
    8200;                                    // boss difficulty over the level select (tag only)
inline constexpr int kMenuStarZOrder = 120;  // the bottom menu's star particle
inline constexpr int kModalTouchPriority = -9999;  // loading screen, prompt, side screens

// --- Notifications (engine::NotificationCenter names) ---
// Boss → battle layer: the first stage flies to its transformation point; fire pauses.
inline constexpr const char* kBossTransformMove = "boss_transform_move";
// Boss: the transformation starts (no listener in the battle; for screens and tests).
inline constexpr const char* kBossTransformBegin = "boss_transform_begin";
// Boss → battle layer and waiting second-stage waves: the second stage enters; fire resumes.
inline constexpr const char* kBossTransformEnd = "boss_transform_end";
// Boss → battle layer: the boss left alive at the end of its wave; the mission fails.
inline constexpr const char* kBossEndAllMove = "boss_end_all_move";
// Boss → HUD: a first boss stage entered; warning, health bar and boss music.
inline constexpr const char* kBossEnter = "boss_enter";
// Second-stage wave → first stage: the replacement exists; the first stage leaves.
inline constexpr const char* kBossNewCreate = "boss_new_create";
// Hero → HUD: super mode started; the rampage bar runs.
inline constexpr const char* kBaoZou = "baozou";
// Hero → HUD: the fire level changed; the object is the banner picture's name (a String).
inline constexpr const char* kAddItem = "additem";

// --- Pickup kinds (SpriteItemNew names; pictures "game/<kind>_<frame>.png") ---
inline constexpr const char* kCoinSmall = "coin_01";       // 5 gold; falls, magnet pulls it
inline constexpr const char* kCoinLarge = "coin_02";       // 20 gold; falls, magnet pulls it
inline constexpr const char* kItemShield = "item_shield";  // one shield; falls
inline constexpr const char* kItemBomb = "item_bomb";      // one bomb; wanders until taken
inline constexpr const char* kItemUp = "item_up";          // one main fire level; wanders

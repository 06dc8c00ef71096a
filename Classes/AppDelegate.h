#pragma once

#include "engine/director/Application.h"

// The game's application object: configures the engine and starts the first scene when
// launching has finished, and pauses and resumes the game around the background.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    // Flushes the game's log and deletes it.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Where the game looks for its files, first found first: the writable folder, then the
    // asset folder's "test/" and the asset folder itself. Developer scenes use the same, so
    // they find every name the game uses. The pictures packed into atlases are then drawn
    // from their sheets (same names, fewer draw calls).
    static void setGameSearchPaths();

    // What the two hooks do, for a host that runs a battle without an application object
    // (the desktop program's --battle).
    static void enterBackground();
    static void enterForeground();
};

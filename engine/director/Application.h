#pragma once

namespace engine {

// The game's application object derives from this. The host creates it once, calls
// `run()` when the surface exists, and reports going to the background and back.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application object, or null.
    static Application* shared();

    // Start-up: configure the director and run the first scene. Returning false ends
    // the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls `applicationDidFinishLaunching` the first time; later calls do nothing.
    // Returns its result (true once launched).
    bool run();
    bool isLaunched() const { return m_launched; }

    enum class Platform { Linux, Android };
    // The platform the host runs on.
    static Platform targetPlatform();
    static void setTargetPlatform(Platform p);

private:
    bool m_launched = false;
};

}  // namespace engine

/*
 * Keeps a file-level pointer to the application object built last and runs its start-up method
 * through `run`.
 */
#include "engine/director/Application.h"

namespace engine {

namespace {
Application* g_app = nullptr;
Application::Platform g_platform = Application::Platform::Linux;
}  // namespace

Application::Application() {
    g_app = this;
}

Application::~Application() {
    // An object that dies after a newer one registered must leave the newer pointer alone.
    if (g_app == this) g_app = nullptr;
}

Application* Application::shared() {
    return g_app;
}

bool Application::run() {
    // Only a successful launch is remembered: after a false result the next call tries again.
    if (m_launched) return true;
    m_launched = applicationDidFinishLaunching();
    return m_launched;
}

Application::Platform Application::targetPlatform() {
    return g_platform;
}
void Application::setTargetPlatform(Platform p) {
    g_platform = p;
}

}  // namespace engine

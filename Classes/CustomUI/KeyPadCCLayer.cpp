/*
 * Joins and leaves the back-key queue after the base layer has handled entering or leaving.
 */
#include "Classes/CustomUI/KeyPadCCLayer.h"

#include "Classes/CustomUI/Application.h"

void KeyPadCCLayer::onEnter() {
    engine::Layer::onEnter();
    Application::AddToQueue(this);
}

void KeyPadCCLayer::onExit() {
    engine::Layer::onExit();
    Application::RemoveFromQueue(this);
}

#pragma once

#include <string>

#include "Classes/Synthesize.h"

// One segment of a wave's flight path.
class Movement {
public:
    Movement();
    virtual ~Movement();

    ZX_SYNTHESIZE(float, DelayTime)
    ZX_SYNTHESIZE(float, StartSpeed)
    ZX_SYNTHESIZE(float, StartAngle)
    // The path file, loaded as this name + ".plist".
    virtual std::string getPlistName() const { return m_PlistName; }
    virtual void setPlistName(const std::string& name);
    // PlistName + ".plist", made with the name: every enemy of a wave starts a path from
    // it at each step.
    const std::string& getPlistFile() const { return m_plistFile; }

protected:
    std::string m_PlistName;

private:
    std::string m_plistFile = ".plist";
};

#pragma once

#include <string>

// One step of a unit's animation timeline: the movement of its skeletal animation to play
// and the time, in seconds from the start of the timeline, at which it plays.
class UnitAction {
public:
    UnitAction(const std::string& name, float delay);
    virtual ~UnitAction();

    virtual std::string getActionName() const { return m_ActionName; }
    virtual void setActionName(const std::string& value) { m_ActionName = value; }
    virtual float getActionDelayTime() const { return m_ActionDelayTime; }
    virtual void setActionDelayTime(float value) { m_ActionDelayTime = value; }

protected:
    std::string m_ActionName;
    float m_ActionDelayTime = 0;
};

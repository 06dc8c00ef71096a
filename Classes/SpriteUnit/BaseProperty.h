#pragma once

#include <list>
#include <queue>
#include <string>

// Root of the combat records.
class BaseProperty {
public:
    BaseProperty() = default;
    virtual ~BaseProperty();

    // Spare hit-point counter; no battle rule reads it.
    virtual int getBlood() const { return m_Blood; }
    virtual void setBlood(int value) { m_Blood = value; }
    // Names of movement path files still to run, consumed front first. The reference is
    // valid as long as the record. A list underneath: an empty one costs no allocation,
    // and every unit of a battle has one.
    using PathQueue = std::queue<std::string, std::list<std::string>>;
    virtual PathQueue& getMovementAIVec() { return m_MovementAIVec; }
    virtual void setMovementAIVec(const PathQueue& value) { m_MovementAIVec = value; }

protected:
    int m_Blood = 0;
    PathQueue m_MovementAIVec;
};

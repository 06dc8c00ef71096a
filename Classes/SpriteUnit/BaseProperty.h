#pragma once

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
    // valid as long as the record.
    virtual std::queue<std::string>& getMovementAIVec() { return m_MovementAIVec; }
    virtual void setMovementAIVec(const std::queue<std::string>& value) { m_MovementAIVec = value; }

protected:
    int m_Blood = 0;
    std::queue<std::string> m_MovementAIVec;
};

#pragma once

#include <string>
#include <vector>

#include "Classes/Synthesize.h"

// One step of a tutorial or dialogue script, copied by value.
class Novice {
public:
    // One line of the step: who speaks and what.
    class Dialog {
    public:
        Dialog() = default;
        virtual ~Dialog() = default;
        Dialog(const Dialog&) = default;
        Dialog& operator=(const Dialog&) = default;

        ZX_SYNTHESIZE(int, RoleId)
        ZX_SYNTHESIZE_PASS_BY_REF(std::string, Content)
    };

    Novice() = default;
    virtual ~Novice() = default;
    Novice(const Novice&) = default;
    Novice& operator=(const Novice&) = default;

    ZX_SYNTHESIZE(float, Time)
    ZX_SYNTHESIZE(float, After)
    ZX_SYNTHESIZE(bool, Finish)
    // The name of the script the step belongs to.
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Name)
    ZX_SYNTHESIZE_PASS_BY_REF(std::vector<Dialog>, Dialogs)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Event)
};

#pragma once

// Declares a record field `m_<name>` with the virtual accessor pair get<name>/set<name>.
// The pairs are virtual so sprites that combine several records can refine them, and
// their declaration order is part of each record's interface.
//
// The field is protected and the accessors public, so a use leaves the class in
// `public:` whatever access it found. A run of uses is therefore always followed by an
// explicit access label (or the end of the class): nothing declared after it changes
// access unseen. To find where get<name> is declared, grep for ", <name>)".
#define ZX_SYNTHESIZE(varType, funName)        \
protected:                                     \
    varType m_##funName{};                     \
                                               \
public:                                        \
    virtual varType get##funName() const {     \
        return m_##funName;                    \
    }                                          \
    virtual void set##funName(varType value) { \
        m_##funName = value;                   \
    }

// The same for class-typed fields (text, points, rectangles): the getter returns a copy.
#define ZX_SYNTHESIZE_PASS_BY_REF(varType, funName)   \
protected:                                            \
    varType m_##funName{};                            \
                                                      \
public:                                               \
    virtual varType get##funName() const {            \
        return m_##funName;                           \
    }                                                 \
    virtual void set##funName(const varType& value) { \
        m_##funName = value;                          \
    }

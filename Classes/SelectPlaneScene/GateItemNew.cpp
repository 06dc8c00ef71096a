/*
 * Makes a gate's planet sprite and manages its lock overlay, which initLock builds once and from
 * then on only shows or hides.
 */
#include "Classes/SelectPlaneScene/GateItemNew.h"

#include "Classes/CreateFunctions.h"

GateItemNew* GateItemNew::create(const char* file) {
    auto* item = new GateItemNew();
    if (!file || !item->initWithFile(file)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void GateItemNew::initLock(bool unlocked) {
    // A gate that is open from the start gets no overlay, and isLocked then reads the null pointer
    // as open.
    if (!m_lock && !unlocked) {
        const engine::Size& size = getContentSize();
        m_lock = CREATE_SP(this, "selectGate/unlock.png", {size.width / 2, size.height / 2}, 1.0f);
        if (!m_lock) {
            // The gate still cannot be started; only its mark is missing.
            m_lock = engine::Sprite::create();
            addChild(m_lock);
        }
    }
    if (m_lock) m_lock->setVisible(!unlocked);
}

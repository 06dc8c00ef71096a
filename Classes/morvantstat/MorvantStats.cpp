/*
 * Keeps the host's network type as an index and carries exit requests both ways between the host
 * and the director.
 */
#include "Classes/morvantstat/MorvantStats.h"

#include "Classes/RookLog.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"

// Before any report this reads 0, the same as type 1.
int MorvantStats::s_netType = 0;

void MorvantStats::setNetType(int type) {
    engine::log("net type = %d", type);
    s_netType = (type >= 1 && type <= 4) ? type - 1 : 4;
}

void MorvantStats::onExitGame() {
    ROOKLOG("exit requested by the host");
    engine::Director::shared().end();
}

void MorvantStats::exitGame() {
    engine::JniHelper::callStaticVoidMethod(kMainActivityClass, "exitGame", "()V");
}

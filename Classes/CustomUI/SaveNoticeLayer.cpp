/*
 * Picks a sentence from the way the key-value store opened and shows it as a strip along the top
 * of the given screen. showOver drives the whole path: noticeText turns the status into text, an
 * empty text ends it there, and otherwise create builds the layer, which is added as a child. From
 * then on the layer looks after itself, because initWithText has queued the actions that end in
 * its removal.
 */
#include "Classes/CustomUI/SaveNoticeLayer.h"

#include <ctime>

#include "Classes/CreateFunctions.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

namespace {

constexpr float kWidth = 540;
constexpr float kHeight = 120;
constexpr float kFontSize = 24;

}  // namespace

std::string SaveNoticeLayer::noticeText(engine::KeyValueStore::OpenStatus status,
                                        std::time_t restoredCopyTime) {
    using Status = engine::KeyValueStore::OpenStatus;
    switch (status) {
        case Status::Restored: {
            // Only this status uses the copy's time; localtime_r writes into the local struct, so
            // no static buffer is shared with other callers.
            std::tm parts{};
            localtime_r(&restoredCopyTime, &parts);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &parts);
            return std::string("存档已损坏，已从 ") + when + " 的备份恢复进度";
        }
        case Status::StartedFresh:
            return "存档已损坏，且没有可用的备份，进度已重新开始";
        case Status::ReadOnly:
            return "存档来自更新版本的游戏，本次游戏的进度不会保存";
        case Status::InMemory:
            return "存档无法写入，本次游戏的进度可能不会保存";
        case Status::Opened:
            break;
    }
    return {};
}

void SaveNoticeLayer::showOver(engine::Node* screen) {
    auto& store = engine::KeyValueStore::shared();
    const std::string text = noticeText(store.openStatus(), store.restoredCopyTime());
    if (text.empty() || !screen) return;
    if (SaveNoticeLayer* notice = create(text)) screen->addChild(notice, kZOrder);
}

SaveNoticeLayer* SaveNoticeLayer::create(const std::string& text) {
    auto* layer = new SaveNoticeLayer();
    if (layer->initWithText(text)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SaveNoticeLayer::initWithText(const std::string& text) {
    if (!initWithColor({20, 20, 30, 215}, kWidth, kHeight)) return false;
    // The top edge meets y = 960 in design units: 960 - 120 puts the lower edge at 840.
    setPosition({0, 960 - kHeight});
    engine::LabelTTF* label =
        CREATE_LB(this, text.c_str(), kFontSize, {kWidth / 2, kHeight / 2}, "Helvetica-Bold");
    if (label) {
        label->setDimensions({kWidth - 40, kHeight - 20});
        label->setHorizontalAlignment(engine::TextAlignment::Center);
        label->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    }
    // The order matters: the strip rests for 6 seconds, rises by its own height of 120 in 0.4
    // seconds, and is removed only once it has left the top.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShownSeconds),
                                        engine::MoveBy::create(0.4f, {0, kHeight}),
                                        engine::RemoveSelf::create()}));
    return true;
}

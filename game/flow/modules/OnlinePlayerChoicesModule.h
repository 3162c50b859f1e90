// The online choices of the main menu's progression ("OLCustomData"): the driver each
// online category was last played with, offered to the online pages.
#pragma once
#include "game/flow/modules/IOnlinePlayerChoices.h"

namespace GameData {
struct OLCustomData;
}

class OnlinePlayerChoicesModule : public IOnlinePlayerChoices {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"OnlinePlayerChoicesModule", &IOnlinePlayerChoices::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The record is the progression's (not owned; null: nothing remembered).
    explicit OnlinePlayerChoicesModule(GameData::OLCustomData* data) : m_pData(data) {}

    ZUN::CObjectId GetDriver(const ZUN::CObjectId& category) const override;
    bool SetDriver(const ZUN::CObjectId& category, const ZUN::CObjectId& driver) override;

private:
    GameData::OLCustomData* m_pData = nullptr;
};

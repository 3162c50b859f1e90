// The player's custom data of the main menu's progression ("CustomData"): the time of the
// ghost last uploaded for each stage, read and written by the ghost upload.
#pragma once
#include "game/flow/modules/IPlayerCustomDataModule.h"

namespace GameData {
struct PlayerCustomData;
}

class PlayerCustomDataModule : public IPlayerCustomDataModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"PlayerCustomDataModule", &IPlayerCustomDataModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The record is the progression's (not owned; null: every stage reads an hour).
    explicit PlayerCustomDataModule(GameData::PlayerCustomData* data) : m_pData(data) {}

    float GetTrackTime(const ZUN::CObjectId& track) const override;
    void SetTrackTime(const ZUN::CObjectId& track, float seconds) override;

private:
    GameData::PlayerCustomData* m_pData = nullptr;
};

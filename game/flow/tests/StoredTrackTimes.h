// The player's stored ghost-upload times for the tests of the pages, helpers and modes that
// read or keep them: the time of each stage a test (or the code under test) stores, an hour
// (nothing uploaded) for the others, and the stages asked about, in order.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/flow/modules/IPlayerCustomDataModule.h"

class StoredTrackTimes : public IPlayerCustomDataModule {
public:
    static constexpr float kNothingUploaded = 3600.0f;
    static constexpr ZUN::TypeDescriptor kOwn{"StoredTrackTimes", &IPlayerCustomDataModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    float GetTrackTime(const ZUN::CObjectId& track) const override
    {
        asked.push_back(track);
        const auto found = times.find(track.Get64());
        return found == times.end() ? kNothingUploaded : found->second;
    }
    void SetTrackTime(const ZUN::CObjectId& track, float seconds) override { times[track.Get64()] = seconds; }

    std::map<uint64_t, float> times;
    mutable std::vector<ZUN::CObjectId> asked;
};

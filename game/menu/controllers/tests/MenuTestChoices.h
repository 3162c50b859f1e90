// Player choices for the menu controllers' tests: they keep the drivers, the stage, the rally,
// the number of players with the one whose turn it is, the extra number and the loading screen
// a test sets, and the category, championship and stage list the calendar pages hand over; the
// rest answers as nothing chosen (the category is always taken).
#pragma once

#include <cstdint>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"

class MenuTestChoices : public IPlayerChoices {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr ZUN::TypeDescriptor kOwn{"MenuTestChoices", &IPlayerChoices::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool SetPilotByIndex(int32_t, size_t) override { return false; }
    bool SetPilot(int32_t slot, const ZUN::CObjectId& driver) override
    {
        if (slot < 0 || slot >= kSlots) return false;
        drivers[slot] = driver;
        return true;
    }
    bool SetNumPlayers(int32_t count) override
    {
        players = count;
        return true;
    }
    bool IsPilotChosen(const ZUN::CObjectId&) const override { return false; }
    bool SetTrack(const ZUN::CObjectId& t) override
    {
        track = t;
        return true;
    }
    bool SetTrackFromRally(int32_t) override { return false; }
    bool SetOpponent(const ZUN::CObjectId&) override { return false; }
    bool SetRoster(const ZUN::CObjectId&) override { return false; }
    bool SetTeamCategory(const ZUN::CObjectId&) override { return true; }
    bool SetChallenge(const ZUN::CObjectId&) override { return false; }
    bool SetRally(const ZUN::CObjectId& r) override
    {
        rally = r;
        return true;
    }
    bool SetExtraId(const ZUN::CObjectId&) override { return false; }
    ZUN::CObjectId GetExtraId() const override { return {}; }
    void SetExtraValue(int32_t value) override { extra = value; }
    int32_t GetExtraValue() const override { return extra; }
    bool SetPreset(const GameData::DynamicPreset&) override { return false; }
    const GameData::DynamicPreset& GetPreset() const override { return preset; }
    ZUN::CObjectId GetPilotKey(int32_t slot) const override
    {
        return slot >= 0 && slot < kSlots ? drivers[slot] : ZUN::CObjectId();
    }
    ZUN::CObjectId GetTrackKey() const override { return track; }
    ZUN::CObjectId GetCurrentRosterKey() const override { return {}; }
    ZUN::CObjectId GetTeamCategoryKey() const override { return category; }
    ZUN::CObjectId GetChallengeKey() const override { return {}; }
    int32_t GetNumPlayers() const override { return players; }
    ZUN::CObjectId GetRallyKey() const override { return rally; }
    bool GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>&) const override { return false; }
    bool SetCustomChampionship(const ZUN::CGrowableArray<ZUN::CObjectId>& rallies) override
    {
        customRallies = rallies;
        return true;
    }
    bool SetCustomStages(const ZUN::CGrowableArray<ZUN::CObjectId>& stages) override
    {
        customStages = stages;
        ++stageListsStored;
        return true;
    }
    bool SetCustomCalendar(const GameData::ChampionshipContainer::Config& calendar) override
    {
        customCalendar.ClearRallies();
        for (int32_t i = 0; i < calendar.Count; ++i) customCalendar.AddRally(*calendar.GetRallyItem(i));
        ++calendarsStored;
        return true;
    }
    ZUN::CObjectId GetOpponent() const override { return {}; }
    int32_t GetCurrentSlot() const override { return current; }
    void ClearPilots() override {}
    ZUN::CObjectId GetLoadingScreen() const override { return loadingScreen; }
    void SetLoadingScreen(const ZUN::CObjectId& screen) override { loadingScreen = screen; }

    ZUN::CObjectId drivers[kSlots];
    GameData::DynamicPreset preset;
    ZUN::CObjectId track, rally, loadingScreen, category;
    // The player's own championship and stage list as the calendar pages hand them over.
    ZUN::CGrowableArray<ZUN::CObjectId> customRallies, customStages;
    GameData::ChampionshipContainer::Config customCalendar;
    int32_t calendarsStored = 0;
    int32_t stageListsStored = 0;
    int32_t players = 1;
    // The player whose turn it is.
    int32_t current = 0;
    // The start lane of a two-lane stage.
    int32_t extra = 0;
};

// A race whose online participants the test writes: n participants (the first a human),
// each with a player id and a record in slot order; current while it lives.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/gamelib/tests/RaceTestSupport.h"

namespace OnlineRecordsTest {

inline uint64_t PlayerId(int i) { return 0x7000 + uint64_t(i); }

class RecordRace : public RaceTest::TestRace {
public:
    int GetOnlineParticipantCount() const override { return int(records.size()); }
    const OnlineParticipantRecord* GetOnlineParticipant(int i) override
    {
        ++reads;
        return i >= 0 && size_t(i) < records.size() ? &records[size_t(i)] : nullptr;
    }
    std::vector<OnlineParticipantRecord> records;
    int reads = 0;
};

struct OnlineField {
    OnlineField(int n, int local)
    {
        RaceTest::FillSettings(settings, n);
        for (int i = 0; i < n; ++i) settings.Partecipant[size_t(i)]->SetParticipantId(ParticipantId::ConstructFromGuid(PlayerId(i)));
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        race.Activate();
        for (int i = 0; i < n; ++i) {
            OnlineParticipantRecord r;
            r.playerId = PlayerId(i);
            r.slot = uint8_t(i);
            r.local = i == local;
            r.progressCounter = 0;
            race.records.push_back(r);
        }
    }
    ~OnlineField() { CurrentRace = nullptr; }
    OnlineParticipantRecord& Record(int i) { return race.records[size_t(i)]; }
    CVehicleCfg* Config(int i) { return settings.Partecipant[size_t(i)]; }

    CAbsRaceSettings settings; // outlives the race
    RecordRace race;
};

} // namespace OnlineRecordsTest

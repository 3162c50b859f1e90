// Results of an event as the results pages' tests give them: containers by name, each with
// its standings, its races' results and its counts; the standings after a rally stage are
// the sum of the drivers' stage times so far, fastest first.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/Standings.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "libs/db/Queries.h"

namespace ResultsTest {

// A driver by name; "#P0" to "#P3" are the human players' (their configurations'
// participants, driving the sample's first driver).
inline ParticipantId Driver(const std::string& name)
{
    if (name.size() == 3 && name[0] == '#' && name[1] == 'P') return ParticipantId(DB::GetPlayerConfigByNumber(name[2] - '0'));
    return ParticipantId(ZUN::CObjectId(name.c_str()));
}
inline ZUN::CObjectId DriverObject(const std::string& name)
{
    return name.size() == 3 && name[0] == '#' ? ZUN::CObjectId("PILOT_AUBERT") : ZUN::CObjectId(name.c_str());
}

// One driver's stage result.
struct StageTime {
    std::string driver;
    float seconds = 0.0f;
    bool retired = false;
    bool wrecked = false;
    float penalty = 0.0f;
};

// A stage's results in that order.
inline void FillStage(GameData::EventResult& out, const std::vector<StageTime>& rows)
{
    for (const StageTime& r : rows) {
        if (!out.AddResult(Driver(r.driver), DriverObject(r.driver))) continue;
        auto* item = static_cast<GameData::SingleStageItemResults*>(out.FindResult(Driver(r.driver)));
        CAbsVehicleResults results;
        results.fRaceTime = r.seconds;
        results.bFinish = !r.retired;
        results.bOut = r.retired;
        results.bWreck = r.wrecked;
        item->SetFromVehicleResults(Driver(r.driver), DriverObject(r.driver), results);
        item->GetLapResults().SetTotalLapTime(r.seconds);
        item->SetRetired(r.retired);
        item->SetPenaltyTime(r.penalty);
    }
}

class TableResults : public IInRaceResults {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"TableResults", &IInRaceResults::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    struct Container {
        GameData::EventResult standings;
        std::vector<GameData::SingleStageHistoryItem*> races; // owned
        // A tournament's duels, each its two drivers in its order (owned).
        std::vector<GameData::SuperSingleStageHistoryItem*> duels;
        // A tournament's entrants in the order drawn; empty: the container told none.
        std::vector<std::string> drawn;
        int32_t raceCount = 1;
        int32_t completed = 0;
        int32_t pending = 0;
        bool finished = false;
        bool rally = false;
    };
    ~TableResults() override
    {
        for (auto& [name, c] : containers) {
            for (auto* r : c.races) delete r;
            for (auto* d : c.duels) delete d;
        }
    }
    // A stage container with these results as its standings.
    Container& Stage(const std::string& name, const std::vector<StageTime>& rows)
    {
        Container& c = containers[name];
        // A super special stage keeps items of its own kind (they copy only into their kind).
        if (name == "SuperSingleStageContainer") c.standings.CreateSuperSingleStageItems(21);
        else c.standings.CreateSingleStageItems(21);
        FillStage(c.standings, rows);
        return c;
    }
    // The rally container with the results of its stages run so far; its standings those
    // after the last of them.
    Container& Rally(int32_t stages, const std::vector<std::vector<StageTime>>& run)
    {
        Container& c = containers["RallyContainer"];
        c.rally = true;
        c.raceCount = stages;
        for (const auto& rows : run) {
            auto* item = new GameData::SingleStageHistoryItem();
            FillStage(item->GetResults(), rows);
            c.races.push_back(item);
        }
        c.standings.CreateRallyItems(21);
        Sum(c, int32_t(run.size()) - 1, c.standings);
        return c;
    }

    // A tournament of these drivers: its standings with each one's duels won and lost, and
    // its duels, each with its two drivers (the faster first once run; without times when
    // not `raced`, as the bracket lays them out before they are run).
    struct Standing {
        std::string driver;
        int32_t won = 0;
        int32_t lost = 0;
    };
    Container& Tournament(const std::vector<Standing>& standings,
                          const std::vector<std::pair<std::string, std::string>>& duels, bool raced = true)
    {
        Container& c = containers["TournamentContainer"];
        c.standings.CreateTournamentItems(21);
        for (const Standing& s : standings) {
            c.standings.AddResult(Driver(s.driver), DriverObject(s.driver));
            auto* item = c.standings.FindTournamentResult(Driver(s.driver));
            item->SetStageWon(s.won);
            item->SetStageLose(s.lost);
        }
        c.raceCount = int32_t(duels.size());
        for (const auto& [a, b] : duels) {
            auto* item = new GameData::SuperSingleStageHistoryItem();
            if (raced) {
                FillStage(item->GetResults(), {{a, 60.0f}, {b, 61.5f}});
            } else {
                item->GetResults().AddResult(Driver(a), DriverObject(a));
                item->GetResults().AddResult(Driver(b), DriverObject(b));
            }
            c.duels.push_back(item);
        }
        return c;
    }

    bool BuildResults() override { return true; }
    void ReleaseResults() override {}
    void UseAlternativeView() override {}
    bool GetCurrentResults() override { return false; }
    bool IsStageCommitted(const ZUN::CObjectId&) const override { return false; }
    bool HasStage(const ZUN::CObjectId& id) const override { return Find(id) != nullptr; }
    int32_t GetStageCounter(const ZUN::CObjectId&) const override { return 0; }
    int32_t GetCommittedIndex(const ZUN::CObjectId&) const override { return 0; }
    int32_t GetStagedIndex(const ZUN::CObjectId&) const override { return 0; }
    int32_t GetParticipantPosition(const ZUN::CObjectId&, const ParticipantId&) const override { return 0; }
    int32_t GetParticipantPositionAt(const ZUN::CObjectId&, const ParticipantId&, int32_t) const override { return 0; }
    bool CopyEntry(const ZUN::CObjectId&, GameData::EventResult&, int32_t, bool) const override { return false; }
    const GameData::EventResult* GetEntry(const ZUN::CObjectId&, int32_t, bool) const override { return nullptr; }
    bool CopyStageTotal(const ZUN::CObjectId& id, GameData::EventResult& out) const override
    {
        const Container* c = Find(id);
        return c && out.CopyFrom(c->standings);
    }
    void SetCurrentEvent(GameData::EventContainer*) override {}
    void CommitStagedResults() override {}
    bool HasContainer(const ZUN::CObjectId& id) const override { return Find(id) != nullptr; }
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& id) const override
    {
        const Container* c = Find(id);
        return c ? c->completed : 0;
    }
    bool GetStandings(const ZUN::CObjectId& id, GameData::EventResult& out) const override
    {
        return CopyStageTotal(id, out);
    }
    int32_t GetRaceCount(const ZUN::CObjectId& id) const override
    {
        const Container* c = Find(id);
        return c ? c->raceCount : 0;
    }
    int32_t GetPendingRaceCount(const ZUN::CObjectId& id) const override
    {
        const Container* c = Find(id);
        return c ? c->pending : 0;
    }
    bool IsFinished(const ZUN::CObjectId& id) const override
    {
        const Container* c = Find(id);
        return c && c->finished;
    }
    bool GetRaceResults(const ZUN::CObjectId& id, GameData::EventResult& out, int32_t race, bool) const override
    {
        const Container* c = Find(id);
        if (c && !c->duels.empty()) {
            if (race < 0 || size_t(race) >= c->duels.size()) return false;
            return out.CopyFrom(c->duels[size_t(race)]->GetResults());
        }
        if (!c || race < 0 || size_t(race) >= c->races.size()) return false;
        return out.CopyFrom(c->races[size_t(race)]->GetResults());
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId& id, GameData::EventResult& out, int32_t race,
                               const GameData::HistoryItems* races) const override
    {
        const Container* c = Find(id);
        if (!c) return false;
        // A tournament counts the races it is given as the game's calculator does.
        if (races && !c->duels.empty()) return GameData::TournamentStandings(*races, race, out);
        if (!c->rally) return out.CopyFrom(c->standings);
        Sum(*c, race, out);
        return true;
    }
    bool GetDrawnEntrants(const ZUN::CObjectId& id, ZUN::CGrowableArray<ParticipantId>& out) const override
    {
        out.Clear();
        const Container* c = Find(id);
        if (!c || c->drawn.empty()) return false;
        for (const std::string& name : c->drawn) out.PushBack(Driver(name));
        return true;
    }
    GameData::EventHistoryItem* GetRaceResultObject(const ZUN::CObjectId& id, int32_t race,
                                                    bool ignoreRange) const override
    {
        const Container* c = Find(id);
        if (!c || race < 0 || size_t(race) >= c->duels.size()) return nullptr;
        if (!ignoreRange && race > c->completed) return nullptr;
        return c->duels[size_t(race)];
    }
    // The races a tournament was asked to resolve up to.
    bool PrepareStandings(const ZUN::CObjectId& id, int32_t race, const GameData::HistoryItems*) override
    {
        prepared.push_back(race);
        return Find(id) != nullptr;
    }
    std::vector<int32_t> prepared;

    std::map<std::string, Container> containers;

private:
    const Container* Find(const ZUN::CObjectId& id) const
    {
        for (const auto& [name, c] : containers)
            if (ZUN::CObjectId(name.c_str()).IsEqual(id)) return &c;
        return nullptr;
    }
    // The rally times after stage `last`, fastest first.
    static void Sum(const Container& c, int32_t last, GameData::EventResult& out)
    {
        std::vector<std::pair<float, ParticipantId>> totals;
        for (int32_t k = 0; k <= last && size_t(k) < c.races.size(); ++k) {
            const GameData::EventResult& stage = c.races[size_t(k)]->GetResults();
            for (uint32_t i = 0; i < stage.GetCount(); ++i) {
                const auto* item = static_cast<const GameData::SingleStageItemResults*>(stage.GetResult(i));
                const ParticipantId who = item->GetParticipant();
                auto at = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.second.IsEqual(who); });
                if (at == totals.end()) totals.push_back({item->GetLapResults().GetTotalLapTime(), who});
                else at->first += item->GetLapResults().GetTotalLapTime();
            }
        }
        std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out.Clear(false);
        for (const auto& [time, who] : totals) {
            out.AddResult(who, who.GetId());
            static_cast<GameData::RallyItemResults*>(out.FindResult(who))->SetTotalTime(time);
        }
    }
};

} // namespace ResultsTest

// The final standings a career keeps of a championship once its containers are gone: what is
// copied from a results module holding the championship, what the copy answers for it and
// for anything else, and a source without a championship leaving nothing kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/modules/ChampionshipStandingsSnapshot.h"
#include "game/gamedata/career/CareerTournamentBlock.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/LittleEndian.h"

namespace {

using GameData::EventResult;

const ZUN::CObjectId kChamp("ChampionshipContainer");
const ZUN::CObjectId kRally("RallyContainer");

ParticipantId SnapshotDriver(int i) { return ParticipantId(ZUN::CObjectId(("D" + std::to_string(i)).c_str())); }

// Fills `out` with the first `count` drivers; a championship's items get 10 points less
// each down the table, from 10 times the count.
bool SnapshotField(EventResult& out, int count)
{
    for (int d = 0; d < count; ++d) {
        if (!out.AddResult(SnapshotDriver(d), SnapshotDriver(d).GetId())) return false;
        if (auto* champ = dynamic_cast<GameData::ChampItemResults*>(out.GetResult(uint32_t(d))))
            champ->SetPoints(10 * (count - d));
    }
    return true;
}

// A results module holding a championship of two rallies, over: four drivers in its
// standings, one more after each rally (so each copy tells which it was), the rallies' own
// results of two and three drivers.
class EndedChampionship : public InRaceResultsModule {
public:
    bool hasChampionship = true;
    bool standingsCopied = true;
    bool HasContainer(const ZUN::CObjectId& c) const override { return hasChampionship && c.IsEqual(kChamp); }
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? 2 : 0; }
    int32_t GetRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? 2 : 0; }
    bool IsFinished(const ZUN::CObjectId& c) const override { return HasContainer(c); }
    bool GetStandings(const ZUN::CObjectId& c, EventResult& out) const override
    {
        return HasContainer(c) && standingsCopied && SnapshotField(out, 4);
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId& c, EventResult& out, int32_t race,
                               const GameData::HistoryItems*) const override
    {
        return HasContainer(c) && race >= 0 && race < 2 && SnapshotField(out, race + 1);
    }
    bool GetRaceResults(const ZUN::CObjectId& c, EventResult& out, int32_t race, bool) const override
    {
        return HasContainer(c) && race >= 0 && race < 2 && SnapshotField(out, race + 2);
    }
};

uint32_t CountAfter(const ChampionshipStandingsSnapshot& s, int32_t race, const ZUN::CObjectId& c = kChamp)
{
    EventResult out;
    out.CreateChampItems(21);
    return s.ComputeStandingsAfter(c, out, race, nullptr) ? out.GetCount() : 0u;
}

TEST(ChampionshipStandingsSnapshot, KeepsTheChampionshipsStandingsAfterEachRallyAndAnswersForItAlone)
{
    EndedChampionship source;
    ChampionshipStandingsSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take(source, 21));
    EXPECT_TRUE(snapshot.IsTaken());
    EXPECT_TRUE(snapshot.HasContainer(kChamp));
    EXPECT_FALSE(snapshot.HasContainer(kRally));
    EXPECT_EQ(snapshot.GetRaceCount(kChamp), 2);
    EXPECT_EQ(snapshot.GetCompletedRaceCount(kChamp), 2);
    EXPECT_TRUE(snapshot.IsFinished(kChamp));
    EXPECT_EQ(snapshot.GetRaceCount(kRally), 0);

    EventResult standings;
    standings.CreateChampItems(21);
    ASSERT_TRUE(snapshot.GetStandings(kChamp, standings));
    EXPECT_EQ(standings.GetCount(), 4u);
    EXPECT_EQ(CountAfter(snapshot, 0), 1u);
    EXPECT_EQ(CountAfter(snapshot, 1), 2u);
    EventResult rally;
    rally.CreateRallyItems(21);
    ASSERT_TRUE(snapshot.GetRaceResults(kChamp, rally, 1, false));
    EXPECT_EQ(rally.GetCount(), 3u);

    // Outside what was taken: nothing.
    const struct {
        const char* what;
        int32_t race;
        ZUN::CObjectId container;
    } outside[] = {{"before the first rally", -1, kChamp}, {"past the last", 2, kChamp}, {"another container", 0, kRally}};
    for (const auto& c : outside) EXPECT_EQ(CountAfter(snapshot, c.race, c.container), 0u) << c.what;
    GameData::HistoryItems races;
    EventResult other;
    other.CreateChampItems(21);
    EXPECT_FALSE(snapshot.ComputeStandingsAfter(kChamp, other, 0, &races)) << "only the championship's own rallies";

    snapshot.Clear();
    EXPECT_FALSE(snapshot.IsTaken());
    EXPECT_FALSE(snapshot.HasContainer(kChamp));
    EXPECT_EQ(CountAfter(snapshot, 0), 0u);
}

// A source without the championship, or whose standings cannot be copied, leaves nothing
// kept, not even what an earlier take kept.
TEST(ChampionshipStandingsSnapshot, ASourceWithoutTheChampionshipsStandingsLeavesNothingKept)
{
    const struct {
        const char* what;
        bool hasChampionship;
        bool standingsCopied;
    } cases[] = {{"no championship", false, true}, {"standings not copied", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChampionshipStandingsSnapshot snapshot;
        EndedChampionship good;
        ASSERT_TRUE(snapshot.Take(good, 21));
        EndedChampionship bad;
        bad.hasChampionship = c.hasChampionship;
        bad.standingsCopied = c.standingsCopied;
        EXPECT_FALSE(snapshot.Take(bad, 21));
        EXPECT_FALSE(snapshot.IsTaken());
        EXPECT_FALSE(snapshot.HasContainer(kChamp));
        EXPECT_EQ(snapshot.GetRaceCount(kChamp), 0);
        EXPECT_EQ(CountAfter(snapshot, 0), 0u);
    }
}

// The drivers of a table in order with their points (0 for a rally's items).
std::vector<std::pair<std::string, int32_t>> Table(const EventResult& r)
{
    std::vector<std::pair<std::string, int32_t>> rows;
    for (uint32_t i = 0; i < r.GetCount(); ++i) {
        const auto* champ = dynamic_cast<const GameData::ChampItemResults*>(r.GetResult(i));
        rows.emplace_back(std::to_string(r.GetResult(i)->GetParticipant().GetId().Get64()), champ ? champ->GetPoints() : 0);
    }
    return rows;
}

// Everything the snapshot answers for the championship, as tables.
std::vector<std::vector<std::pair<std::string, int32_t>>> SnapshotAnswers(const ChampionshipStandingsSnapshot& s)
{
    std::vector<std::vector<std::pair<std::string, int32_t>>> all;
    EventResult standings;
    standings.CreateChampItems(21);
    if (s.GetStandings(kChamp, standings)) all.push_back(Table(standings));
    for (int32_t race = 0; race < s.GetRaceCount(kChamp); ++race) {
        EventResult after, rally;
        after.CreateChampItems(21);
        rally.CreateRallyItems(21);
        all.push_back(s.ComputeStandingsAfter(kChamp, after, race, nullptr) ? Table(after) : decltype(Table(after)){});
        all.push_back(s.GetRaceResults(kChamp, rally, race, false) ? Table(rally) : decltype(Table(rally)){});
    }
    return all;
}

// Packed as a career save carries it and unpacked again: the same tables, counts, finish and
// ids; without anything kept nothing is packed.
TEST(ChampionshipStandingsSnapshot, PackedAndUnpackedItAnswersTheSameWithItsEventAndCar)
{
    EndedChampionship source;
    ChampionshipStandingsSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take(source, 21));
    const ZUN::CObjectId event("EVENT_ROOKIE_CHAMP"), car("CAREER_CAR_A1");
    const std::vector<uint8_t> bytes = snapshot.Pack(event, car);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], ChampionshipStandingsSnapshot::kFormat);

    ChampionshipStandingsSnapshot back;
    ZUN::CObjectId backEvent, backCar;
    ASSERT_TRUE(back.Unpack(bytes, 21, backEvent, backCar));
    EXPECT_TRUE(backEvent.IsEqual(event));
    EXPECT_TRUE(backCar.IsEqual(car));
    EXPECT_TRUE(back.IsTaken());
    EXPECT_EQ(back.GetRaceCount(kChamp), 2);
    EXPECT_EQ(back.GetCompletedRaceCount(kChamp), 2);
    EXPECT_TRUE(back.IsFinished(kChamp));
    const auto answers = SnapshotAnswers(back);
    EXPECT_EQ(answers, SnapshotAnswers(snapshot));
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].size(), 4u);
    EXPECT_EQ(answers[0][0].second, 40) << "the leader's points";
    EXPECT_EQ(answers[4].size(), 3u) << "the second rally's own results";

    ChampionshipStandingsSnapshot nothing;
    EXPECT_TRUE(nothing.Pack(event, car).empty());
}

// A championship of six rallies with a full field in every table: more than a career save's
// buffer holds once packed.
class FullChampionship : public InRaceResultsModule {
public:
    static constexpr int32_t kRallies = 6;
    static constexpr int kField = 21;
    bool HasContainer(const ZUN::CObjectId& c) const override { return c.IsEqual(kChamp); }
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? kRallies : 0; }
    int32_t GetRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? kRallies : 0; }
    bool IsFinished(const ZUN::CObjectId& c) const override { return HasContainer(c); }
    bool GetStandings(const ZUN::CObjectId& c, EventResult& out) const override
    {
        return HasContainer(c) && SnapshotField(out, kField);
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId& c, EventResult& out, int32_t race,
                               const GameData::HistoryItems*) const override
    {
        return HasContainer(c) && race >= 0 && race < kRallies && SnapshotField(out, kField);
    }
    bool GetRaceResults(const ZUN::CObjectId& c, EventResult& out, int32_t race, bool) const override
    {
        return HasContainer(c) && race >= 0 && race < kRallies && SnapshotField(out, kField);
    }
};

// Packed within a limit the whole passes, the snapshot keeps the most that fits in the form a
// load reads: the rallies' own results go first, the last rally's first, then the standings
// after each rally, then the final standings' rows from the last place up; below the final
// standings' leader nothing is packed. What is kept answers as the whole did, what is left
// out answers nothing, and the counts, the finish and the ids stay.
TEST(ChampionshipStandingsSnapshot, PackedWithinALimitItKeepsTheMostThatFits)
{
    FullChampionship source;
    ChampionshipStandingsSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take(source, 21));
    const ZUN::CObjectId event("EVENT_QEL_CHAMP"), car("CAREER_CAR_A1");
    const std::vector<uint8_t> whole = snapshot.Pack(event, car);
    ASSERT_GT(whole.size(), GameData::CareerTournamentBlock::kSafeBufferSize) << "the fixture outgrows a save's buffer";
    const auto full = SnapshotAnswers(snapshot);
    constexpr size_t kRallies = size_t(FullChampionship::kRallies);
    ASSERT_EQ(full.size(), 1 + 2 * kRallies);
    // The head, then the final standings' image (its size, its item count, its bytes).
    constexpr size_t kHead = 1 + 8 + 8 + 4 + 4 + 1;
    const size_t standings = 8 + ZUN::LoadLittleEndian<uint32_t>(whole.data() + kHead);
    // The final standings alone: each rally's two tables packed as none.
    const size_t alone = kHead + standings + 2 * 4 * kRallies;

    // Which tables stay, as positions in SnapshotAnswers: the standings, then per rally the standings
    // after it and its results.
    const struct Case {
        const char* what;
        size_t limit;
        size_t rows;           // of the final standings kept; 0 for nothing packed
        size_t ralliesAfter;   // the first so many rallies keep the standings after them
        size_t ralliesResults; // the first so many rallies keep their own results
    } cases[] = {
        {"the whole", whole.size(), 21, kRallies, kRallies},
        {"a byte short", whole.size() - 1, 21, kRallies, kRallies - 1},
        {"the final standings alone", alone, 21, 0, 0},
        {"a byte short of them", alone - 1, 20, 0, 0},
        {"room for the leader's row alone", kHead + 2 * 4 * kRallies + 8 + 1, 0, 0, 0},
        {"no room", 0, 0, 0, 0},
    };
    size_t lastSize = 0;
    bool shrinking = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = snapshot.Pack(event, car, c.limit);
        shrinking = shrinking && (lastSize == 0 || bytes.size() <= lastSize);
        lastSize = bytes.size();
        if (c.rows == 0) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        EXPECT_LE(bytes.size(), c.limit);
        ChampionshipStandingsSnapshot back;
        ZUN::CObjectId backEvent, backCar;
        ASSERT_TRUE(back.Unpack(bytes, 21, backEvent, backCar)) << "a cut pack reads as a whole one";
        EXPECT_TRUE(backEvent.IsEqual(event));
        EXPECT_TRUE(backCar.IsEqual(car));
        EXPECT_EQ(back.GetRaceCount(kChamp), FullChampionship::kRallies);
        EXPECT_EQ(back.GetCompletedRaceCount(kChamp), FullChampionship::kRallies);
        EXPECT_TRUE(back.IsFinished(kChamp));
        const auto answers = SnapshotAnswers(back);
        ASSERT_EQ(answers.size(), full.size());
        ASSERT_EQ(answers[0].size(), c.rows);
        EXPECT_TRUE(std::equal(answers[0].begin(), answers[0].end(), full[0].begin())) << "the leaders kept, in order";
        for (size_t r = 0; r < kRallies; ++r) {
            EXPECT_EQ(answers[1 + 2 * r], r < c.ralliesAfter ? full[1 + 2 * r] : decltype(full[0]){}) << "after rally " << r;
            EXPECT_EQ(answers[2 + 2 * r], r < c.ralliesResults ? full[2 + 2 * r] : decltype(full[0]){})
                << "rally " << r << "'s results";
        }
        if (c.limit == whole.size()) EXPECT_EQ(bytes, whole);
    }
    EXPECT_TRUE(shrinking) << "a smaller limit never keeps more";

    // Between those, every limit from the buffer's room down keeps no more than it is allowed
    // and still reads back.
    for (size_t limit = GameData::CareerTournamentBlock::kSafeBufferSize - 12; limit >= alone; limit -= 97) {
        const std::vector<uint8_t> bytes = snapshot.Pack(event, car, limit);
        ASSERT_FALSE(bytes.empty()) << limit;
        EXPECT_LE(bytes.size(), limit);
        EXPECT_GT(bytes.size() + 2 * standings, limit) << "no more left out than the limit asks, at " << limit;
        ChampionshipStandingsSnapshot back;
        ZUN::CObjectId e, k;
        EXPECT_TRUE(back.Unpack(bytes, 21, e, k)) << limit;
    }
}

// Bytes that are not a packed snapshot, or are cut or padded, are refused whole: nothing is
// kept (not what was kept before) and the ids come back empty.
TEST(ChampionshipStandingsSnapshot, BytesOfAnotherFormatCutOrPaddedAreRefused)
{
    EndedChampionship source;
    ChampionshipStandingsSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take(source, 21));
    const std::vector<uint8_t> good = snapshot.Pack(ZUN::CObjectId("E"), ZUN::CObjectId("C"));
    ASSERT_GT(good.size(), 40u);
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<uint8_t> padded = good;
    padded.push_back(0);
    const struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t fieldSize;
    } cases[] = {
        {"empty", {}, 21},
        {"another format", with(0, ChampionshipStandingsSnapshot::kFormat + 1), 21},
        {"more rallies than kept", with(1 + 16 + 4, 3), 21},
        {"a negative rally count", with(1 + 16 + 4 + 3, 0x80), 21},
        {"more rallies done than run", with(1 + 16, 5), 21},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 10), 21},
        {"cut in the last table", std::vector<uint8_t>(good.begin(), good.end() - 1), 21},
        {"a byte past the end", padded, 21},
        {"tables larger than the field", good, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChampionshipStandingsSnapshot kept;
        ASSERT_TRUE(kept.Take(source, 21));
        ZUN::CObjectId e("X"), car("Y");
        EXPECT_FALSE(kept.Unpack(c.bytes, c.fieldSize, e, car));
        EXPECT_FALSE(kept.IsTaken());
        EXPECT_FALSE(kept.HasContainer(kChamp));
        EXPECT_TRUE(e.IsEqual(ZUN::CObjectId()));
        EXPECT_TRUE(car.IsEqual(ZUN::CObjectId()));
    }
}

} // namespace

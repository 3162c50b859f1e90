// Fuzz entry: any bytes as the ended championship's standings a career save carries. The
// snapshot takes them whole or refuses them, keeping nothing; standings it takes answer for the
// championship, their tables copy out, and they pack again into bytes it takes again, whole
// or cut to a limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/flow/modules/ChampionshipStandingsSnapshot.h"
#include "game/gamedata/results/EventResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint32_t kField = 21;
    const ZUN::CObjectId champ("ChampionshipContainer");
    ChampionshipStandingsSnapshot snapshot;
    ZUN::CObjectId event, car;
    if (!snapshot.Unpack(std::span<const uint8_t>(data, size), kField, event, car)) {
        if (snapshot.IsTaken() || snapshot.HasContainer(champ) || !event.IsEqual(ZUN::CObjectId())) std::abort();
        return 0;
    }
    if (!snapshot.HasContainer(champ) || snapshot.GetCompletedRaceCount(champ) > snapshot.GetRaceCount(champ))
        std::abort();
    GameData::EventResult standings;
    standings.CreateChampItems(kField);
    if (!snapshot.GetStandings(champ, standings)) std::abort();
    for (int32_t race = 0; race < snapshot.GetRaceCount(champ); ++race) {
        GameData::EventResult after, rally;
        after.CreateChampItems(kField);
        rally.CreateRallyItems(kField);
        snapshot.ComputeStandingsAfter(champ, after, race, nullptr);
        snapshot.GetRaceResults(champ, rally, race, false);
    }
    const std::vector<uint8_t> again = snapshot.Pack(event, car);
    ChampionshipStandingsSnapshot back;
    ZUN::CObjectId backEvent, backCar;
    if (!back.Unpack(again, kField, backEvent, backCar) || !backEvent.IsEqual(event) || !backCar.IsEqual(car))
        std::abort();
    // Packed within half its size, what fits is no larger and is taken again too (or nothing,
    // when not even the leader's row fits).
    const std::vector<uint8_t> cut = snapshot.Pack(event, car, again.size() / 2);
    ChampionshipStandingsSnapshot cutBack;
    if (cut.size() > again.size() / 2 || (!cut.empty() && !cutBack.Unpack(cut, kField, backEvent, backCar)))
        std::abort();
    return 0;
}

// A career event's record takes the participant's place in the event it wraps.
#include "game/gamedata/results/CareerEventItemResults.h"

#include "game/gamedata/results/EventResult.h"

namespace GameData {

// The bounds double from round to round: place 5 is below 8 and gives 3. Values under 2 pass
// through, so the -1 of an absent participant stays -1.
int32_t CareerEventItemResults::TournamentRoundOf(int32_t position)
{
    if (position < 2) return position;
    if (position < 4) return 2;
    if (position < 8) return 3;
    if (position < 16) return 4;
    return 5;
}

void CareerEventItemResults::Accumulate(const EventResult& event)
{
    Position = event.FindResultIndex(GetParticipant());
    HasPosition = true;
    const ItemResults* item = event.FindResult(GetParticipant());
    // Only a tournament record has its index turned into a round; for other record classes the
    // place stays the plain index.
    if (item && IsExactly(*item, kTournamentItemResultsType)) Position = TournamentRoundOf(Position);
}

void CareerEventItemResults::Reset()
{
    ItemResults::Reset();
    Clear();
}

// The copy constructor carries HasPosition across as well, unlike CopyFrom. The caller owns the
// new item.
ItemResults* CareerEventItemResults::Clone() const { return MemNew<CareerEventItemResults>(*this); }

bool CareerEventItemResults::CopyFrom(const ItemResults& other)
{
    if (!CanCopyFrom(other)) return false;
    // The exact type check above is what makes this cast valid.
    Position = static_cast<const CareerEventItemResults&>(other).Position;
    return CopyBaseFrom(other);
}

ZUN_METADATA_DEFINE(CareerEventItemResults, "GameData::CareerEventItemResults")
{
    c.Parent<ItemResults>().StructId(StructIdOf(kCareerEventItemResultsType));
    c.Member("Position", &CareerEventItemResults::Position);
}

} // namespace GameData

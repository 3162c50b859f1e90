/*
 * Freezes one finished championship's tables into owned copies and carries them to and from a byte
 * string. Take fills the members from a live results source and Unpack fills them from bytes; both
 * start from Clear and set m_bTaken last, so a half-filled snapshot never answers. Pack turns the
 * same members into bytes, with PutImage writing each table and Reader::GetImage undoing it field
 * for field. The query methods copy tables out to the caller, and IsChampionship guards each of
 * them. The layout written by Pack and read by Unpack has to change on both sides together, along
 * with kFormat.
 */
#include "game/flow/modules/ChampionshipStandingsSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/results/ItemResults.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"

namespace {

const ZUN::CObjectId& ChampionshipKind()
{
    // Built on the first call, so its hash does not depend on the order in which the program's
    // static objects are made.
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    return s_champ;
}

// Callers name T explicitly, which fixes the width in the bytes whatever the type of the argument.
// The byte order is little endian on every platform.
template <typename T>
void Put(std::vector<uint8_t>& out, T value)
{
    uint8_t bytes[sizeof(T)];
    ZUN::StoreLittleEndian<T>(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

using Create = bool (GameData::EventResult::*)(uint32_t);

// Appends the result's saved image behind its byte count (0 alone for none) and the number of
// items it was made with; false when the save format cannot make it. The image is of a copy
// of the kind `create` makes with as many items as the result lists (one at least): a saved
// result holds its spare items too, and reads back only into as many.
bool PutImage(std::vector<uint8_t>& out, const GameData::EventResult* result, Create create)
{
    if (!result) {
        // No item count follows a size of 0. GetImage returns before reading one, so an absent
        // table costs four bytes.
        Put<uint32_t>(out, 0);
        return true;
    }
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    SaveSystem::BinaryObjectCodec codec(table);
    GameData::EventResult copy;
    // An empty result still gets one item: GetImage refuses an item count of 0.
    const uint32_t items = std::max<uint32_t>(1, result->GetCount());
    if (!(copy.*create)(items) || !copy.CopyFrom(*result)) return false;
    // The codec is asked for the size first and then writes into a buffer of exactly that many
    // bytes. The size has to fit the 32-bit field in front of the image.
    std::vector<uint8_t> image(codec.ComputeSize(GameData::EventResult::GetMetaClass(), &copy));
    if (image.empty() || image.size() > UINT32_MAX ||
        codec.Write(GameData::EventResult::GetMetaClass(), &copy, image.data(), image.size()) != 0)
        return false;
    Put<uint32_t>(out, uint32_t(image.size()));
    // A result reads back into one of as many items as it was written from.
    Put<uint32_t>(out, items);
    out.insert(out.end(), image.begin(), image.end());
    return true;
}

// Reads packed bytes front to back; every read past the end fails and keeps failing.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    template <typename T>
    bool Get(T& value)
    {
        // m_at moves only after this check, so it never passes the end and the subtraction cannot
        // wrap. With 10 bytes and m_at at 8, a uint32_t finds 2 bytes left, needs 4, and the
        // reader stays failed from then on.
        if (!m_ok || m_bytes.size() - m_at < sizeof(T)) return m_ok = false;
        value = ZUN::LoadLittleEndian<T>(m_bytes.data() + m_at);
        m_at += sizeof(T);
        return true;
    }
    // A result's image into a result of the kind `create` makes, of the number of items it
    // was made with (no more than `fieldSize`); a null result for an image of 0 bytes.
    bool GetImage(std::unique_ptr<GameData::EventResult>& out, uint32_t fieldSize, Create create)
    {
        // Emptied first, so a failed read leaves the caller with null and not with an earlier
        // table.
        out.reset();
        uint32_t size = 0, count = 0;
        if (!Get(size)) return false;
        if (size == 0) return true;
        // The count comes from the bytes, so it is held to fieldSize before items are made for it,
        // and the size is held to what is left before the codec is given a pointer into the bytes.
        if (!Get(count) || count == 0 || count > fieldSize || m_bytes.size() - m_at < size) return m_ok = false;
        auto result = std::make_unique<GameData::EventResult>();
        SaveSystem::SerializerTable table;
        GameData::RegisterSaveSerializers(table);
        SaveSystem::BinaryObjectCodec codec(table);
        if (!((*result).*create)(count) ||
            codec.Read(GameData::EventResult::GetMetaClass(), result.get(), m_bytes.data() + m_at, size) != 0)
            return m_ok = false;
        // Moves on by the size written in front of the image, which puts the next read at the
        // following table.
        m_at += size;
        out = std::move(result);
        return true;
    }
    // True only if no read has failed and no byte is left over.
    bool AtEnd() const { return m_ok && m_at == m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

} // namespace

std::vector<uint8_t> ChampionshipStandingsSnapshot::Pack(const ZUN::CObjectId& event, const ZUN::CObjectId& car,
                                                       size_t limit) const
{
    std::vector<uint8_t> out;
    // An empty vector is the failure answer throughout. Unpack refuses more than kMaxRallies
    // rallies, so a longer championship is not packed in the first place.
    if (!m_bTaken || !m_pStandings || m_iRaces < 0 || m_iRaces > kMaxRallies) return out;
    const Create champ = &GameData::EventResult::CreateChampItems, rally = &GameData::EventResult::CreateRallyItems;
    // Each table's image on its own, so that the parts left out are known by their size.
    const size_t races = size_t(m_iRaces);
    std::vector<uint8_t> standings;
    std::vector<std::vector<uint8_t>> after(races), results(races);
    if (!PutImage(standings, m_pStandings.get(), champ)) return out;
    // A rally without a table is packed as null, which keeps its place, so that index i means the
    // same rally after Unpack.
    for (size_t i = 0; i < races; ++i)
        if (!PutImage(after[i], i < m_aAfter.size() ? m_aAfter[i].get() : nullptr, champ) ||
            !PutImage(results[i], i < m_aRally.size() ? m_aRally[i].get() : nullptr, rally))
            return out;
    // Format 1, event 8, car 8, completed 4, races 4 and finish 1 make 26 bytes. This must match
    // the Put calls below, as the limit is judged by this sum before anything is written.
    constexpr size_t kHead = 1 + 8 + 8 + 4 + 4 + 1;
    constexpr size_t kNone = sizeof(uint32_t);
    size_t total = kHead + standings.size();
    for (size_t i = 0; i < races; ++i) total += after[i].size() + results[i].size();
    // Left out while the whole is past the limit: the rallies' results, then the standings
    // after them, the last rally's first.
    std::vector<std::vector<uint8_t>*> parts;
    // The index is tested and then lowered, so the unsigned counter stops cleanly at 0. Three
    // rallies give results 2, 1, 0 and then after 2, 1, 0.
    for (size_t i = races; i-- > 0;) parts.push_back(&results[i]);
    for (size_t i = races; i-- > 0;) parts.push_back(&after[i]);
    for (std::vector<uint8_t>* part : parts) {
        if (total <= limit) break;
        // The part shrinks to its 4-byte zero size. With a total of 5000, a limit of 4500 and a
        // part of 800, the total becomes 4204 and the next pass stops. A part that was already
        // absent takes off 0.
        total -= part->size() - kNone;
        part->clear();
        Put<uint32_t>(*part, 0);
    }
    // Then the final standings' rows, from the last place up.
    if (total > limit) {
        // Rows are removed from a copy, because Pack is const and the kept standings must stay
        // whole.
        GameData::EventResult cut;
        if (!cut.CreateChampItems(std::max<uint32_t>(1, m_pStandings->GetCount())) || !cut.CopyFrom(*m_pStandings))
            return out;
        // Every rally part is down to 4 bytes here, so this is 26 plus 8 for each rally, 50 for
        // three. It stays fixed while the standings shrink.
        const size_t rest = total - standings.size();
        while (total > limit) {
            if (cut.GetCount() <= 1) return out;
            const GameData::ItemResults* last = cut.GetResult(cut.GetCount() - 1);
            if (!last || !cut.RemoveResult(last->GetParticipant())) return out;
            // PutImage appends, so the previous image has to go first. It also makes its copy with
            // as many items as rows remain, which is what lets the image get smaller with each row
            // removed.
            standings.clear();
            if (!PutImage(standings, &cut, champ)) return out;
            total = rest + standings.size();
        }
    }
    out.reserve(total);
    Put<uint8_t>(out, kFormat);
    Put<uint64_t>(out, event.Get64());
    Put<uint64_t>(out, car.Get64());
    Put<int32_t>(out, m_iCompleted);
    Put<int32_t>(out, m_iRaces);
    Put<uint8_t>(out, m_bFinished ? 1 : 0);
    out.insert(out.end(), standings.begin(), standings.end());
    for (size_t i = 0; i < races; ++i) {
        out.insert(out.end(), after[i].begin(), after[i].end());
        out.insert(out.end(), results[i].begin(), results[i].end());
    }
    return out;
}

bool ChampionshipStandingsSnapshot::Unpack(std::span<const uint8_t> bytes, uint32_t fieldSize, ZUN::CObjectId& event,
                                           ZUN::CObjectId& car)
{
    // Dropped before the first check, so a refusal at the header leaves nothing of an earlier
    // championship.
    Clear();
    event = car = ZUN::CObjectId();
    Reader in(bytes);
    uint8_t format = 0, finished = 0;
    uint64_t eventId = 0, carId = 0;
    int32_t completed = 0, races = 0;
    // The checks run left to right and stop at the first failure. The counts must satisfy 0 <=
    // completed <= races <= kMaxRallies before they steer the loop below.
    if (!in.Get(format) || format != kFormat || !in.Get(eventId) || !in.Get(carId) || !in.Get(completed) ||
        !in.Get(races) || !in.Get(finished) || races < 0 || races > kMaxRallies || completed < 0 || completed > races)
        return false;
    std::unique_ptr<GameData::EventResult> standings;
    // The final standings are required, so a size of 0 is refused here, while for a rally's tables
    // it is accepted as null.
    if (!in.GetImage(standings, fieldSize, &GameData::EventResult::CreateChampItems) || !standings) return false;
    for (int32_t i = 0; i < races; ++i) {
        std::unique_ptr<GameData::EventResult> after, rally;
        if (!in.GetImage(after, fieldSize, &GameData::EventResult::CreateChampItems) ||
            !in.GetImage(rally, fieldSize, &GameData::EventResult::CreateRallyItems)) {
            // The rally tables go straight into the members, so the ones already read have to be
            // dropped again.
            Clear();
            return false;
        }
        m_aAfter.push_back(std::move(after));
        m_aRally.push_back(std::move(rally));
    }
    // Bytes left over mean that the layout was not the expected one, so the whole is refused.
    if (!in.AtEnd()) {
        Clear();
        return false;
    }
    m_pStandings = std::move(standings);
    m_iCompleted = completed;
    m_iRaces = races;
    m_bFinished = finished != 0;
    m_bTaken = true;
    event = ZUN::CObjectId::FromHash(eventId);
    car = ZUN::CObjectId::FromHash(carId);
    return true;
}

bool ChampionshipStandingsSnapshot::IsChampionship(const ZUN::CObjectId& container) const
{
    return m_bTaken && container.IsEqual(ChampionshipKind());
}

void ChampionshipStandingsSnapshot::Clear()
{
    m_bTaken = m_bFinished = false;
    m_iCompleted = m_iRaces = 0;
    m_pStandings.reset();
    m_aAfter.clear();
    m_aRally.clear();
}

// Has to run while the source still holds the championship container, since everything is copied
// out through it. A missing rally table does not fail the call; missing standings do.
bool ChampionshipStandingsSnapshot::Take(const IInRaceResults& source, uint32_t fieldSize)
{
    Clear();
    const ZUN::CObjectId& champ = ChampionshipKind();
    if (!source.HasContainer(champ)) return false;
    m_iCompleted = source.GetCompletedRaceCount(champ);
    m_iRaces = source.GetRaceCount(champ);
    m_bFinished = source.IsFinished(champ);
    auto standings = std::make_unique<GameData::EventResult>();
    if (!standings->CreateChampItems(fieldSize) || !source.GetStandings(champ, *standings)) {
        Clear();
        return false;
    }
    m_pStandings = std::move(standings);
    for (int32_t i = 0; i < m_iRaces; ++i) {
        auto after = std::make_unique<GameData::EventResult>();
        auto rally = std::make_unique<GameData::EventResult>();
        after->CreateChampItems(fieldSize);
        rally->CreateRallyItems(fieldSize);
        // A null is stored when the source has no table, so both vectors keep one entry per rally
        // and can be indexed by rally number. The null list asks for the championship's own races.
        m_aAfter.push_back(source.ComputeStandingsAfter(champ, *after, i, nullptr) ? std::move(after) : nullptr);
        m_aRally.push_back(source.GetRaceResults(champ, *rally, i, true) ? std::move(rally) : nullptr);
    }
    m_bTaken = true;
    return true;
}

bool ChampionshipStandingsSnapshot::HasContainer(const ZUN::CObjectId& container) const
{
    return IsChampionship(container);
}

int32_t ChampionshipStandingsSnapshot::GetCompletedRaceCount(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) ? m_iCompleted : 0;
}

int32_t ChampionshipStandingsSnapshot::GetRaceCount(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) ? m_iRaces : 0;
}

int32_t ChampionshipStandingsSnapshot::GetPendingRaceCount(const ZUN::CObjectId& container) const
{
    // Answers the completed count, and therefore 0 for other containers.
    return GetCompletedRaceCount(container);
}

bool ChampionshipStandingsSnapshot::IsFinished(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) && m_bFinished;
}

bool ChampionshipStandingsSnapshot::GetStandings(const ZUN::CObjectId& container, GameData::EventResult& out) const
{
    return IsChampionship(container) && m_pStandings && out.CopyFrom(*m_pStandings);
}

bool ChampionshipStandingsSnapshot::GetRaceResults(const ZUN::CObjectId& container, GameData::EventResult& out,
                                                   int32_t race, bool) const
{
    // The entry is tested last, once the index is known to lie inside the vector. A rally whose
    // results were missing at Take, or left out by Pack, ends here too.
    if (!IsChampionship(container) || race < 0 || size_t(race) >= m_aRally.size() || !m_aRally[size_t(race)])
        return false;
    return out.CopyFrom(*m_aRally[size_t(race)]);
}

bool ChampionshipStandingsSnapshot::ComputeStandingsAfter(const ZUN::CObjectId& container, GameData::EventResult& out,
                                                          int32_t race, const GameData::HistoryItems* races) const
{
    if (races || !IsChampionship(container) || race < 0 || size_t(race) >= m_aAfter.size() ||
        !m_aAfter[size_t(race)])
        return false;
    // The caller gets a copy and the kept table stays unchanged; a copy that fails is reported as
    // false.
    return out.CopyFrom(*m_aAfter[size_t(race)]);
}

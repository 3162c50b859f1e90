/*
 * Backs a time table with one reader object that serves each fetch in turn. FetchFrom writes the
 * range into the reader's query, marks a fetch as running and hands the reader to the queue hook;
 * OnReadEnded closes it when the matching request id comes back. Cell getters find their row
 * through GetRow by absolute index from 0, while the rank shown comes from the row itself. Methods
 * test the reader before using it, since it may not have been allocated.
 */
#include "game/online/models/OL_LeaderboardTimesModel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/text/TextEntry.h"

OL_LeaderboardTimesModel::OL_LeaderboardTimesModel(bool ghosts)
    : m_reader(SharedHandle<ONLINE::TimeAttackReadStatsHelper>::Make()), m_bGhosts(ghosts)
{
    if (m_reader.Get()) m_reader->SetClip(ghosts);
}

OL_LeaderboardTimesModel::~OL_LeaderboardTimesModel() = default;

void OL_LeaderboardTimesModel::SetQueryKind(int32_t kind)
{
    if (m_reader.Get()) m_reader->GetQuery().SetKind(kind);
}

int32_t OL_LeaderboardTimesModel::GetQueryKind() const
{
    return m_reader.Get() ? m_reader->GetQuery().m_iKind : ONLINE::StatsReadQuery::kPage;
}

bool OL_LeaderboardTimesModel::FetchFrom(int32_t row)
{
    if (!m_reader.Get() || !m_queue) return false;
    // The offset moves the start back: row 100 with offset index 2 starts at 80 and asks for rows
    // 80 to 159. Row 10 with index 1 would give -50 and is held to 0.
    const int32_t from = std::max(0, (row < 0 ? 0 : row) - kWindowOffsets[m_iWindowOffset]);
    ONLINE::StatsReadQuery& query = m_reader->GetQuery();
    query.SetFirstRow(from);
    query.SetRowCount(kQuerySize);
    // Set before the reader is queued, because OnReadEnded ignores an id that arrives while this
    // is false.
    m_bFetching = true;
    Notify(kEventRequestStarted, 0);
    SharedHandle<ONLINE::StatsReadingHelper> queued(m_reader);
    m_queue(queued);
    return true;
}

bool OL_LeaderboardTimesModel::OnReadEnded(int32_t requestId)
{
    // The flag is cleared on the first match, so a repeated report of the same id returns false
    // and notifies nobody.
    if (!m_reader.Get() || !m_bFetching || requestId != m_reader->GetRequestId()) return false;
    m_bFetching = false;
    // The offset lasts for one completed read; unless it is set again, the next fetch starts at
    // the asked row itself.
    m_iWindowOffset = 0;
    NotifyListChanged();
    Notify(kEventRowsArrived, 0);
    return true;
}

void OL_LeaderboardTimesModel::Clear()
{
    if (m_reader.Get()) m_reader->GetContainer().Clear();
    NotifyListChanged();
}

const ONLINE::OnlineTimeStatsRow* OL_LeaderboardTimesModel::GetRow(int32_t index) const
{
    // A negative index is refused before the cast, which would turn -1 into 4294967295.
    if (!m_reader.Get() || index < 0) return nullptr;
    return m_reader->GetRows().GetRowAtRank(uint32_t(index));
}

int32_t OL_LeaderboardTimesModel::GetRowCount() const
{
    if (!m_reader.Get()) return 0;
    // Rows the read did not keep (a player without a time) are not counted as loaded.
    return std::max(0, m_reader->GetRows().GetRowCount());
}

int32_t OL_LeaderboardTimesModel::FindPlayer(uint64_t id) const
{
    if (!m_reader.Get()) return -1;
    const int32_t index = m_reader->GetRows().IndexOfPlayerId(id);
    // The position within the loaded rows becomes an absolute index that GetRow accepts: position
    // 5 with a first offset of 80 gives 85.
    return index < 0 ? -1 : index + m_reader->GetRows().GetFirstRankOffset();
}

int32_t OL_LeaderboardTimesModel::GetRankAt(int32_t index) const
{
    const ONLINE::OnlineTimeStatsRow* row = GetRow(index);
    return row && row->m_iPosition > 0 ? row->m_iPosition : 0;
}

uint64_t OL_LeaderboardTimesModel::GetPlayerAt(int32_t index) const
{
    const ONLINE::OnlineTimeStatsRow* row = GetRow(index);
    return row ? row->m_uiProfileId : 0;
}

std::u16string OL_LeaderboardTimesModel::GetNameAt(int32_t index) const
{
    const ONLINE::OnlineTimeStatsRow* row = GetRow(index);
    return row ? std::u16string(row->GetName()) : std::u16string();
}

bool OL_LeaderboardTimesModel::SetPlayerName(uint64_t id, std::u16string_view name)
{
    if (!m_reader.Get()) return false;
    bool taken = false;
    // The loop goes on after a match, so an id held by several loaded rows is renamed in each. No
    // list change is announced here.
    for (ONLINE::OnlineTimeStatsRow& row : m_reader->GetRowsForUpdate())
        if (row.m_uiProfileId == id) {
            row.SetName(name);
            taken = true;
        }
    return taken;
}

int32_t OL_LeaderboardTimesModel::GetRowState(int32_t row)
{
    const ONLINE::OnlineTimeStatsRow* found = GetRow(row);
    return found && m_uiLocalPlayer != 0 && found->m_uiProfileId == m_uiLocalPlayer ? kRowAlternative : kRowNormal;
}

bool OL_LeaderboardTimesModel::GetTextAt(int32_t item, uint32_t column, TextLib::TextEntry* out)
{
    const ONLINE::OnlineTimeStatsRow* row = GetRow(item);
    // On failure the entry is still overwritten, so a reused cell does not keep another row's
    // text.
    if (!row || !out || column > kColumnTime) {
        if (out) out->SetFromName("EMPTY_STRING", 5);
        return false;
    }
    switch (column) {
    case kColumnRank: {
        char text[16];
        std::snprintf(text, sizeof text, "%d", row->m_iPosition);
        const std::u16string wide(text, text + std::char_traits<char>::length(text));
        out->SetText(std::u16string_view(wide));
        break;
    }
    case kColumnName: out->SetText(row->GetName()); break;
    default:
        // A row without a time leaves its cell empty.
        if (row->GetTime() > 0.0f) {
            const std::u16string time = OL_LeaderboardGhostController::FormatTime(row->GetTime());
            out->SetText(std::u16string_view(time));
        } else {
            out->SetText(std::u16string_view());
        }
        break;
    }
    return true;
}

bool OL_LeaderboardTimesModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    const ONLINE::OnlineTimeStatsRow* found = GetRow(row);
    if (!found || !out) return false;
    if (column == kColumnGhost) {
        // The range is inclusive: position 100 gets the icon, position 101 does not.
        if (!m_bGhosts || found->m_iPosition < 1 || found->m_iPosition > kGhostRanks) return false;
        *out = ZUN::CObjectId(kGhostImage);
        return true;
    }
    // The picture is reached from vehicle to manufacturer to texture name; a gap at any step
    // returns false and leaves the output untouched.
    if (column != kColumnCarBrand || !found->HasVehicle()) return false;
    const DB::Vehicle* car = DB::GetVehicle(found->m_oTime.m_uiVehicle);
    const DB::Manufacturer* maker = car ? DB::FindManufacturer(car->m_oManufacturer) : nullptr;
    if (!maker || maker->m_szBrandTextureName.empty()) return false;
    *out = ZUN::CObjectId(maker->m_szBrandTextureName.c_str());
    return true;
}

/*
 * Serves the rows of a photo table straight from a record set, keeping no copy, so a changed
 * record set shows at the next call. GetTextAt picks the record by row and turns its folded ids
 * into texts through the database, with DriverText handling the driver. Records come from the set
 * given at construction or, without one, from the online configuration.
 */
#include "game/online/models/ImageListModel.h"

#include "libs/db/OnlineConfig.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/network/service/SakeRecordSet.h"
#include "libs/text/TextEntry.h"

const NET::SakeRecordSet& ImageListModel::GetRecords() const
{
    return m_pRecords ? *m_pRecords : DB::GetOnlineConfig().m_PhotoRecord;
}

// With no records both ends are -1, so GetCount gives 0.
int32_t ImageListModel::GetFirst() const { return GetRecords().GetRecordCount() > 0 ? 0 : -1; }

int32_t ImageListModel::GetLast() const { return int32_t(GetRecords().GetRecordCount()) - 1; }

uint32_t ImageListModel::CustomDriverFold() { return ZUN::CObjectId("Custom Driver").Hash32(); }

bool ImageListModel::DriverText(uint32_t fold, TextLib::TextEntry& out)
{
    // Tested before the database lookup, because the custom driver has a fixed text of its own.
    if (fold == CustomDriverFold()) {
        out = TextLib::TextEntry("CUSTOM_DRIVER", 0);
        return true;
    }
    const DB::IPilot* pilot = DB::FindPilotByHash32(fold);
    if (!pilot) return false;
    out = pilot->GetCompleteName();
    return true;
}

bool ImageListModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    const NET::SakeRecordSet& records = GetRecords();
    if (!out || row < 0 || size_t(row) >= records.GetRecordCount()) return false;
    if (column == 0) {
        out->SetNumber(row + 1);
        return true;
    }
    if (column == 2) {
        // Where the photo was taken: its rally, or (as the page's own track line says it) the
        // note of a rally this game has not.
        const ZUN::GVariant* location = records.GetFieldValue(size_t(row), "STAT_LOCATION");
        // The field is read as a signed integer and the cast restores the unsigned hash: -1
        // becomes 0xFFFFFFFF. A missing or non-numeric field ends in the same fallback text as an
        // unknown rally.
        const DB::Rally* rally =
            location && location->IsNumeric() ? DB::FindRallyByHash32(uint32_t(location->GetInt()), false) : nullptr;
        if (rally) *out = rally->m_Name;
        else *out = TextLib::TextEntry("NODLC_RALLY", 0);
        return true;
    }
    if (column != 1) return false;
    const ZUN::GVariant* pilot = records.GetFieldValue(size_t(row), "STAT_PILOT");
    // Unlike the location, a driver that can't be read has no fallback text: the cell reports
    // false and `out` is left untouched.
    if (!pilot || !pilot->IsNumeric()) return false;
    return DriverText(uint32_t(pilot->GetInt()), *out);
}

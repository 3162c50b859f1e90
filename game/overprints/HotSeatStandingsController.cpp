/*
 * Colours a standings row from the database's player configuration; a participant without one is
 * marked as having no colour, and the row's old colour value stays unread-in here.
 */
#include "game/overprints/HotSeatStandingsController.h"

#include "game/overprints/ParticipantOrder.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"

void HotSeatStandingsController::ColourRow(const CVehicleCfg& entry, Row& row) const
{
    const DB::PlayerConfig* config = DB::FindPlayerConfig(entry.Vehicle);
    row.hasColour = config != nullptr;
    if (config) row.colour = ParticipantOrder::PackColour(config->m_fRColor, config->m_fGColor, config->m_fBColor, config->m_fAColor);
}

/*
 * Shows race standings sector by sector. Each sector change stores the new index, rebuilds the
 * standings from the collected rows and sends the refresh event, in that order, so the page reads
 * data that matches the index. HandleEvent keeps the index between 0 and kFinishSector.
 */
#include "game/online/controllers/OL_SectorsResultsController.h"

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OLStandingsFiller.h"
#include "libs/db/StageRecords.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(OL_SectorsResultsController, "OL_SectorsResultsController")
{
    using C = OL_SectorsResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    // These two values live inside m_proceed but are registered as if they were the controller's
    // own fields.
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

OL_SectorsResultsController::OL_SectorsResultsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_SectorsResultsController(page, registry, labelTarget, owner, ProcessLinks())
{
}

OL_SectorsResultsController::OL_SectorsResultsController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                         Links links)
    : OL_RaceResultsControllerBase(page, registry, labelTarget, owner, std::move(links))
{
    // Run from the constructor's body, when the base and this class's members exist, and before
    // the controller is published.
    OpenPage();
    m_published.Publish(registry, this);
}

OL_SectorsResultsController::~OL_SectorsResultsController() = default;

void OL_SectorsResultsController::FillStandings()
{
    const size_t count = CollectRows();
    // The rows are converted into m_aCompetitors because FillSectors works on that array; only the
    // first count entries are current.
    for (size_t i = 0; i < count; ++i) m_aCompetitors[i] = DataViewFiller::OLCompetitorOf(*m_apRows[i]);
    const DataViewFiller::OLMatch& match = m_links.match;
    OLStandingsFiller::FillSectors(m_Standings, m_aCompetitors, count, m_iCurrentSector, match);
    // The power stage question is asked only in rally mode, and the pointer tests must come before
    // the dereferences in the next line.
    if (match.mode == ResultsProceedHelper::kModeRally && match.series && match.category)
        m_bIsPowerStage = match.series->IsPowerStageRace(match.category->GetId());
}

// Does no range check of its own; its callers pass an index that is already limited.
void OL_SectorsResultsController::ChangeSector(int32_t sector)
{
    m_iCurrentSector = sector;
    FillStandings();
    SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
}

void OL_SectorsResultsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // The base handles the event first, and gets it even when the name is null.
    OL_RaceResultsControllerBase::HandleEvent(name, value);
    if (!name) return;
    if (ZUN::EqualsNoCaseAscii(name, "NEXT_SECTOR")) {
        // At the last sector the event does nothing, not even a refresh; PREV_SECTOR behaves the
        // same at 0.
        if (m_iCurrentSector < kFinishSector) ChangeSector(m_iCurrentSector + 1);
    } else if (ZUN::EqualsNoCaseAscii(name, "PREV_SECTOR")) {
        if (m_iCurrentSector > 0) ChangeSector(m_iCurrentSector - 1);
    } else if (ZUN::EqualsNoCaseAscii(name, "SET_SECTOR")) {
        // The unsigned cast lets one comparison catch both ends: a value that is not numeric gives
        // -1, which becomes 4294967295 and so selects kFinishSector, as does a number above it.
        const uint32_t sector = uint32_t(value.IsNumeric() ? value.GetInt() : -1);
        ChangeSector(sector > uint32_t(kFinishSector) ? kFinishSector : int32_t(sector));
    }
}

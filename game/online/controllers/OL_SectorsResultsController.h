// The sector times page after an online stage: the stage cut into its five sectors, each
// ranked by its own duration, a small table per sector (its leader and the local player)
// and the full list of the sector in focus; the player moves the focus from sector to
// sector. It refreshes with every split time and result while the stage is raced, and
// goes on exactly as the stage results page.
#pragma once
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/OL_RaceResultsControllerBase.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_SectorsResultsControllerTypeDescriptor{
    "OL_SectorsResultsController", &kOL_RaceResultsControllerBaseTypeDescriptor};

class OL_SectorsResultsController : public OL_RaceResultsControllerBase {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SectorsResultsControllerTypeDescriptor;
    // Sectors 0 to 4; the page opens on the last (the finish).
    static constexpr int32_t kSectorCount = 5;
    static constexpr int32_t kFinishSector = kSectorCount - 1;

    // The page factory's form: the process's online manager, session and current online race.
    OL_SectorsResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner);
    OL_SectorsResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner, Links links);
    ~OL_SectorsResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLSectorsStandings& GetStandings() { return m_Standings; }
    int32_t GetCurrentSector() const { return m_iCurrentSector; }

    // The base's events, then "NEXT_SECTOR" and "PREV_SECTOR" (within 0 to 4) and
    // "SET_SECTOR" (a value outside 0 to 4 gives the finish), each refilling and
    // refreshing the page.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    ZUN_METADATA_DECLARE(OL_SectorsResultsController);

protected:
    void FillStandings() override;
    int32_t GetCurrentEvent() const override { return m_Standings.CurrentEvent; }
    bool HearsSplits() const override { return true; }

private:
    void ChangeSector(int32_t sector);

    DataView::OLSectorsStandings m_Standings;
    int32_t m_iCurrentSector = kFinishSector;
    DataViewFiller::OLCompetitor m_aCompetitors[kMaxRows];
    OnlinePages::PublishedController m_published;
};

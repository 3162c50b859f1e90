// The details page of a found match: its description, and whether the race information is
// shown.
#pragma once
#include "game/online/controllers/OL_BaseController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class SearchManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOL_SearchResultInfoControllerTypeDescriptor{"OL_SearchResultInfoController",
                                                                                  &kOL_BaseControllerTypeDescriptor};

class OL_SearchResultInfoController : public OL_BaseController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchResultInfoControllerTypeDescriptor;

    OL_SearchResultInfoController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_SearchResultInfoController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLMatchInfo& GetInfo() { return m_Info; }
    const DataView::OLMatchInfo& GetInfo() const { return m_Info; }
    // The details of the search's result at that row (the row the results page chose when
    // none is given): its rally and stage, policy, damage, content and race information.
    // False, with the details marked invalid, for a row outside the results.
    bool FillFromSearch(ONLINE::SearchManagerBase& search, int32_t row);
    // The page opens on the chosen row of the process's search.
    void OnActivate() override;
    // "BACK" goes back to the results.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The details page open now (null when none) and the row it shows.
    static const OL_SearchResultInfoController* GetOpen() { return s_pOpen; }
    int32_t GetRow() const { return m_iRow; }
    bool IsShowingRaceInfo() const { return m_bShowRaceInfo; }

    ZUN_METADATA_DECLARE(OL_SearchResultInfoController);

private:
    DataView::OLMatchInfo m_Info;
    bool m_bShowRaceInfo = false;
    int32_t m_iRow = -1;
    static const OL_SearchResultInfoController* s_pOpen;
    OnlinePages::PublishedController m_published;
};

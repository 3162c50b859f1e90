// The page on which the player picks how long his rally is, beside the chosen rally's card:
// two to six stages. A pick stores the rally's first stages, as many as picked and never
// more than the rally holds, as the player's stage list, and fires "DURATION_SELECTED".
// Published as "Controller", "Controller.Rally" and "Controller.RallyDurationList".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class RallyDurationController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyDurationControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.RallyDurationList/RallyDuration";
    // The lengths offered, in stages.
    static constexpr int32_t kShortest = 2;
    static constexpr int32_t kLongest = 6;

    RallyDurationController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The five lengths, and the chosen rally's card (empty without a rally chosen).
    virtual void FillList();
    // The picked length's stages of the rally stored in the player's choices (nothing
    // for an unknown rally or a length past the list), then "DURATION_SELECTED".
    void Pick(int32_t index);

    const DataView::RallyDurationList& GetDurations() const { return m_durations; }
    const DataView::Rally& GetRally() const { return m_rally; }
    int32_t GetRallyDuration() const { return m_iRallyDuration; }

    ZUN_METADATA_DECLARE(RallyDurationController);

protected:
    int32_t m_iInitialFocus = -1;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    int32_t m_iRallyDuration = 0;
    DataView::Rally m_rally;
    DataView::RallyDurationList m_durations;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};

// The online stage results page: the base's standings table with the rally's and the
// stage's names as titles, the power stage's title, the confirm button once going on is
// allowed, the sector-times button (never after a super special stage) and the race's
// waiting count-down, stepped here every frame.
#pragma once
#include "game/online/views/OL_BaseResultsView.h"

inline constexpr ZUN::TypeDescriptor kOL_SpecialStageResultsViewTypeDescriptor{"OL_SpecialStageResultsView",
                                                                               &kOL_BaseResultsViewTypeDescriptor};

class OL_SpecialStageResultsView : public OL_BaseResultsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SpecialStageResultsViewTypeDescriptor;
    // The power stage's title: text 4 of the standings titles.
    static constexpr const char* kTitles = "OL_STANDINGS_TITLES";
    static constexpr uint16_t kPowerStageTitle = 4;

    using OL_BaseResultsView::OL_BaseResultsView;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, then the sector-times button hidden until the data says otherwise.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The base's frame, then the waiting count-down's.
    void Update(float dt) override;
};

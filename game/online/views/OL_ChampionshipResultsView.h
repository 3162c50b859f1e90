// The online championship results page after an event: the base's standings under the
// championship's title, the event's rally as subtitle.
#pragma once
#include "game/online/views/OL_BaseResultsView.h"

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipResultsViewTypeDescriptor{"OL_ChampionshipResultsView", &kOL_BaseResultsViewTypeDescriptor};

class OL_ChampionshipResultsView : public OL_BaseResultsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipResultsViewTypeDescriptor;

    using OL_BaseResultsView::OL_BaseResultsView;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, then the titles.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
};

// The online rally results pages (after a stage and at the end): the base's standings with
// the rally's and the stage's names as titles.
#pragma once
#include "game/online/views/OL_BaseResultsView.h"

inline constexpr ZUN::TypeDescriptor kOL_RallyResultsViewTypeDescriptor{"OL_RallyResultsView", &kOL_BaseResultsViewTypeDescriptor};

class OL_RallyResultsView : public OL_BaseResultsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyResultsViewTypeDescriptor;

    using OL_BaseResultsView::OL_BaseResultsView;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, then the titles.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
};

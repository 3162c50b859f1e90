// The starting grid of a super special stage: the grid page with the two head-to-head cars'
// brands and, when the event shows them, their points. The brands are taken once, at the
// first delivery: the first car's when named, the second's when it is another brand; their
// pictures are loaded with the page and kept until it goes.
#pragma once
#include "game/online/views/OL_StartingGridView.h"

inline constexpr ZUN::TypeDescriptor kOL_StartingGridSSSViewTypeDescriptor{"OL_StartingGridSSSView",
                                                                           &kOL_StartingGridViewTypeDescriptor};

class OL_StartingGridSSSView : public OL_StartingGridView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_StartingGridSSSViewTypeDescriptor;
    using OL_StartingGridView::OL_StartingGridView;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool AreLogosLoaded() const { return m_bLogosLoaded; }

protected:
    void DeliverExtra(const MetadataQuery& controller) override;

private:
    bool m_bLogosLoaded = false;
};

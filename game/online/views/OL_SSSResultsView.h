// The head-to-head stage's results page: the stage page's titles, confirm button and
// waiting count-down, the pair's car pictures and, once the series holds more than one
// race, their points; when the waiting is over the win clip plays once.
#pragma once
#include "game/online/views/OL_BaseResultsView.h"

inline constexpr ZUN::TypeDescriptor kOL_SSSResultsViewTypeDescriptor{"OL_SSSResultsView",
                                                                      &kOL_BaseResultsViewTypeDescriptor};

class OL_SSSResultsView : public OL_BaseResultsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SSSResultsViewTypeDescriptor;

    using OL_BaseResultsView::OL_BaseResultsView;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base's, then the pair's pictures, points clips and the win clip.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The waiting count-down steps; once the win is allowed the win clip plays once.
    void Update(float dt) override;
    bool IsWinAllowed() const { return m_bWinAllowed; }
    bool IsWinPlayed() const { return m_bWinPlayed; }

private:
    Widgets::Bitmap* m_apCarLogos[2] = {};
    Widgets::Widget* m_apPointsClips[2] = {};
    Widgets::Label* m_apPoints[2] = {};
    Widgets::Widget* m_pWinClip = nullptr;
    bool m_bWinAllowed = false;
    bool m_bWinPlayed = false;
};

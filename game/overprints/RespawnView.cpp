/*
 * Looks up the clip when the page shows, then reads the controller's flag at each delivery of data
 * and queues a play if it is true.
 */
#include "game/overprints/RespawnView.h"

#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/Widget.h"

RespawnView::RespawnView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
}

void RespawnView::OnShow()
{
    Widgets::View::OnShow();
    // Until this lookup m_pClip is null, and data arriving earlier plays nothing.
    m_pClip = FindWidget(kClip);
}

void RespawnView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    Widgets::View::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery flag;
    if (!page.Select(kPlayQuery, flag) || flag.GetCount() == 0) return;
    const bool* play = static_cast<const bool*>(flag.GetItem(0));
    // PlayLabel without a label queues a play from the clip's current frame.
    if (!play || !*play || !m_pClip || !m_pClip->GetObject()) return;
    m_pClip->PlayLabel(nullptr);
    ++m_iPlays;
}

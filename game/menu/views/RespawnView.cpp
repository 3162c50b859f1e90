/*
 * Plays the clip on from a data refresh when the controller's flag is not zero, counting only
 * plays that succeed.
 */
#include "game/menu/views/RespawnView.h"

#include "libs/widget/Widget.h"

void RespawnView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    if (m_read.GetContext() != context) m_read.SetContext(context);
    if (!context || m_read.ResolveRegistryPathInt(kPlayPath) == 0) return;
    Widgets::Widget* clip = FindWidget(kClip);
    if (clip && clip->PlayLabel(nullptr)) ++m_iPlays;
}

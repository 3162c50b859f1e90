/*
 * Finds the watermark label on show and, when the page binds its data, sets its visibility and
 * then its text.
 */
#include "game/menu/views/PhotoModeFramesView.h"

#include "game/menu/views/RegistryPathReader.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

void PhotoModeFramesView::OnShow()
{
    View::OnShow();
    m_pWatermark = dynamic_cast<Widgets::Label*>(FindWidget("TXT_watermark"));
}

void PhotoModeFramesView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    View::BindDataRequesters(context);
    // The label comes from OnShow, so a bind before it, or a movie without the label, ends after
    // the base's part.
    if (!m_pWatermark) return;
    FrontEnd::RegistryPathReader read(context);
    const bool shown = read.ResolveRegistryPathInt("Controller/WatermarkTextVisible") != 0;
    m_pWatermark->SetVisible(shown);
    if (!shown) return;
    if (const auto* text = static_cast<const TextLib::TextEntry*>(read.ResolveRegistryPathText("Controller/WatermarkText")))
        m_pWatermark->SetText(*text);
}

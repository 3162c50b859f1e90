/*
 * Finds the page's widgets when it is shown, then sets them from each delivery of the controller's
 * metadata: progress text, cancel button, and the movie's visibility. The widget pointers stay
 * null until OnShow, so an earlier delivery skips the text and button but still counts in the
 * statistics shared by all pages of this kind.
 */
#include "game/online/views/OL_GhostUploadView.h"

#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"

OL_GhostUploadView::Shown OL_GhostUploadView::s_shown;

OL_GhostUploadView::OL_GhostUploadView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : View(movie, name, parent)
{
    if (movie) movie->LoadTextureSet(kIconLibrary, false);
}

void OL_GhostUploadView::OnShow()
{
    View::OnShow();
    m_pBack = FindWidget("PCBTN_back");
    if (auto* back = dynamic_cast<Widgets::Button*>(m_pBack)) back->SetImageByName("icon_back");
    m_pInfo = FindWidget("TXT_info");
    for (const char* hidden : {"MOV_level_bar", "IMG_barra"})
        if (Widgets::Widget* w = FindWidget(hidden)) w->SetVisible(false);
}

void OL_GhostUploadView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    if (page.Select("Controller", controller) && controller.GetCount() > 0) {
        ++s_shown.deliveries;
        // The cast is unchecked, so "InfoText" must carry a TextEntry.
        const auto* info = static_cast<const TextLib::TextEntry*>(controller.GetItemValue("InfoText", 0));
        if (auto* label = dynamic_cast<Widgets::Label*>(m_pInfo); label && info) {
            label->SetText(*info);
            s_shown.infoRow = info->GetId().IsEmpty() ? -1 : int32_t(info->GetRow());
        }
        const bool cancel = controller.GetItemBool("ShowCancel", 0);
        if (m_pBack) {
            m_pBack->SetVisible(cancel);
            // The qualified name calls that base's SetEnabled directly, without virtual dispatch.
            m_pBack->CXR_ZCallbackInterface::SetEnabled(cancel);
        }
        s_shown.cancelShown += cancel ? 1 : 0;
        const bool hide = controller.GetItemBool("HideUploadPage", 0);
        s_shown.pageHidden += hide ? 1 : 0;
        // Set both ways on each delivery, so a later one without the hide flag brings the movie
        // back.
        if (CXR_ZFlashFile* movie = GetMovie()) movie->SetVisible(!hide);
    }
    View::ReceiveData(context);
}

/*
 * Fills a results page for two players from the data given to ReceiveData. OnShow looks up the
 * widgets and keeps their pointers, ReceiveData writes points, car pictures and titles through
 * them, and Update starts the win clip. In the paired arrays index 0 is P1 and index 1 is P2. A
 * widget may be missing from the movie, so its pointer is tested before use.
 */
#include "game/online/views/OL_SSSResultsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

void OL_SSSResultsView::OnShow()
{
    OL_BaseResultsView::OnShow();
    const char* logos[] = {"IMG_carlogo_P1", "IMG_carlogo_P2"};
    const char* points[] = {"MOV_pts_P1", "MOV_pts_P2"};
    for (int i = 0; i < 2; ++i) {
        m_apCarLogos[i] = dynamic_cast<Widgets::Bitmap*>(FindWidget(logos[i]));
        m_apPointsClips[i] = FindWidget(points[i]);
        // The number is searched inside its clip, so a missing clip leaves a null label as well; a
        // child that is not a Label also gives null.
        m_apPoints[i] = m_apPointsClips[i] ? dynamic_cast<Widgets::Label*>(m_apPointsClips[i]->FindChild("TXT_num"))
                                           : nullptr;
    }
    m_pWinClip = FindWidget("MOV_win");
}

void OL_SSSResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseResultsView::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    const bool scores = controller.GetItemBool("ShowScores2P", 0);
    const char* pointsPaths[] = {"P1Pts", "P2Pts"};
    const char* logoPaths[] = {"P1Logo", "P2Logo"};
    for (int i = 0; i < 2; ++i) {
        if (m_apPointsClips[i]) m_apPointsClips[i]->SetVisible(scores);
        if (m_apPoints[i]) {
            TextLib::TextEntry number;
            number.SetNumber(controller.GetItemInt(pointsPaths[i], 0));
            m_apPoints[i]->SetText(number);
        }
        if (m_apCarLogos[i]) {
            const char* logo = controller.GetItemString(logoPaths[i], 0);
            // A null or empty name hides the picture and leaves its texture as it was.
            const bool named = logo && *logo;
            if (named) m_apCarLogos[i]->SetTextureByName(logo);
            m_apCarLogos[i]->SetVisible(named);
        }
    }
    const MetadataQuery& standings = GetStandings();
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentRallyName", 0));
        rally && m_pTitle)
        m_pTitle->SetText(*rally);
    if (const auto* stage = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentStageName", 0));
        stage && m_pSubtitle)
        m_pSubtitle->SetText(*stage);
    ShowNavButton(kNavConfirm, controller.GetItemBool("CanProceed", 0));
    UpdateWaitingCountdown(context);
    m_bWinAllowed = !controller.GetItemBool("CountdownVisible", 0);
}

void OL_SSSResultsView::Update(float dt)
{
    OL_BaseResultsView::Update(dt);
    m_countdown.Update(dt);
    // m_bWinAllowed starts false, so nothing plays before the first delivery. m_bWinPlayed is
    // never cleared in this class, so later deliveries cannot start the clip again.
    if (!m_bWinAllowed || m_bWinPlayed || !m_pWinClip) return;
    m_pWinClip->PlayLabel("FRM_win");
    m_bWinPlayed = true;
}

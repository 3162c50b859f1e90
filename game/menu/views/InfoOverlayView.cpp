/*
 * Looks up the overlay's widgets when the page is shown and keeps them for the getters; without
 * the overlay clip they stay as they were.
 */
#include "game/menu/views/InfoOverlayView.h"

#include <string>

#include "libs/widget/Widget.h"

void InfoOverlayView::OnShow()
{
    Widgets::View::OnShow();
    Widgets::Widget* overlay = FindWidget("MOV_info_overlay");
    if (!overlay) return;
    m_pTeam = overlay->FindChild("TXT_team");
    m_pName = overlay->FindChild("TXT_name");
    m_pCredits = overlay->FindChild("TXT_credits");
    for (size_t i = 0; i < kIconCount; ++i) m_apIcons[i] = overlay->FindChild(("IMG_icon" + std::to_string(i + 1)).c_str());
}

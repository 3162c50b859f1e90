/*
 * Looks up the pan bar's pictures anew at each showing, before the base class's own show step
 * runs.
 */
#include "game/menu/views/RaceMenuPanBarView.h"

#include <string>

#include "libs/widget/Bitmap.h"
#include "libs/widget/Plugin.h"

RaceMenuPanBarView::RaceMenuPanBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void RaceMenuPanBarView::OnShow()
{
    Widgets::Plugin* bar = FindPlugin("PanBar");
    Widgets::Widget* summary = bar ? bar->FindChildByName("MOV_summary") : nullptr;
    for (int32_t i = 0; i < kSummaries; ++i) {
        const std::string name = "IMG_summary" + std::to_string(i + 1);
        // Index 0 holds "IMG_summary1"; a missing plug-in or clip makes all seven entries null.
        m_apSummaries[i] = summary ? dynamic_cast<Widgets::Bitmap*>(summary->FindChild(name.c_str())) : nullptr;
    }
    View::OnShow();
}

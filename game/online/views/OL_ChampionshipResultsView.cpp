/*
 * Runs the base's delivery first, then sets a fixed title entry and, if the standings' first item
 * holds a rally name, the subtitle; missing labels are skipped.
 */
#include "game/online/views/OL_ChampionshipResultsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

void OL_ChampionshipResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseResultsView::ReceiveData(context);
    if (m_pTitle) m_pTitle->SetText(TextLib::TextEntry("OL_STANDINGS_TITLES", 3));
    const MetadataQuery& standings = GetStandings();
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentRallyName", 0));
        rally && m_pSubtitle)
        m_pSubtitle->SetText(*rally);
}

/*
 * Lets the base take in the delivery, then copies the rally and stage names from the standings
 * into the title labels, leaving a label alone when its name or widget is absent.
 */
#include "game/online/views/OL_RallyResultsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

void OL_RallyResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseResultsView::ReceiveData(context);
    const MetadataQuery& standings = GetStandings();
    // GetItemValue's result is cast without a check, so the item must really hold a TextEntry.
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentRallyName", 0));
        rally && m_pTitle)
        m_pTitle->SetText(*rally);
    if (const auto* stage = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentStageName", 0));
        stage && m_pSubtitle)
        m_pSubtitle->SetText(*stage);
}

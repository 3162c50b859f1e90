/*
 * Reduces a list of load results to one of three panels: the entries are counted as failed or
 * loaded, and those two totals choose the panel, its info text and whether names are written. The
 * widgets are looked up when the page is shown and kept as pointers, so a list handed over before
 * that finds them null and changes only the recorded panel. Each use of a kept pointer is guarded,
 * so a movie lacking one part still shows the others.
 */
#include "game/menu/views/DialogDlcResult.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/menu/views/RegistryPathReader.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

Widgets::Label* DialogDlcResult::FindLabel(const char* path) const
{
    return dynamic_cast<Widgets::Label*>(FindWidgetByPath(path));
}

void DialogDlcResult::OnShow()
{
    m_pSuccess = FindWidget("MOV_dlc_success");
    m_pFail = FindWidget("MOV_dlc_fail");
    m_pBoth = FindWidget("MOV_dlc_dualrep");
    m_pSuccessInfo = FindLabel("MOV_dlc_success/TXT_info");
    m_pFailInfo = FindLabel("MOV_dlc_fail/TXT_info");
    m_pBothSuccessInfo = FindLabel("MOV_dlc_dualrep/TXT_info_succ");
    m_pBothFailInfo = FindLabel("MOV_dlc_dualrep/TXT_info_fail");
    char path[64];
    for (int32_t i = 0; i < kShownNames; ++i) {
        // The width 2 pads with zeros, so the nine paths run from "MOV_dlc_success/TXT_dlc_00" to
        // "MOV_dlc_success/TXT_dlc_08".
        std::snprintf(path, sizeof path, "MOV_dlc_success/TXT_dlc_%0*u", 2, unsigned(i));
        m_apSuccessNames[i] = FindLabel(path);
        std::snprintf(path, sizeof path, "MOV_dlc_dualrep/TXT_dlc_succ_%0*u", 2, unsigned(i));
        m_apBothNames[i] = FindLabel(path);
        if (m_apBothNames[i]) m_apBothNames[i]->SetVisible(false);
    }
    if (m_pSuccessInfo) m_pSuccessInfo->SetTextById("DLC_LOAD_SUCCESS_INFO", 0);
    // This is the wording for a single failure; ShowList swaps in the plural text once it has
    // counted more than one.
    if (m_pFailInfo) m_pFailInfo->SetTextById("DLC_CORRUPT_INFO", 0);
    if (m_pBothSuccessInfo) m_pBothSuccessInfo->SetTextById("DLC_LOAD_SUCCESS_INFO", 0);
    if (m_pBothFailInfo) m_pBothFailInfo->SetTextById("DLC_CORRUPT_INFO", 0);
    View::OnShow();
}

void DialogDlcResult::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    // The controller declares the member as the list record.
    if (const void* list = read.ResolveRegistryPathText("DataPackage/DlcList"))
        ShowList(*static_cast<const DataView::DLCLoadInfoList*>(list));
    View::ReceiveData(context);
}

void DialogDlcResult::ShowList(const DataView::DLCLoadInfoList& list)
{
    // The count comes with the data, so it is held to the array's bounds before it drives a loop;
    // a negative one reads as an empty list.
    const int32_t count = std::clamp<int32_t>(list.NumItems, 0, int32_t(DataView::DLCLoadInfoList::kCapacity));
    int32_t failed = 0, loaded = 0;
    for (int32_t i = 0; i < count; ++i) (list.List[i].Corrupt ? failed : loaded) += 1;
    const std::u16string number = [failed] {
        const std::string digits = std::to_string(failed);
        // Decimal digits are plain ASCII, so widening them one by one gives valid UTF-16.
        return std::u16string(digits.begin(), digits.end());
    }();
    // Corrupt entries use up no label, so the names stay packed from the top: with entries bad,
    // good, good, labels 0 and 1 take entries 1 and 2. A missing label still uses up its place.
    auto showNames = [&](Widgets::Label* const (&labels)[kShownNames], bool makeVisible) {
        int32_t shown = 0;
        for (int32_t i = 0; i < count && shown < kShownNames; ++i) {
            if (list.List[i].Corrupt) continue;
            Widgets::Label* label = labels[shown++];
            if (!label) continue;
            // The entry may fill its whole field: the name ends there.
            const char16_t* name = list.List[i].Name;
            TextLib::TextEntry text;
            text.SetText(std::u16string(name, std::find(name, name + 64, u'\0')).c_str());
            label->SetText(text);
            if (makeVisible) label->SetVisible(true);
        }
    };
    if (m_pSuccess) m_pSuccess->SetVisible(false);
    if (m_pFail) m_pFail->SetVisible(false);
    if (m_pBoth) m_pBoth->SetVisible(false);
    if (loaded == 0) {
        m_ePanel = Panel::kFail;
        if (m_pFail) m_pFail->SetVisible(true);
        if (m_pFailInfo) {
            // With three failures the plural text is chosen and "num" becomes "3".
            if (failed > 1) m_pFailInfo->SetTextById("DLC_CORRUPT_INFO_2", 0);
            m_pFailInfo->SetTextParameter(u"num", number.c_str());
        }
    } else if (failed == 0) {
        m_ePanel = Panel::kSuccess;
        if (m_pSuccess) m_pSuccess->SetVisible(true);
        // OnShow hides only the both-panel's name labels, so these need no showing.
        showNames(m_apSuccessNames, false);
    } else {
        m_ePanel = Panel::kBoth;
        if (m_pBoth) m_pBoth->SetVisible(true);
        if (m_pBothFailInfo) {
            if (failed > 1) m_pBothFailInfo->SetTextById("DLC_CORRUPT_INFO_2", 0);
            m_pBothFailInfo->SetTextParameter(u"num", number.c_str());
        }
        showNames(m_apBothNames, true);
    }
}

/*
 * Copies the controller's option values into the switches and sends the player's changes back to
 * it. OnShow finds the widgets and starts observing, ReceiveData writes the values, and OnNotify
 * turns a switch's change into an event. m_bApplying keeps the two directions apart, and
 * StopHearing ends the observing before the pointers are dropped. The mode switch is not observed,
 * so it serves for display alone.
 */
#include "game/online/views/OL_MatchOptionsView.h"

#include <cstdio>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Switch.h"

namespace {

// In the order of m_apOptions: OnNotify uses a switch's index to pick its event.
constexpr const char* kOptionEvents[OL_MatchOptionsView::kOptions] = {"CHANGE_CATEGORY", "CHANGE_NUM_STAGES",
                                                                        "CHANGE_NUM_RALLIES"};

Widgets::Switch* AsSwitch(Widgets::Plugin* plugin)
{
    // The descriptor is checked before the static cast. Null or another kind of plug-in gives
    // null, which the callers treat as a missing row.
    return plugin && plugin->GetTypeDescriptor()->IsA(Widgets::Switch::kType) ? static_cast<Widgets::Switch*>(plugin)
                                                                               : nullptr;
}

} // namespace

OL_MatchOptionsView::OL_MatchOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_MatchOptionsView::~OL_MatchOptionsView() { StopHearing(); }

void OL_MatchOptionsView::OnShow()
{
    OL_BaseView::OnShow();
    // Lets go of the switches bound by an earlier show, so the view is not left observing them
    // when the pointers are replaced.
    StopHearing();
    m_pMode = AsSwitch(FindPlugin("GameModeSwitch"));
    NameRow(m_pMode, 0);
    for (int32_t i = 0; i < kOptions; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "SubOption%d", int(i));
        m_apOptions[i] = AsSwitch(FindPlugin(name));
        if (m_apOptions[i]) m_apOptions[i]->AddObserver(this);
        NameRow(m_apOptions[i], uint16_t(i + 1));
    }
    for (int32_t i = 0; i < kBackgrounds; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_bkg_%drow", int(i + 1));
        m_apBackgrounds[i] = FindWidget(name);
    }
}

void OL_MatchOptionsView::NameRow(Widgets::Switch* row, uint16_t index)
{
    Widgets::Widget* root = row ? row->GetRootWidget() : nullptr;
    if (auto* label = root ? dynamic_cast<Widgets::Label*>(root->FindChild("TXT_label")) : nullptr)
        label->SetTextById(kRowNamesText, index);
}

void OL_MatchOptionsView::OnDetach()
{
    StopHearing();
    OL_BaseView::OnDetach();
}

void OL_MatchOptionsView::StopHearing()
{
    for (Widgets::Switch*& s : m_apOptions) {
        if (s) s->RemoveObserver(this);
        s = nullptr;
    }
    m_pMode = nullptr;
}

void OL_MatchOptionsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery options;
    // When the data holds no options the rows keep what they show, and the base still gets the
    // context.
    if (page.Select("Controller/Options", options) && options.GetCount() > 0) {
        m_bApplying = true;
        const int32_t values[] = {options.GetItemInt("CurrentCategory", 0), options.GetItemInt("NumOfStages", 0),
                                  options.GetItemInt("NumOfRallies", 0)};
        if (m_pMode) m_pMode->ChangeValue(options.GetItemInt("GameMode", 0), false);
        for (int32_t i = 0; i < kOptions; ++i) {
            Widgets::Switch* s = m_apOptions[i];
            if (!s) continue;
            // The counts a mode has not are not offered, nor shown (a row of no count would
            // read as the list's first); the category always is.
            const bool offered = i == 0 || values[i] != 0;
            s->SetReadOnly(!offered);
            s->SetVisible(offered);
            if (offered) s->ChangeValue(values[i], false);
        }
        // With 4 stages and 0 rallies this gives 2, so "MOV_bkg_2row" (i = 1) shows and the others
        // hide. The result is at most 3, so a fourth to sixth background is hidden whenever
        // options arrive.
        const int32_t rows = values[1] == 0 ? 1 : values[2] == 0 ? 2 : 3;
        for (int32_t i = 0; i < kBackgrounds; ++i)
            if (m_apBackgrounds[i]) m_apBackgrounds[i]->SetVisible(i + 1 == rows);
        m_bApplying = false;
    }
    OL_BaseView::ReceiveData(context);
}

void OL_MatchOptionsView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event == Widgets::Switch::kValueChangedEvent && !m_bApplying)
        for (int32_t i = 0; i < kOptions; ++i)
            if (source && source == m_apOptions[i]) {
                ++m_iChangesSent;
                SendEventToController(kOptionEvents[i], ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
                return;
            }
}

/*
 * Connects the page's movie, its data view and the count-up that paces the reveal. Amounts flow
 * from the data view into the count-up, frame labels and Update drive it, and it calls back
 * through the private Host methods to play rows, write numbers and run the sound. Counted
 * reputation goes out to the controller, whose bar updates come back as model changes that must
 * not reload the amounts.
 */
#include "game/careerpages/CareerRaceResultRewardsView.h"

#include <string>

#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace {

// PlayRow uses its group number as the index here, while the totals and numbers are applied to
// both groups so that they stay alike.
const char* const kGroups[2] = {"MOV_reward", "MOV_reward_reflex"};

} // namespace

CareerRaceResultRewardsView::CareerRaceResultRewardsView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                         Widgets::View* parent)
    : Widgets::View(movie, name, parent), m_count(*this)
{
    // Without sound, or without the library or its sound, the count runs silent.
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    m_pSoundLib = audio ? audio->CreateSoundLib(kSoundLibrary, false, false, nullptr) : nullptr;
    CXR_SoundTemplate* bar = m_pSoundLib ? m_pSoundLib->GetTemplateByName(kBarSound) : nullptr;
    m_pBarSound = bar ? bar->CreateSound() : nullptr;
    // A looping sound does not end by itself, so each start relies on a later StopBarSound or on
    // the destructor.
    if (m_pBarSound) m_pBarSound->SetLooping(true);
}

CareerRaceResultRewardsView::~CareerRaceResultRewardsView()
{
    // The sound goes first because it was created from a template of the library destroyed next.
    // The audio manager is asked for again and may be absent, in which case only the pointer is
    // dropped.
    if (m_pBarSound) {
        m_pBarSound->Stop();
        m_pBarSound->Release();
        m_pBarSound = nullptr;
    }
    if (m_pSoundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(m_pSoundLib);
    m_pSoundLib = nullptr;
}

void CareerRaceResultRewardsView::StartBarSound()
{
    // Without a sound nothing is counted either, so the start counter stays at 0 on a silent page.
    if (!m_pBarSound) return;
    m_pBarSound->Play();
    ++m_iBarSoundStarts;
}

void CareerRaceResultRewardsView::StopBarSound()
{
    if (m_pBarSound) m_pBarSound->Stop();
}

Widgets::View* CareerRaceResultRewardsView::Create(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                   Widgets::View* parent)
{
    return MemNew<CareerRaceResultRewardsView>(movie, name, parent);
}

void CareerRaceResultRewardsView::OnShow()
{
    Widgets::View::OnShow();
    // Reads regardless of the changed flag, so showing the page again hands the amounts over once
    // more. Before a model is attached the pointer is null and the read does nothing.
    ReadValues(m_pData, true);
}

int32_t CareerRaceResultRewardsView::OnFrameLabel(const char* label)
{
    // A null label becomes an empty string that matches neither name. The base class still gets
    // the original pointer for every label.
    const std::string name(label ? label : "");
    if (name == "FRM_table_end") m_count.OnTableEnd();
    else if (name == "FRM_end_row") m_count.OnEndOfRow();
    return Widgets::View::OnFrameLabel(label);
}

void CareerRaceResultRewardsView::Update(float dt)
{
    Widgets::View::Update(dt);
    m_count.Update(dt);
}

void CareerRaceResultRewardsView::OnModelAttached(Widgets::DataView::IModel* model)
{
    // Kept without taking ownership, both for the read in OnShow and to recognise this model in
    // OnModelChanged.
    m_pData = model;
    ReadValues(model, true);
}

bool CareerRaceResultRewardsView::OnModelChanged(Widgets::DataView::IModel* model)
{
    if (model && model == m_pData) ReadValues(model, false);
    return false;
}

// With always set the amounts are taken unconditionally, as on show and attach; otherwise only
// when Values is flagged. A model of another type, or null, fails the cast and leaves the count-up
// untouched.
void CareerRaceResultRewardsView::ReadValues(Widgets::DataView::IModel* model, bool always)
{
    auto* data = dynamic_cast<DataView::CareerRaceResultRewardsDataView*>(model);
    // The count's amounts are read when the page gets them, not at each bar step.
    if (!data || (!always && !data->Values.IsChanged())) return;
    const DataView::CareerRaceResultRewardsInternalDataView& v = data->Values.GetRecord();
    CareerRewardsCountUp::Amounts amounts;
    amounts.champCredits = v.iChampCredits.Get();
    amounts.champReputation = v.iChampReputation.Get();
    amounts.rallyCredits = v.iRallyCredits.Get();
    amounts.rallyReputation = v.iRallyReputation.Get();
    amounts.stageCredits = v.iStageCredits.Get();
    amounts.stageReputation = v.iStageReputation.Get();
    amounts.credits = v.iCredits.Get();
    amounts.reputation = v.iReputation.Get();
    // This is the player's money with the pending prizes already taken off by the controller, so
    // the count can build up from it.
    amounts.playerCredits = v.myCredits.Get();
    m_count.SetAmounts(amounts);
}

bool CareerRaceResultRewardsView::PlayRow(int32_t step, int32_t group)
{
    // The limits keep the group inside kGroups and the step to a single digit, which the path
    // below relies on: step 2 of group 1 becomes "MOV_reward_reflex/MOV_row02". False tells the
    // count-up that no row was played.
    if (step < 0 || step > 3 || group < 0 || group > 1) return false;
    const std::string path = std::string(kGroups[group]) + "/MOV_row0" + char('0' + step);
    Widgets::Widget* row = FindWidgetByPath(path);
    if (!row) return false;
    row->PlayLabel(nullptr);
    return true;
}

void CareerRaceResultRewardsView::PlayTotals()
{
    // Visits four clips, two in each group; one that the movie lacks is skipped without holding
    // back the others.
    for (const char* group : kGroups)
        for (const char* total : {"/MOV_tot_rep", "/MOV_tot_credits"})
            if (Widgets::Widget* w = FindWidgetByPath(std::string(group) + total)) w->PlayLabel(nullptr);
}

void CareerRaceResultRewardsView::SetNumber(const char* label, int32_t value) const
{
    for (const char* group : kGroups) {
        Widgets::Widget* w = FindWidgetByPath(std::string(group) + "/" + label);
        // The type is checked before the static cast, so a widget of another kind under that name
        // is skipped instead of being treated as a label.
        auto* text = w && w->GetTypeDescriptor()->IsA(Widgets::Label::kType) ? static_cast<Widgets::Label*>(w) : nullptr;
        if (!text) continue;
        TextLib::TextEntry number;
        number.SetNumber(value);
        text->SetText(number);
    }
}

void CareerRaceResultRewardsView::ShowStepSums(int32_t credits, int32_t reputation)
{
    SetNumber("TXT_total_credits", credits);
    SetNumber("TXT_total_rep", reputation);
}

void CareerRaceResultRewardsView::ShowPlayerCredits(int32_t credits) { SetNumber("TXT_total_cred_player", credits); }

void CareerRaceResultRewardsView::AddReputation(int32_t amount)
{
    // Arrives in the controller's HandleAction, which reads it as an integer and moves the level
    // bar.
    SendEventToController("ADD_REPUTATION", ZUN::GVariant::FromInt(amount));
}

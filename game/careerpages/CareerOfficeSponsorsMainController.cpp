/*
 * Adapts the shared negotiation page to sponsors. The overrides supply the candidates, logos,
 * balloon text and required PR, and FillDetail writes one sponsor into the data view and commits
 * it. When a negotiation has started, OnNegotiationStarted either fires "BACK" at once or, if the
 * tutorial brings up a hint, leaves the page open with m_bWaitingForTutorial set. HandleAction
 * then fires the postponed "BACK" on "TUTORIAL_PROCEED".
 */
#include "game/careerpages/CareerOfficeSponsorsMainController.h"

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/dataviews/CareerOfficeSponsorsDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"

DataView::CareerOfficeSponsorsDataView* CareerOfficeSponsorsMainController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerOfficeSponsorsDataView>();
}

ZUN::CObjectId CareerOfficeSponsorsMainController::GetKind() const { return ZUN::CObjectId("Sponsor"); }

int32_t CareerOfficeSponsorsMainController::GetNewKind() const { return ICareerUnlockableItemsModule::kSponsor; }

std::vector<ZUN::CObjectId> CareerOfficeSponsorsMainController::GetCandidates() const
{
    return CareerNegotiationList::SponsorCandidates();
}

const char* CareerOfficeSponsorsMainController::GetItemImage(const ZUN::CObjectId& item) const
{
    return CareerNegotiationList::SponsorLogo(item);
}

TextLib::TextEntry CareerOfficeSponsorsMainController::GetItemBalloon(const ZUN::CObjectId& item) const
{
    TextLib::TextEntry text("BALOON_CAREER_SPONSOR_NEGOTIATION", 0);
    if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item))
        text.SetParamEntry(u"SPONSOR_NAME", sponsor->m_Name);
    return text;
}

// An id without a sponsor record asks for 0 PR.
int32_t CareerOfficeSponsorsMainController::GetRequiredPR(const ZUN::CObjectId& item) const
{
    const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item);
    return sponsor ? sponsor->m_iMinimumPR : 0;
}

// Without a data view or a sponsor record nothing is written or committed, so the last detail
// stays.
void CareerOfficeSponsorsMainController::FillDetail(const CareerNegotiationList::Item& item)
{
    DataView::CareerOfficeSponsorsDataView* data = GetDataView();
    const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(item.id);
    if (!data || !sponsor) return;
    DataView::CareerOfficeSponsorInfo& info = data->Sponsor.GetRecord();
    const bool locked = item.group == CareerNegotiationList::kLocked;
    info.IsLocked.Set(locked);
    info.HasAtLeastBegun.Set(item.group == CareerNegotiationList::kRunning || item.group == CareerNegotiationList::kSigned);
    // The Duration field serves two texts: a locked sponsor with a minimum PR of 30 shows that 30
    // as the required skill, any other shows its negotiation time.
    if (locked) {
        TextLib::TextEntry required("CAREER_OFFICE_SPONSOR_REQUIRED_SKILL", 0);
        required.SetParamInt(u"PR_SKILL", sponsor->m_iMinimumPR);
        info.Duration.Set(required);
    } else {
        info.Duration.Set(GetDurationText(item.id));
    }
    // The sponsor's popularity with the team is its sponsor level.
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    TextLib::TextEntry popularity("CAREER_OFFICE_SPONSOR_POPULARITY", 0);
    // Without the programme module the popularity reads as level 0.
    popularity.SetParamInt(u"POP_LEVEL", program ? program->GetSponsorLevel(item.id) : 0);
    info.Description.Set(popularity);
    info.Name.Set(sponsor->m_Name);
    if (!sponsor->m_szImage.empty()) info.Image.Set(sponsor->m_szImage.c_str());
    info.HasRallyFansAwards.Set(sponsor->m_bHasRallyFansAwards);
    // The record was filled through a reference, so the change is flagged by hand before the
    // commit.
    data->Sponsor.SetChanged(true);
    data->FreeSlots.Set(GetFreeSlotsText());
    data->CommitChanges();
}

// The order matters: OnTag comes before IsCurrentStepShown, so the question is about the step that
// is current after the tag. Any false result leaves the waiting flag alone, and the caller goes
// back at once.
bool CareerOfficeSponsorsMainController::TriggerFirstNegotiationTutorial()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial || tutorial->IsTutorialOver()) return false;
    if (!tutorial->OnTag(ZUN::CObjectId("TUTORIAL_FIRST_NEGOTIATION"))) return false;
    if (tutorial->IsCurrentStepShown()) return false;
    CareerTutorialStepDialog::ShowOnce(*this);
    m_bWaitingForTutorial = true;
    return true;
}

void CareerOfficeSponsorsMainController::OnNegotiationStarted()
{
    if (!TriggerFirstNegotiationTutorial()) FrontEnd::FireLabel(*this, "BACK");
}

void CareerOfficeSponsorsMainController::HandleAction(const char* name, const ZUN::GVariant& value,
                                                      const ZUN::CObjectId& sender)
{
    if (FrontEnd::EventIs(name, "TUTORIAL_PROCEED")) {
        // A proceed event that comes while nothing is awaited is dropped here and does not reach
        // the base class. Clearing the flag before "BACK" makes a second event do nothing.
        if (!m_bWaitingForTutorial) return;
        m_bWaitingForTutorial = false;
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    CareerOfficeNegotiationController::HandleAction(name, value, sender);
}

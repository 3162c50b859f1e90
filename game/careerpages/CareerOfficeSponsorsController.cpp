/*
 * Gives the shared negotiation strip its sponsor answers: the kind's id, its number among the
 * unlockable items, and the candidates and logos, which both come straight from
 * CareerNegotiationList.
 */
#include "game/careerpages/CareerOfficeSponsorsController.h"

#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerNegotiationList.h"

ZUN::CObjectId CareerOfficeSponsorsController::GetKind() const { return ZUN::CObjectId("Sponsor"); }

int32_t CareerOfficeSponsorsController::GetNewKind() const { return ICareerUnlockableItemsModule::kSponsor; }

std::vector<ZUN::CObjectId> CareerOfficeSponsorsController::GetCandidates() const
{
    return CareerNegotiationList::SponsorCandidates();
}

const char* CareerOfficeSponsorsController::GetPicture(const ZUN::CObjectId& item) const
{
    return CareerNegotiationList::SponsorLogo(item);
}

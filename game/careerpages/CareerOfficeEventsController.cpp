/*
 * Answers the strip's questions about events by passing them on to CareerNegotiationList, which
 * also serves CareerOfficeEventsMainController, so strip and page draw their candidates and
 * pictures from one source.
 */
#include "game/careerpages/CareerOfficeEventsController.h"

#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerNegotiationList.h"

ZUN::CObjectId CareerOfficeEventsController::GetKind() const { return ZUN::CObjectId("Event"); }

int32_t CareerOfficeEventsController::GetNewKind() const { return ICareerUnlockableItemsModule::kEvent; }

std::vector<ZUN::CObjectId> CareerOfficeEventsController::GetCandidates() const
{
    return CareerNegotiationList::EventCandidates();
}

const char* CareerOfficeEventsController::GetPicture(const ZUN::CObjectId& item) const
{
    return CareerNegotiationList::EventPicture(item);
}

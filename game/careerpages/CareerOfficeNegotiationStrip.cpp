/*
 * Builds the list with the same CareerNegotiationList calls as the page, so the index the page
 * sends on a focus change finds the matching picture. Without either module the strip is shown
 * empty.
 */
#include "game/careerpages/CareerOfficeNegotiationStrip.h"

#include <string>

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerNegotiationList.h"
#include "game/menu/controllers/ControllerFrame.h"

void CareerOfficeNegotiationStrip::OnActivate()
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!office || !unlocks) return ShowPictures({}, 0);
    const std::vector<CareerNegotiationList::Item> items =
        CareerNegotiationList::Build(*office, *unlocks, GetKind(), GetNewKind(), GetCandidates());
    std::vector<std::string> pictures;
    for (const CareerNegotiationList::Item& item : items) {
        const char* picture = GetPicture(item.id);
        // An item without a picture still adds an empty entry; skipping it would shift the later
        // pictures against the list's indices.
        pictures.push_back(picture ? picture : "");
    }
    ShowPictures(std::move(pictures), CareerNegotiationList::InitialCursor(items));
}

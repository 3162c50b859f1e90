/*
 * Collects the events or sponsors that can come up for negotiation and sorts them for display. One
 * of the candidate functions supplies the ids, Build asks the office about each of them and puts
 * it in a group, and InitialCursor picks the starting row from Build's result. The functions keep
 * no state between calls, so a list has to be built again after the office changes.
 */
#include "game/careerpages/CareerNegotiationList.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"

// An event that two programmes name comes out twice, since nothing here removes duplicates. Ids
// without an event record are dropped.
std::vector<ZUN::CObjectId> CareerNegotiationList::EventCandidates()
{
    std::vector<ZUN::CObjectId> out;
    for (size_t p = 0; p < DB::GetCareerRaceProgramCount(); ++p) {
        const DB::CareerRaceProgram* program = DB::GetCareerRaceProgram(p);
        for (size_t i = 0; program && i < program->m_aCareerEvent.Count(); ++i)
            if (DB::FindCareerEvent(program->m_aCareerEvent[i])) out.push_back(program->m_aCareerEvent[i]);
    }
    return out;
}

std::vector<ZUN::CObjectId> CareerNegotiationList::SponsorCandidates()
{
    // The team's own first sponsor is never negotiated.
    static const ZUN::CObjectId kFirstSponsor("Sponsor_00");
    std::vector<ZUN::CObjectId> out;
    for (size_t i = 0; i < DB::GetCareerSponsorCount(); ++i)
        if (const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i))
            if (!sponsor->GetId().IsEqual(kFirstSponsor)) out.push_back(sponsor->GetId());
    return out;
}

const char* CareerNegotiationList::EventPicture(const ZUN::CObjectId& event)
{
    const DB::CareerEvent* record = DB::FindCareerEvent(event);
    return record ? record->m_szPicture.c_str() : nullptr;
}

const char* CareerNegotiationList::SponsorLogo(const ZUN::CObjectId& sponsor)
{
    const DB::CareerSponsor* record = DB::FindCareerSponsor(sponsor);
    return record ? record->m_szIcon.c_str() : nullptr;
}

std::vector<CareerNegotiationList::Item> CareerNegotiationList::Build(const ICareerOffice& office,
                                                                     const ICareerUnlockableItemsModule& unlocks,
                                                                     const ZUN::CObjectId& kind, int32_t newKind,
                                                                     const std::vector<ZUN::CObjectId>& candidates)
{
    const ZUN::CObjectId none;
    // One bucket for each Group value, indexed by the enum, which relies on kLocked being the last
    // value.
    std::vector<Item> grouped[kLocked + 1];
    for (const ZUN::CObjectId& id : candidates) {
        // An item the office has not unlocked is left out altogether; it does not appear in the
        // locked group.
        if (!office.IsItemUnlocked(kind, id, none)) continue;
        // The first test that holds decides, so an item in research counts as running whatever the
        // later tests would say. One that passes none of them stays kLocked: unlocked for the
        // list, but not open to negotiation now.
        Group group = kLocked;
        if (office.IsInResearch(kind, id, none)) group = kRunning;
        else if (office.IsItemObtained(kind, id, none)) group = kSigned;
        else if (office.CanStartResearch(kind, id, none)) group = unlocks.IsNew(newKind, id) ? kNewNegotiable : kNegotiable;
        grouped[group].push_back({id, group});
    }
    std::vector<Item> out;
    for (const std::vector<Item>& group : grouped) out.insert(out.end(), group.begin(), group.end());
    return out;
}

int32_t CareerNegotiationList::InitialCursor(const std::vector<Item>& items)
{
    if (items.empty()) return 0;
    // Relies on Build's group order. Signed, running, new gives 2. Signed, locked gives 1, because
    // kLocked also ends the search. Signed, negotiable runs to 2 and is clamped to 1.
    size_t cursor = 0;
    while (cursor < items.size() && items[cursor].group < kNewNegotiable) ++cursor;
    return int32_t(cursor < items.size() ? cursor : items.size() - 1);
}

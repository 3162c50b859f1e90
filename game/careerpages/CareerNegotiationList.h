// The office's negotiation lists: the events or sponsors the racing team may negotiate
// with, grouped as the pages show them (signed, under way, negotiable, newly negotiable,
// locked), and where the cursor starts.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class ICareerOffice;
class ICareerUnlockableItemsModule;

class CareerNegotiationList {
public:
    // In the order the list shows them.
    enum Group : uint8_t { kSigned, kRunning, kNegotiable, kNewNegotiable, kLocked };
    struct Item {
        ZUN::CObjectId id;
        Group group = kLocked;
    };

    // Every event of every race programme (programme by programme) that has a record.
    static std::vector<ZUN::CObjectId> EventCandidates();
    // Every sponsor but the team's own first one ("Sponsor_00").
    static std::vector<ZUN::CObjectId> SponsorCandidates();
    // The picture of an event and the logo of a sponsor on the lists; null without a record.
    static const char* EventPicture(const ZUN::CObjectId& event);
    static const char* SponsorLogo(const ZUN::CObjectId& sponsor);
    // The candidates the office offers, each in its group, the groups in order and each in
    // the candidates' order. `newKind` is the unlockables' kind of the "new" marks.
    static std::vector<Item> Build(const ICareerOffice& office, const ICareerUnlockableItemsModule& unlocks,
                                   const ZUN::CObjectId& kind, int32_t newKind,
                                   const std::vector<ZUN::CObjectId>& candidates);
    // The first newly negotiable item (past the signed, running and negotiable ones),
    // clamped to the last; 0 for an empty list.
    static int32_t InitialCursor(const std::vector<Item>& items);
    static bool IsNegotiable(Group group) { return group == kNegotiable || group == kNewNegotiable; }
};

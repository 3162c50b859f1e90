// The race's ghost list: the entries that replay recorded drives, one per participant,
// telling its listeners when ghosts come, go or are handed over.
#pragma once
#include <cstddef>
#include <vector>

#include "game/phantom/PhantomEntry.h"
#include "libs/genericlib/Publisher.h"

class PhantomList {
public:
    PhantomList() = default;
    PhantomList(const PhantomList&) = delete;
    PhantomList& operator=(const PhantomList&) = delete;

    // Appends the entry (not owned) unless one has its participant; listeners hear of it.
    bool Add(PhantomEntry* entry);
    // Takes the participant's entry out; listeners hear of it. False when none has it.
    bool Remove(const ParticipantId& participant);
    // Tells the listeners that a ghost's graphics go to another participant.
    void Replace(const PhantomReplacement& replacement);
    PhantomEntry* Find(const ParticipantId& participant) const;
    size_t Count() const { return m_entries.size(); }
    PhantomEntry* At(size_t i) const { return m_entries[i]; }
    Publisher<PhantomsRegisterObserver>& GetPublisher() { return m_publisher; }

private:
    std::vector<PhantomEntry*> m_entries;
    PublisherHelper<PhantomsRegisterObserver> m_publisher;
};

// The race's ghost list.
#include "game/phantom/PhantomList.h"

#include <algorithm>

// At most one entry can match, since Add refuses a second one for the same participant.
PhantomEntry* PhantomList::Find(const ParticipantId& participant) const
{
    for (PhantomEntry* entry : m_entries)
        if (entry->GetParticipant().IsEqual(participant)) return entry;
    return nullptr;
}

bool PhantomList::Add(PhantomEntry* entry)
{
    // The null test has to come first, because Find is given the entry's own participant.
    if (!entry || Find(entry->GetParticipant())) return false;
    m_entries.push_back(entry);
    m_publisher.NotifyAll(&PhantomsRegisterObserver::OnPhantomAdded, *entry);
    return true;
}

bool PhantomList::Remove(const ParticipantId& participant)
{
    PhantomEntry* entry = Find(participant);
    if (!entry) return false;
    m_entries.erase(std::find(m_entries.begin(), m_entries.end(), entry));
    // `participant` may refer into the removed entry, so listeners get a copy that lasts even if
    // one of them frees the entry.
    const ParticipantId removed = participant;
    m_publisher.NotifyAll(&PhantomsRegisterObserver::OnPhantomRemoved, removed);
    return true;
}

void PhantomList::Replace(const PhantomReplacement& replacement)
{
    m_publisher.NotifyAll(&PhantomsRegisterObserver::OnPhantomReplaced, replacement);
}

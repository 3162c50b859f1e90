// The race's list of the ghosts on track, in the order they were added: the HUD's split-time
// bar and standings, the ghost graphics and the online code find the ghosts here.
#pragma once
#include <cstddef>

#include "game/phantom/PhantomsRegisterListener.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"

class PhantomObject;

class PhantomsRegister {
public:
    // Each ghost once, and each participant once (ghosts without a participant id are told
    // apart by themselves); false, telling nobody, when it is there already or the list
    // could not grow. The observers hear of each ghost added.
    bool Add(PhantomObject* ghost);
    // The observers hear of the ghost's participant when it was there.
    void Remove(PhantomObject* ghost);
    // Removes the ghost of that participant (later ones move up); false when none was there.
    bool Remove(const ParticipantId& participant);
    // The observers hear that the player's recording replaced a loaded ghost.
    void NotifyReplaced(const PhantomReplacement& replaced);
    Publisher<PhantomsRegisterListener>& GetObservers() { return m_observers; }
    // Forgets every ghost (they stay their owner's).
    void Clear() { m_ghosts.Clear(); }
    size_t GetCount() const { return m_ghosts.Count(); }
    PhantomObject* Get(size_t index) const { return index < m_ghosts.Count() ? m_ghosts[index] : nullptr; }
    // The n-th active ghost (0-based) in register order, or null.
    PhantomObject* GetActive(size_t n) const;
    size_t GetActiveCount() const;

    // The current race's register, published by the ghost manager from its race's set-up to
    // its end (the HUD's split-time bars find the ghosts here); null outside a race with a
    // ghost manager.
    static PhantomsRegister* GetCurrent();
    static void SetCurrent(PhantomsRegister* ghosts);

private:
    void RemoveAt(size_t index);

    ZUN::CGrowableArray<PhantomObject*> m_ghosts;
    PublisherHelper<PhantomsRegisterListener> m_observers;
};

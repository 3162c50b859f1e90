// An ordered list of owned race elements: builds them from their records and passes the
// element protocol on to all of them (leaving in reverse order).
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"
#include "libs/genericlib/GrowableArray.h"

class RaceElementManager {
public:
    RaceElementManager() = default;
    RaceElementManager(const RaceElementManager&) = delete;
    RaceElementManager& operator=(const RaceElementManager&) = delete;
    // Frees the list's storage only: Shutdown must have destroyed the elements before.
    virtual ~RaceElementManager() = default;

    // One element per record, in the records' order, each initialised with its record. A
    // record that is missing or whose element cannot be made is skipped.
    void Init(const ZUN::CGrowableArray<RaceElement::Config*>& configs, CAbsRace* race);
    void EnterAll(const RaceTransitionContext& context);
    void PrePhysicsUpdateAll(const RaceStepContext& context);
    void UpdateAll(float dt);
    void ExitAll(const RaceTransitionContext& context);
    // Shuts down and destroys every element, the last first.
    void Shutdown(CAbsRace* race);
    // The first element whose configuration has that class id, or null.
    RaceElement* FindElement(uint64_t classId) const;

    size_t GetCount() const { return m_elements.Count(); }
    RaceElement* GetElement(size_t index) const { return index < m_elements.Count() ? m_elements[index] : nullptr; }

private:
    ZUN::CGrowableArray<RaceElement*> m_elements;
};

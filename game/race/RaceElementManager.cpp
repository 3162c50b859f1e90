/*
 * Creates the elements of a record list, forwards each call to them in list order and tears them
 * down in reverse. Elements made later may thus rely on earlier ones until they have left.
 */
#include "game/race/RaceElementManager.h"

#include "libs/genericlib/Memory.h"

// Appends to the list without clearing it, so a second Init needs a Shutdown before it.
void RaceElementManager::Init(const ZUN::CGrowableArray<RaceElement::Config*>& configs, CAbsRace* race)
{
    m_elements.Reserve(configs.Count());
    for (size_t i = 0; i < configs.Count(); ++i) {
        const RaceElement::Config* config = configs[i];
        RaceElement* element = config ? config->CreateElement() : nullptr;
        if (!element) continue;
        element->Init(config, race);
        // An element the list could not take has no owner, so it is undone here at once.
        if (!m_elements.PushBack(element)) {
            element->Shutdown(race);
            MemDeleteObject(element);
        }
    }
}

void RaceElementManager::EnterAll(const RaceTransitionContext& context)
{
    for (size_t i = 0; i < m_elements.Count(); ++i) m_elements[i]->Enter(context);
}

void RaceElementManager::PrePhysicsUpdateAll(const RaceStepContext& context)
{
    for (size_t i = 0; i < m_elements.Count(); ++i) m_elements[i]->PrePhysicsUpdate(context);
}

void RaceElementManager::UpdateAll(float dt)
{
    for (size_t i = 0; i < m_elements.Count(); ++i) m_elements[i]->Update(dt);
}

void RaceElementManager::ExitAll(const RaceTransitionContext& context)
{
    for (size_t i = m_elements.Count(); i-- > 0;) m_elements[i]->Exit(context);
}

// Does not call Exit; a caller with entered elements runs ExitAll first, as RaceFsm::Shutdown
// does.
void RaceElementManager::Shutdown(CAbsRace* race)
{
    for (size_t i = m_elements.Count(); i-- > 0;) {
        m_elements[i]->Shutdown(race);
        MemDeleteObject(m_elements[i]);
    }
    m_elements.Clear();
}

RaceElement* RaceElementManager::FindElement(uint64_t classId) const
{
    for (size_t i = 0; i < m_elements.Count(); ++i)
        if (m_elements[i]->GetConfigClassId() == classId) return m_elements[i];
    return nullptr;
}

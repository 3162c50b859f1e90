/*
 * Registers the metadata of the play rule base class and its two record types, and supplies the
 * class ids, the wiring and the driver access that concrete rules build on. Init has to run before
 * a rule reaches for its vehicle or records, because those pointers are null until then.
 */
#include "libs/gamelib/PlayElement.h"

#include "libs/gamelib/AIComponent.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(PlayElement::Params, "PlayElementParams")
{
    c.NoInstancer().StructId(ZUN::Hash64("PlayElementParams"));
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &PlayElement::Params::GetClassId);
    c.Member("Id", &PlayElement::Params::Id);
}

ZUN_METADATA_DEFINE(PlayElement::Settings, "PlayElementSettings")
{
    c.NoInstancer().StructId(ZUN::Hash64("PlayElementSettings"));
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &PlayElement::Settings::GetClassId);
    c.Member("Id", &PlayElement::Settings::Id);
}

ZUN_METADATA_DEFINE(PlayElement, "PlayElement")
{
    c.NoInstancer().StructId(ZUN::Hash64("PlayElement"));
    c.Getter("ClassId", &PlayElement::GetClassId);
    c.Member("Enabled", &PlayElement::Enabled);
}

uint64_t PlayElement::Params::GetClassId() const
{
    // Hashed once, on the first call, from the same text that the metadata registers as the struct
    // id, so the two strings must change together.
    static const uint64_t s_id = ZUN::Hash64("PlayElementParams");
    return s_id;
}

uint64_t PlayElement::Settings::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PlayElementSettings");
    return s_id;
}

uint64_t PlayElement::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PlayElement");
    return s_id;
}

void PlayElement::Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
                       const Settings* settings, const Params* params)
{
    // Only the pointers are kept, so the components and both records must outlive the element.
    m_pPlay = play;
    m_pPhysics = physics;
    m_pAI = ai;
    m_pSettings = settings;
    m_pParams = params;
}

CXR_AIComponent* PlayElement::AI() const { return m_pAI ? m_pAI->AsAIComponent() : nullptr; }

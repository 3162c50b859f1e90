// Loading the race's tricks and handing them to the player's bike.
#include "game/race/TrickRaceElement.h"

#include <cstring>

#include "game/race/TrickContainer.h"
#include "game/race/TrickPlayElement.h"
#include "game/race/TrickVehicleElement.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/VData.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Hash.h"

// Owns the race's trick container and connects it to the player's bike. Init loads it from the
// configured file, binds it to the race and publishes it in the metadata registry; Enter gives the
// scorer its point configuration, and PrePhysicsUpdate hands the container to the trick element
// each step. Without a container both of these do nothing, so a race whose trick file fails to
// load runs on without tricks. Release undoes the publishing and the loading.
ZUN_METADATA_DEFINE(TrickRaceElement::Config, "TrickraceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("TrickRaceElementConfig"));
    c.Member("ConfigFileName", &TrickRaceElement::Config::ConfigFileName);
}

uint64_t TrickRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("TrickRaceElementConfig");
    return s_id;
}

RaceElement* TrickRaceElement::Config::CreateElement() const { return CreateRaceElement<TrickRaceElement>(); }

TrickRaceElement::~TrickRaceElement() { Release(); }

void TrickRaceElement::Init(const RaceElement::Config* config, CAbsRace* race)
{
    RaceElement::Init(config, race);
    // A repeated Init drops the earlier container first; otherwise it would leak and its
    // registration would be lost track of.
    Release();
    m_loadError.clear();
    const auto* own = dynamic_cast<const Config*>(config);
    if (!own || own->ConfigFileName.empty()) {
        m_loadError = "no trick file is named";
        return;
    }
    XmlMetadataSerializer loader;
    void* object = loader.LoadObject(own->ConfigFileName.c_str(), TrickContainer::GetMetaClass());
    // A cast from void* checks nothing: it relies on the metaclass passed to LoadObject to make
    // the object a TrickContainer.
    m_pContainer = static_cast<TrickContainer*>(object);
    if (!m_pContainer) {
        m_loadError = std::string(own->ConfigFileName.c_str()) + ": " +
                      (loader.GetError().empty() ? std::string("cannot be read") : loader.GetError());
        return;
    }
    // Bound before it is published, so a reader of the registry finds the tricks with their owner
    // already set.
    m_pContainer->Bind(race);
    // Published only with an object: readers of "race.Tricks" never meet an empty binding.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        m_bRegistered = registry->Register(kRegistryName, ZUN::MetadataObjectRef::Of(m_pContainer), 0) != nullptr;
}

void TrickRaceElement::Release()
{
    // The name goes before the object, so the registry never refers to a deleted container.
    // Clearing the flag and the pointer makes further calls harmless, as when Shutdown is followed
    // by the destructor.
    if (m_bRegistered)
        if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kRegistryName);
    m_bRegistered = false;
    if (m_pContainer) MemDeleteObject(m_pContainer);
    m_pContainer = nullptr;
}

void TrickRaceElement::Shutdown(CAbsRace* race)
{
    Release();
    RaceElement::Shutdown(race);
}

namespace {

CXR_BaseVehicle* PlayerVehicle(CAbsRace* race)
{
    // A null race gives a null vehicle, which is why the callers can use m_pRace unchecked once
    // they have one.
    const VData* v = race ? race->GetHumanVData(0) : nullptr;
    return v ? v->vehicle : nullptr;
}

} // namespace

void TrickRaceElement::Enter(const RaceTransitionContext&)
{
    if (!m_pContainer) return;
    CXR_BaseVehicle* vehicle = PlayerVehicle(m_pRace);
    CXR_PlayComponent* play = vehicle ? vehicle->GetPlayComponent() : nullptr;
    if (!play) return;
    auto* scorer = dynamic_cast<TrickPlayElement*>(play->FindPlayElement(ZUN::CObjectId::FromHash(ZUN::Hash64("TrickPlayElement"))));
    // The scorer borrows a pointer into the container, so the container has to outlive its use.
    if (scorer) scorer->SetPointConfig(&m_pContainer->Points);
}

void TrickRaceElement::PrePhysicsUpdate(const RaceStepContext&)
{
    if (!m_pContainer) return;
    CXR_BaseVehicle* vehicle = PlayerVehicle(m_pRace);
    CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!physics) return;
    auto* element = dynamic_cast<TrickVehicleElement*>(physics->FindElement(ZUN::CObjectId("TRICKS")));
    if (!element) return;
    element->Attach(m_pRace->GetInputManager(), m_pContainer);
    // The computer rides it unless its driver is the person at the controls.
    GameObjectComponent* component = vehicle->GetAIComponent();
    const CXR_AIComponent* ai = component ? component->AsAIComponent() : nullptr;
    // A missing or empty state name counts as a person riding; any other name except
    // "HumanControlled" means the computer.
    const char* state = ai ? ai->GetStateName() : nullptr;
    element->SetComputerRides(state && *state && std::strcmp(state, "HumanControlled") != 0);
    TrickVehicleElement::Properties properties;
    properties.JumpConditions = &m_pContainer->Jump;
    // The sines are worked out again from the container's degrees each step, so a changed angle
    // takes effect on the next one.
    element->ApplyProperties(properties);
}

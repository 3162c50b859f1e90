/*
 * Runs a race state as an element with its own list of further elements. Init fills that list from
 * the configuration, and Shutdown takes it down before the base element is shut down. GetStateType
 * reads the type through a cached cast, which Init, SetConfig and Shutdown drop.
 */
#include "game/race/RaceState.h"

#include "libs/genericlib/MetadataRegistration.h"

const ZUN::Metadata::XmlEnum* GetXmlEnum(EOldRaceState)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"ERaceState_NotValid", 0},         {"ERaceState_BeforeSemaphore", 1}, {"ERaceState_SemaphoreCounting", 2},
        {"ERaceState_RaceStarted", 3},      {"ERaceState_RaceFinished", 4},    {"ERaceState_WaitingRemotePlayers", 5},
    };
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(RaceState::Config, "RaceStateConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("RaceStateConfig"));
    c.Member("m_oldState", &RaceState::Config::m_oldState);
    c.Member("Element", &RaceState::Config::Element);
}

uint64_t RaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RaceStateConfig");
    return s_id;
}

RaceElement* RaceState::Config::CreateElement() const { return CreateRaceElement<RaceState>(); }

RaceState::~RaceState()
{
    // Inside a destructor this call resolves to RaceState::Shutdown, so an override in a derived
    // class does not run here.
    if (m_pRace) Shutdown(m_pRace);
}

void RaceState::Init(const RaceElement::Config* config, CAbsRace* race)
{
    ForgetCast();
    RaceElement::Init(config, race);
    // A configuration of another class fails the cast, and the element list is then not
    // initialised.
    if (auto* own = dynamic_cast<const Config*>(config)) m_elements.Init(own->Element, race);
}

void RaceState::SetConfig(const RaceElement::Config* config)
{
    ForgetCast();
    RaceElement::SetConfig(config);
}

void RaceState::Shutdown(CAbsRace* race)
{
    m_elements.Shutdown(race);
    RaceElement::Shutdown(race);
    ForgetCast();
}

EOldRaceState RaceState::GetStateType() const
{
    // A failed cast is cached too, as a null m_pOwnConfig, and gives ERaceState_NotValid until the
    // configuration changes.
    if (m_pConfig != m_pCastFrom) {
        m_pCastFrom = m_pConfig;
        m_pOwnConfig = dynamic_cast<const Config*>(m_pConfig);
    }
    return m_pOwnConfig ? m_pOwnConfig->m_oldState : ERaceState_NotValid;
}

/*
 * Gives race elements their link to a record and a race, and registers the abstract base record.
 * Init stores both pointers without owning them, and Shutdown drops them, after which the element
 * reports the null id and class id 0.
 */
#include "game/race/RaceElement.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(RaceElement::Config, "RaceElement::Config")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &RaceElement::Config::GetClassId);
    c.Member("Name", &RaceElement::Config::Name);
}

uint64_t RaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RaceElement::Config");
    return s_id;
}

void RaceElement::Init(const Config* config, CAbsRace* race)
{
    m_pConfig = config;
    m_pRace = race;
}

void RaceElement::Shutdown(CAbsRace*)
{
    m_pConfig = nullptr;
    m_pRace = nullptr;
}

ZUN::CObjectId RaceElement::GetId() const { return m_pConfig ? m_pConfig->Name : ZUN::CObjectId(); }

uint64_t RaceElement::GetConfigClassId() const { return m_pConfig ? m_pConfig->GetClassId() : 0; }

/*
 * Holds the settings common to all element kinds, with the checks and finishing steps that the
 * kinds' CreateElement can share. CheckCommon covers the recordable and the ring size, CheckPolicy
 * a recording policy, BindRecordable ties the recordable to the race, and Finish passes on the
 * overwritable flag. CheckCommon has to succeed before BindRecordable, which uses the recordable
 * without a null test.
 */
#include "game/race/replay/ReplayElementProperties.h"

#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordingPolicy.h"
#include "game/race/replay/ReplayElement.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::ReplayElementProperties, "Replay::ReplayElementProperties")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &Replay::ReplayElementProperties::GetClassId);
    c.Member("RecordableObject", &Replay::ReplayElementProperties::m_pRecordableObject);
    c.Member("MaxStateCount", &Replay::ReplayElementProperties::m_iMaxStateCount);
    c.Member("UseForHighlight", &Replay::ReplayElementProperties::m_bUseForHighlight);
    c.Member("Overwritable", &Replay::ReplayElementProperties::m_bOverwritable);
}

namespace Replay {

uint64_t ReplayElementProperties::GetClassId() const
{
    // Hashed on the first call and kept for later ones.
    static const uint64_t s_id = ZUN::Hash64("ReplayElementProperties");
    return s_id;
}

ReplayElementProperties::~ReplayElementProperties() { MemDeleteObject(m_pRecordableObject); }

// The base settings describe no concrete kind, so they yield no element and leave the error text
// untouched.
ReplayElement* ReplayElementProperties::CreateElement(CAbsRace*, bool, std::string*) const { return nullptr; }

bool ReplayElementProperties::CheckCommon(bool createRing, std::string& error) const
{
    if (!m_pRecordableObject) {
        error = "\"RecordableObject\" is missing";
        return false;
    }
    // The state count matters only when a ring is to be created; without one, 0 or a negative
    // value passes.
    if (createRing && m_iMaxStateCount < 1) {
        error = "\"MaxStateCount\" " + std::to_string(m_iMaxStateCount) + " is below 1";
        return false;
    }
    return true;
}

bool ReplayElementProperties::CheckPolicy(const RecordingPolicy* policy, const char* key, bool required,
                                          std::string& error)
{
    if (!policy) {
        // A missing optional policy counts as correct and leaves the error unchanged.
        if (required) error = std::string("\"") + key + "\" is missing";
        return !required;
    }
    std::string why;
    if (policy->Check(why)) return true;
    error = std::string("\"") + key + "\": " + why;
    return false;
}

void ReplayElementProperties::BindRecordable(CAbsRace* race) const { m_pRecordableObject->Bind(race); }

ReplayElement* ReplayElementProperties::Finish(ReplayElement* element) const
{
    element->SetOverwritable(m_bOverwritable);
    return element;
}

} // namespace Replay

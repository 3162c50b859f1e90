/*
 * Turns the settings into a run-length element: the checks come first, then the recordable and the
 * optional policy are bound to the race, and only then is the element made. The policy stays owned
 * by the settings while the element keeps a plain pointer to it, so the settings must outlive the
 * element.
 */
#include "game/race/replay/RunLengthReplayElementProperties.h"

#include "game/race/replay/RecordingPolicy.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::RunLengthReplayElementProperties, "Replay::RunLengthReplayElementProperties")
{
    c.Parent<Replay::ReplayElementProperties>().StructId(ZUN::Hash64("RunLengthReplayElementProperties"));
    c.Member("ForceRecording", &Replay::RunLengthReplayElementProperties::m_pForceRecording);
}

namespace Replay {

RunLengthReplayElementProperties::~RunLengthReplayElementProperties() { MemDeleteObject(m_pForceRecording); }

uint64_t RunLengthReplayElementProperties::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RunLengthReplayElementProperties");
    return s_id;
}

// The reason is gathered in a local string because the caller may pass no error pointer. A failed
// check returns null before anything is bound.
ReplayElement* RunLengthReplayElementProperties::CreateElement(CAbsRace* race, bool createRing,
                                                               std::string* error) const
{
    std::string why;
    if (CheckCommon(createRing, why) && CheckPolicy(m_pForceRecording, "ForceRecording", false, why)) {
        BindRecordable(race);
        if (m_pForceRecording) m_pForceRecording->Bind(race);
        return Finish(
            new RunLengthReplayElement(m_pRecordableObject, uint32_t(m_iMaxStateCount), m_pForceRecording, createRing));
    }
    if (error) *error = "RunLengthReplayElementProperties: " + why;
    return nullptr;
}

} // namespace Replay

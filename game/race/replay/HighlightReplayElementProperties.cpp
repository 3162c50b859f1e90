/*
 * Builds a highlight element from its settings. CreateElement first checks the settings, then
 * binds the recordable and the policies to the race, and only then constructs the element, handing
 * it the same policy pointers this object owns and deletes. The settings must therefore outlive
 * the elements made from them.
 */
#include "game/race/replay/HighlightReplayElementProperties.h"

#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/RecordingPolicy.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::HighlightReplayElementProperties, "Replay::HighlightReplayElementProperties")
{
    c.Parent<Replay::ReplayElementProperties>().StructId(ZUN::Hash64("HighlightReplayElementProperties"));
    c.Member("HystoryBufferSize", &Replay::HighlightReplayElementProperties::m_iHystoryBufferSize);
    c.Member("RecordingPolicy", &Replay::HighlightReplayElementProperties::m_pRecordingPolicy);
    c.Member("ExtractionPolicy", &Replay::HighlightReplayElementProperties::m_pExtractionPolicy);
}

namespace Replay {

HighlightReplayElementProperties::~HighlightReplayElementProperties()
{
    MemDeleteObject(m_pRecordingPolicy);
    MemDeleteObject(m_pExtractionPolicy);
}

uint64_t HighlightReplayElementProperties::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("HighlightReplayElementProperties");
    return s_id;
}

ReplayElement* HighlightReplayElementProperties::CreateElement(CAbsRace* race, bool createRing,
                                                               std::string* error) const
{
    std::string why;
    // The checks run in order and stop at the first failure, whose reason ends up in `why`. The
    // empty branch then falls through to the error report below. A missing recording policy is
    // refused, a missing extraction policy is not.
    if (!CheckCommon(createRing, why) || !CheckPolicy(m_pRecordingPolicy, "RecordingPolicy", true, why) ||
        !CheckPolicy(m_pExtractionPolicy, "ExtractionPolicy", false, why)) {
    } else if (createRing && m_iHystoryBufferSize < 1) {
        // The size matters only when a ring is created: the default of 0 passes with createRing
        // false and is refused with it true.
        why = "\"HystoryBufferSize\" " + std::to_string(m_iHystoryBufferSize) + " is below 1";
    } else {
        // Nothing is bound before every check has passed, so refused settings leave no policy
        // attached to the race.
        BindRecordable(race);
        m_pRecordingPolicy->Bind(race);
        if (m_pExtractionPolicy) m_pExtractionPolicy->Bind(race);
        return Finish(new HighlightReplayElement(m_pRecordableObject, uint32_t(m_iMaxStateCount),
                                                 uint32_t(m_iHystoryBufferSize), m_pRecordingPolicy,
                                                 m_pExtractionPolicy, createRing));
    }
    if (error) *error = "HighlightReplayElementProperties: " + why;
    return nullptr;
}

} // namespace Replay

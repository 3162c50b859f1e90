/*
 * Describes the element's two policies to the metadata system and builds the element from them.
 * The element borrows both policies, which are deleted with these settings, so the settings must
 * outlive each element they create.
 */
#include "game/race/replay/VariableFrameRateElementProperties.h"

#include "game/race/replay/RecordingPolicy.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::VariableFrameRateElementProperties, "Replay::VariableFrameRateElementProperties")
{
    c.Parent<Replay::ReplayElementProperties>().StructId(ZUN::Hash64("VariableFrameRateElementProperties"));
    c.Member("RecordingPolicy", &Replay::VariableFrameRateElementProperties::m_pRecordingPolicy);
    c.Member("ExtractionPolicy", &Replay::VariableFrameRateElementProperties::m_pExtractionPolicy);
}

namespace Replay {

VariableFrameRateElementProperties::~VariableFrameRateElementProperties()
{
    MemDeleteObject(m_pRecordingPolicy);
    MemDeleteObject(m_pExtractionPolicy);
}

uint64_t VariableFrameRateElementProperties::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("VariableFrameRateElementProperties");
    return s_id;
}

// The checks stop at the first failure, so the error names one cause. Nothing is bound or
// allocated until all of them pass, and a failure returns null.
ReplayElement* VariableFrameRateElementProperties::CreateElement(CAbsRace* race, bool createRing,
                                                                 std::string* error) const
{
    std::string why;
    if (CheckCommon(createRing, why) && CheckPolicy(m_pRecordingPolicy, "RecordingPolicy", true, why) &&
        CheckPolicy(m_pExtractionPolicy, "ExtractionPolicy", false, why)) {
        BindRecordable(race);
        m_pRecordingPolicy->Bind(race);
        // The recording policy has passed a check as required and is used directly; the extraction
        // policy may be absent, and the element then captures at the moment of the commit.
        if (m_pExtractionPolicy) m_pExtractionPolicy->Bind(race);
        return Finish(new VariableFrameRateElement(m_pRecordableObject, uint32_t(m_iMaxStateCount), m_pRecordingPolicy,
                                                   m_pExtractionPolicy, createRing));
    }
    if (error) *error = "VariableFrameRateElementProperties: " + why;
    return nullptr;
}

} // namespace Replay

/*
 * Checks the settings and builds a constant frame rate element from them. The common checks come
 * first, then the interval; a failure gives null and, if the caller wants it, the reason.
 */
#include "game/race/replay/ConstantFrameRateElementProperties.h"

#include "game/race/replay/ConstantFrameRateElement.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::ConstantFrameRateElementProperties, "Replay::ConstantFrameRateElementProperties")
{
    c.Parent<Replay::ReplayElementProperties>().StructId(ZUN::Hash64("ConstantFrameRateElementProperties"));
    c.Member("FrameInterval", &Replay::ConstantFrameRateElementProperties::m_iFrameInterval);
}

namespace Replay {

uint64_t ConstantFrameRateElementProperties::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ConstantFrameRateElementProperties");
    return s_id;
}

ReplayElement* ConstantFrameRateElementProperties::CreateElement(CAbsRace* race, bool createRing,
                                                                 std::string* error) const
{
    std::string why;
    // Left empty on purpose: the reason from CheckCommon is already in why and is reported below.
    if (!CheckCommon(createRing, why)) {
    } else if (m_iFrameInterval < 1) {
        why = "\"FrameInterval\" " + std::to_string(m_iFrameInterval) + " is below 1";
    } else {
        // Binding comes first, since the element is constructed with the recordable object. The
        // interval is known to be at least 1 here, so its cast to unsigned keeps its value.
        BindRecordable(race);
        return Finish(new ConstantFrameRateElement(m_pRecordableObject, uint32_t(m_iMaxStateCount),
                                                   uint32_t(m_iFrameInterval), createRing));
    }
    if (error) *error = "ConstantFrameRateElementProperties: " + why;
    return nullptr;
}

} // namespace Replay

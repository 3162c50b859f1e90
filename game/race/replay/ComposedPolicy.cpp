/*
 * Joins two recording policies into one: both follow each step, and the operator decides from the
 * pair. A step runs as Observe, ShouldRecord, EndStep, and Bind reaches both policies too. Check
 * tells whether the three parts are set and whether each policy accepts its own settings.
 */
#include "game/race/replay/ComposedPolicy.h"

#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::ComposedPolicy, "Replay::ComposedPolicy")
{
    c.Parent<Replay::RecordingPolicy>().StructId(ZUN::Hash64("ComposedPolicy"));
    c.Member("PolicyOperator", &Replay::ComposedPolicy::m_pOperator);
    c.Member("FirstPolicy", &Replay::ComposedPolicy::m_pFirst);
    c.Member("SecondPolicy", &Replay::ComposedPolicy::m_pSecond);
}

namespace Replay {

ComposedPolicy::~ComposedPolicy()
{
    // Each part is deleted here, so the first and second policy must be different objects, owned
    // by nobody else.
    MemDeleteObject(m_pOperator);
    MemDeleteObject(m_pFirst);
    MemDeleteObject(m_pSecond);
}

uint64_t ComposedPolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ComposedPolicy");
    return s_id;
}

void ComposedPolicy::Observe(const RecordingContext& context)
{
    // Both policies observe every step, whatever the operator needs, so that neither falls behind.
    if (m_pFirst) m_pFirst->Observe(context);
    if (m_pSecond) m_pSecond->Observe(context);
}

bool ComposedPolicy::ShouldRecord() const
{
    if (!m_pOperator || !m_pFirst || !m_pSecond) return false;
    return m_pOperator->Combine(*m_pFirst, *m_pSecond);
}

void ComposedPolicy::EndStep()
{
    if (m_pFirst) m_pFirst->EndStep();
    if (m_pSecond) m_pSecond->EndStep();
}

void ComposedPolicy::Bind(CAbsRace* race)
{
    if (m_pFirst) m_pFirst->Bind(race);
    if (m_pSecond) m_pSecond->Bind(race);
}

bool ComposedPolicy::Check(std::string& error) const
{
    const char* missing = !m_pOperator ? "PolicyOperator" : !m_pFirst ? "FirstPolicy" : !m_pSecond ? "SecondPolicy" : nullptr;
    if (missing) {
        error = std::string("ComposedPolicy: \"") + missing + "\" is missing";
        return false;
    }
    // The second policy is checked only when the first passes, so the error tells of one failure.
    return m_pFirst->Check(error) && m_pSecond->Check(error);
}

} // namespace Replay

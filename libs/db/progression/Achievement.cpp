/*
 * Reads an achievement's number from a child of its element and, on unlocking, passes that number
 * to the sink and commits it at once. The sink is the platform's wrapper, or the in-memory
 * recorder while no wrapper is set.
 */
#include "libs/db/progression/Achievement.h"

#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Unlockable, Achievement> s_registerAchievement(ZUN::Hash32("Achievement"));

// The element of the achievement number (its name is a data key; letters in any case).
const CXR_XmlElement* FindNumberElement(const CXR_XmlElement* element)
{
    for (const CXR_XmlElement* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        const char16_t* name = child->IsElement() ? child->GetName() : nullptr;
        if (name && ZUN::EqualsNoCaseAscii(std::u16string_view(name), std::u16string_view(u"X360_Achievement_ID")))
            return child;
    }
    return nullptr;
}
} // namespace

const ZUN::TypeDescriptor Achievement::s_typeDescriptor("Achievement", &Unlockable::s_typeDescriptor);

bool AchievementRecorder::Commit()
{
    // Pending numbers join the end of the committed ones and are then cleared, so a second Commit
    // does not add them again.
    for (int32_t number : m_pending) m_committed.PushBack(number);
    m_pending.Clear();
    return true;
}

AchievementRecorder& RecordedAchievements()
{
    static AchievementRecorder s_recorder;
    return s_recorder;
}

IAchievementWrapper* GetAchievementSink()
{
    // Asked anew on each call, so a wrapper set later takes over from the next unlock.
    IAchievementWrapper* wrapper = IAchievementWrapper::GetInstance();
    return wrapper ? wrapper : &RecordedAchievements();
}

void Achievement::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    Unlockable::LoadFromXml(element, context);
    // Reset before the early return, so loading again cannot keep an earlier number.
    m_iNumber = kNoNumber;
    const CXR_XmlElement* number = element ? FindNumberElement(element) : nullptr;
    if (!number) return;
    // The number is the first child's text; a text that is no number keeps none.
    const CXR_XmlElement* first = number->GetFirstChild();
    const char16_t* text = first ? first->GetText() : nullptr;
    const char16_t* at = text ? text : u"";
    while (*at == u' ' || *at == u'\t' || *at == u'\n' || *at == u'\r') ++at;
    // One sign may precede the digits: "-4" passes, "--4" and "+" are reported. Only the first
    // digit is tested here; GetInt converts the text.
    if (*at == u'-' || *at == u'+') ++at;
    if (*at >= u'0' && *at <= u'9') {
        m_iNumber = number->GetInt(kNoNumber);
        return;
    }
    context.Report("achievement \"" + ReadAttribute(element, "Name") + "\": \"X360_Achievement_ID\" is not a number");
}

void Achievement::OnUnlocked()
{
    IAchievementWrapper* sink = GetAchievementSink();
    sink->AddUnlocked(m_iNumber);
    sink->Commit();
}

} // namespace dblib

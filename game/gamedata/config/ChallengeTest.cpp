/*
 * Reads an academy and its challenge tests from XML and links each test to the challenge it opens.
 * A test keeps no unlocked state of its own: unlocking and asking both go through the challenge
 * status functions, by the id read from its Item element.
 */
#include "game/gamedata/config/ChallengeTest.h"

#include "game/gamedata/config/UnlockableObject.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

namespace DB {

void ChallengeTest::LoadFromXml(const CXR_XmlElement* element, dblib::LoadContext& context)
{
    dblib::Unlockable::LoadFromXml(element, context);
    for (const CXR_XmlElement* child = element ? element->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        // A child taken as the item is finished with; any other element is offered to the
        // description.
        if (XmlReadIdIfNamed(&m_oItem, child, u"Item")) continue;
        m_Description.ReadFromXml(child, u"Description");
    }
}

void ChallengeTest::OnUnlocked() { GameData::SetChallengeUnlocked(m_oItem); }

bool ChallengeTest::IsUnlocked() const { return !GameData::IsChallengeLocked(m_oItem); }

} // namespace DB

namespace GameData {

// The record owns the tests that ReadAcademy allocates for it.
AcademyRecord::~AcademyRecord()
{
    for (DB::ChallengeTest* test : m_aTests) MemDeleteObject(test);
}

const DB::ChallengeTest* AcademyRecord::FindTestForChallenge(const ZUN::CObjectId& challenge) const
{
    // If several tests name the same challenge, the first in XML order is returned.
    for (const DB::ChallengeTest* test : m_aTests)
        if (test->GetItem() == challenge) return test;
    return nullptr;
}

bool ReadAcademy(AcademyRecord& academy, const CXR_XmlElement* element, dblib::LoadContext& context)
{
    if (!element || !::XmlIsNamed(element, u"Academy")) return false;
    ::XmlReadIdAttribute(&academy.m_oKey, element, u"key");
    for (const CXR_XmlElement* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !::XmlIsNamed(child, u"ObjectiveTest")) continue;
        auto* test = MemNew<DB::ChallengeTest>();
        // Tests read before a failed allocation stay in the record and are freed with it.
        if (!test) return false;
        test->LoadFromXml(child, context);
        academy.m_aTests.PushBack(test);
    }
    return true;
}

} // namespace GameData

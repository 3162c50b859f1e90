// The academy of the game configuration file: each "Academy" element names an academy and
// lists its objective tests, each of which unlocks one academy challenge when its conditions
// hold (its status in the current challenge table goes from locked to unlocked).
#pragma once
#include "libs/db/progression/Unlockable.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace DB {

class ChallengeTest : public dblib::Unlockable {
public:
    ~ChallengeTest() override = default;
    // The unlockable's own reading, then "Item" (the challenge) and the "Description".
    void LoadFromXml(const CXR_XmlElement* element, dblib::LoadContext& context) override;
    // Sets the challenge's status to unlocked.
    void OnUnlocked() override;
    // Unlocked once the challenge is past locked.
    bool IsUnlocked() const override;

    const ZUN::CObjectId& GetItem() const { return m_oItem; }
    const TextLib::TextEntry& GetDescription() const { return m_Description; }

private:
    ZUN::CObjectId m_oItem;
    TextLib::TextEntry m_Description;
};

} // namespace DB

namespace GameData {

struct AcademyRecord {
    AcademyRecord() = default;
    AcademyRecord(const AcademyRecord&) = delete;
    AcademyRecord& operator=(const AcademyRecord&) = delete;
    ~AcademyRecord();
    // The first test that unlocks the challenge; null.
    const DB::ChallengeTest* FindTestForChallenge(const ZUN::CObjectId& challenge) const;
    ZUN::CObjectId m_oKey;
    ZUN::CGrowableArray<DB::ChallengeTest*> m_aTests; // owned
};

// Fills the record from an "Academy" element: its "key" and one test per "ObjectiveTest"
// child (names in any letter case). False for an element of another name.
bool ReadAcademy(AcademyRecord& academy, const CXR_XmlElement* element, dblib::LoadContext& context);

} // namespace GameData

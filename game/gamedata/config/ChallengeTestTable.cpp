/*
 * Builds the database's list of academies from an XML document and answers lookups by key. A maker
 * registered during static initialisation lets the database library create this table through its
 * interface alone. Load passes the parsed root to Read, which replaces the whole content and drops
 * each objective test whose challenge the given list lacks. The free functions reach the table
 * through the database currently queried and cast it back to this type, so their callers must
 * expect null.
 */
#include "game/gamedata/config/ChallengeTestTable.h"

#include "libs/db/ChallengeRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/RefusedValues.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

namespace GameData {

namespace {

DB::IChallengeTestTable* MakeTable() { return MemNew<ChallengeTestTable>(); }

// Every database made once the game data is loaded reads the academies' tests.
[[maybe_unused]] const bool s_registered = (DB::SetChallengeTestTableMaker(&MakeTable), true);

} // namespace

ChallengeTestTable::~ChallengeTestTable() { Clear(); }

void ChallengeTestTable::Clear()
{
    for (AcademyRecord* academy : m_aAcademies) MemDeleteObject(academy);
    m_aAcademies.Clear();
}

bool ChallengeTestTable::Load(const char* path, const DB::ChallengeList& challenges, ZUN::TString* reason)
{
    // Opening the file and accepting its root are separate outcomes: this stays false when the
    // callback is not run or when Read refuses the document.
    bool read = false;
    const bool opened =
        DB::ReadXmlFile(path, reason, [&](const CXR_XmlElement* root) { read = Read(root, challenges, reason); });
    return opened && read;
}

bool ChallengeTestTable::Read(const CXR_XmlElement* root, const DB::ChallengeList& challenges, ZUN::TString* reason)
{
    if (!root) {
        if (reason) *reason = "the document has no root element";
        return false;
    }
    // Emptied only after the root check, so a refused document leaves the old academies in place.
    // Past this point, pointers obtained earlier from Find or GetAt are no longer valid.
    Clear();
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Only "Academy" as written: the file's other children are not academies.
        if (!child->IsElement() || !::XmlIsExactly(child, u"Academy")) continue;
        auto* academy = MemNew<AcademyRecord>();
        if (!academy) break;
        // A new report for each academy keeps its messages tied to this element.
        dblib::LoadReport report;
        dblib::LoadContext context;
        context.pReport = &report;
        ReadAcademy(*academy, child, context);
        for (size_t i = 0; i < report.GetCount(); ++i)
            DB::RefusedValues::Report(child, u"ObjectiveTest", u"", report.GetAt(i).c_str());
        // A test that names no known challenge is dropped; the order of the others stays.
        // The tests were read one per "ObjectiveTest" child, in order.
        const CXR_XmlElement* testElement = child->GetFirstChild();
        auto nextTestElement = [&] {
            while (testElement && !(testElement->IsElement() && ::XmlIsNamed(testElement, u"ObjectiveTest")))
                testElement = testElement->GetNextSibling();
            const CXR_XmlElement* found = testElement;
            if (testElement) testElement = testElement->GetNextSibling();
            return found;
        };
        // Compacts the array in place; kept never passes i. With tests A, B, C and B unknown, A
        // stays at 0, B is deleted, C moves from 2 to 1, and the array is cut to 2.
        size_t kept = 0;
        for (size_t i = 0; i < academy->m_aTests.Count(); ++i) {
            DB::ChallengeTest* test = academy->m_aTests[i];
            // Advanced for dropped tests too, before the check, so that elements and tests stay in
            // step.
            const CXR_XmlElement* element = nextTestElement();
            if (!challenges.FindItem(test->GetItem())) {
                const CXR_XmlElement* item = element ? element->FindChild(std::string_view("Item")) : nullptr;
                DB::RefusedValues::Report(element, u"Item", item ? item->GetValue() : std::u16string_view(),
                                          "names no challenge of the database: the objective test is dropped");
                MemDeleteObject(test);
                continue;
            }
            academy->m_aTests[kept++] = test;
        }
        // The slots past kept still hold deleted or moved pointers, so they must go before the
        // academy is used.
        academy->m_aTests.Resize(kept);
        // The table owns the record only once it has been added; until then it must be deleted
        // here.
        if (!m_aAcademies.PushBack(academy)) {
            MemDeleteObject(academy);
            break;
        }
    }
    return true;
}

const AcademyRecord* ChallengeTestTable::Find(const ZUN::CObjectId& key) const
{
    for (const AcademyRecord* academy : m_aAcademies)
        if (academy->m_oKey == key) return academy;
    return nullptr;
}

const ChallengeTestTable* GetChallengeTestTable()
{
    const DB::Database* db = DB::GetQueriedDatabase();
    // A dynamic_cast of a null pointer gives null, so a database without a challenge test table
    // needs no check of its own.
    return db ? dynamic_cast<const ChallengeTestTable*>(db->m_pChallengeTests) : nullptr;
}

} // namespace GameData

namespace DB {

const GameData::AcademyRecord* FindAcademy(const ZUN::CObjectId& key)
{
    const GameData::ChallengeTestTable* table = GameData::GetChallengeTestTable();
    return table ? table->Find(key) : nullptr;
}

const GameData::AcademyRecord* FindChallengeTestOfCategory(const ChallengeCategory& category)
{
    return FindAcademy(category.m_oId);
}

} // namespace DB

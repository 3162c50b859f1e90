// Shared by the game data tests that need the database: a database of its own, filled
// from list texts, and the program's texts manager over one dictionary of test texts.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/FilePaths.h"

namespace gamedatatest {

// XML text files written anywhere (the whole disk as the installation) and parsed from
// their text, for the lifetime of the object; the previous root is restored after.
class XmlFiles {
public:
    XmlFiles() : m_savedRoot(ZUN::GetInstallRoot()) { ZUN::SetInstallRoot("/"); }
    ~XmlFiles() { ZUN::SetInstallRoot(m_savedRoot.c_str()); }
    XmlFiles(const XmlFiles&) = delete;
    XmlFiles& operator=(const XmlFiles&) = delete;

private:
    std::string m_savedRoot;
    dbtest::ParseXmlText m_parse;
};

// A database that lives as long as the object.
class TestDatabase {
public:
    TestDatabase() { DB::CreateDatabase(""); }
    ~TestDatabase() { DB::DestroyDatabase(); }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    DB::Database& Get() { return *DB::g_database; }
    // Reads the list's records from a text (root element around them) into a package.
    void Read(IDataContentList& list, const std::string& xml,
              const ZUN::CObjectId& package = DB::DefaultContentId)
    {
        dbtest::XmlText doc("List.xml", "<Root>" + xml + "</Root>");
        ASSERT_NE(doc.Root(), nullptr) << xml;
        list.ReadPackage(doc.Root(), package);
    }
};

// The sample installation's database, loaded for each test and destroyed after it, for the
// tests that name its stages, cars and categories.
class SampleDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root =
            std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files")
                .string() +
            "/";
        const uint32_t saved = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), root.substr(1).c_str());
        GetXmlManager()->SetOptions(saved);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override { DB::DestroyDatabase(); }
};

// The texts manager over a dictionary of the given source, installed while the object lives.
class TestTexts {
public:
    explicit TestTexts(const std::string& source)
    {
        TextDictionaryBuilder builder;
        std::string error;
        std::vector<uint8_t> image;
        EXPECT_TRUE(builder.ParseSource(source, &error)) << error;
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("Test.ztd", image.data(), image.size()));
        SetPlixTextsManager(&m_manager);
    }
    ~TestTexts() { SetPlixTextsManager(nullptr); }
    TestTexts(const TestTexts&) = delete;
    TestTexts& operator=(const TestTexts&) = delete;

    PlixTextsManager& Manager() { return m_manager; }

private:
    TextDictionarySet m_set;
    PlixTextsManager m_manager{&m_set};
};

} // namespace gamedatatest

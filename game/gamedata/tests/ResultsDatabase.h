// A small game database for the result tests: points tables whose default and retirement
// values differ from every item, the four player configurations and a wreck penalty.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace resultstest {

inline constexpr float kWreckPenalty = 300.0f;
inline constexpr int32_t kChampionshipDefault = 1;
inline constexpr int32_t kChampionshipRetire = 2;
inline constexpr int32_t kPowerStageDefault = 0;

// Championship: 25 18 15 12 10 8 6 4 -1 3 (-1: the default); power stage 3 2 1.
class ResultsDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files are written to the temporary folder: the test program's environment makes
        // the whole disk the installation.
        ASSERT_EQ(ZUN::GetInstallRoot(), "/");
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        const std::string folder = QelTest::TempFolder() + "results_db_";
        Write(folder + "DB_PointsTables.xml",
              "<PointsTables><PointsTable Key=\"Championship\"><Item>25</Item><Item>18</Item><Item>15</Item>"
              "<Item>12</Item><Item>10</Item><Item>8</Item><Item>6</Item><Item>4</Item><Item>-1</Item>"
              "<Item>3</Item><DefaultPoints>1</DefaultPoints><RetirePoints>2</RetirePoints></PointsTable>"
              "<PointsTable Key=\"PowerStage\"><Item>3</Item><Item>2</Item><Item>1</Item>"
              "<DefaultPoints>0</DefaultPoints></PointsTable></PointsTables>");
        Write(folder + "DB_PlayerConfigs.xml",
              "<PlayerConfigs><PlayerConfig Key=\"Player0\"><Number>0</Number></PlayerConfig>"
              "<PlayerConfig Key=\"Player1\"><Number>1</Number></PlayerConfig></PlayerConfigs>");
        DB::Database* db = DB::CreateDatabase(folder.c_str());
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->LoadList(db->m_PointsTableList, "DB_PointsTables.xml"))
            << (db->GetLoadFailures().Empty() ? "" : db->GetLoadFailures()[0].reason.c_str());
        ASSERT_TRUE(db->LoadList(db->m_PlayerConfigList, "DB_PlayerConfigs.xml"));
        db->m_DamageConfig.m_fWreckedVehiclePenalty = kWreckPenalty;
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_savedOptions);
    }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << text;
        // A stale image beside it would be read instead of the new text.
        std::remove((path.substr(0, path.size() - 4) + ".bml").c_str());
    }
    uint32_t m_savedOptions = 0;
};

} // namespace resultstest

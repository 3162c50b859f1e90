// The sample's game database as the career pages' tests read it: loaded with XML parsing on
// and the page factory reading the test's data views while it stands; all undone when it goes.
// The stages' reference times are the built installation's (the road stages' are made in the
// build from the computer drivers' runs; the sources hold the super special stages' alone).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

class SampleCareerDatabase {
public:
    // Asserts (in the calling test) that the database loads.
    void Load(Widgets::Descriptors::IDataViewSource* views)
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        m_bLoaded = true;
        ZUN::SetInstallRoot("/");
        const std::string files = std::filesystem::weakly_canonical(QEL_SAMPLE_FILES).string().substr(1) + "/";
        DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(dbtest::UseBuiltReferenceTimes(*db, QEL_SAMPLE_REFERENCE_TIMES));
        ASSERT_TRUE(dbtest::UseBuiltStages(*db, QEL_SAMPLE_BUILT_STAGES));
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(views);
    }
    void Unload()
    {
        if (!m_bLoaded) return;
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_options);
        m_bLoaded = false;
    }
    ~SampleCareerDatabase() { Unload(); }

private:
    uint32_t m_options = 0;
    bool m_bLoaded = false;
};

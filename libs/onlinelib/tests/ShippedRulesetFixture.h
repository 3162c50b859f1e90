// Tests that read the shipped competition statistics description ("Data/AtlasRuleset.xml") as
// the statistics code sees it: loaded from the sample installation and handed to the
// statistics layer while the test runs; the earlier root and XML options come back after it.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

class ShippedRulesetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        ASSERT_TRUE(m_ruleset.Load("Data/AtlasRuleset.xml")) << m_ruleset.GetLastError();
        NET::CGS_Stats::SetRuleset(&m_ruleset);
    }
    void TearDown() override
    {
        NET::CGS_Stats::SetRuleset(nullptr);
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

    NET::AtlasRuleset m_ruleset;

private:
    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
};

// Tests that read the shipped installation's online descriptions ("Data\Online.xml" and the
// others) as the game reads them: the sample files are the installation while the test runs,
// and the earlier root, XML options and loaded documents come back after it.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

class ShippedMatchDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        VariantXmlReader::GetInstance().Clear();
    }
    void TearDown() override
    {
        VariantXmlReader::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

private:
    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
};

// Shared by the progression tests: achievement files written from text and loaded as the
// game loads them, and a statistics record published under the container's name.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/db/progression/Achievement.h"
#include "libs/db/progression/StatisticRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"

namespace progtest {

// A document parsed from text, closed when the object goes.
class XmlText {
public:
    explicit XmlText(const std::string& text)
    {
        static int s_count = 0;
        std::string path = QelTest::TempFolder() + "Doc" + std::to_string(++s_count) + ".xml";
        std::ofstream(path, std::ios::binary) << text;
        m_doc = GetXmlManager()->Open(path.c_str(), true);
        if (m_doc && GetXmlManager()->Reparse(m_doc, false)) m_root = m_doc->GetRootElement();
    }
    ~XmlText() { GetXmlManager()->Close(m_doc); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    CXR_XmlElement* Root() const { return m_root; }

private:
    CXR_XmlDoc* m_doc = nullptr;
    CXR_XmlElement* m_root = nullptr;
};

// Loads unlockables from the children of an <Achievements> root.
inline void Load(dblib::UnlockableMng& manager, const std::string& children)
{
    XmlText doc("<Achievements>" + children + "</Achievements>");
    ASSERT_NE(doc.Root(), nullptr) << children;
    manager.LoadFromXml(doc.Root());
}

// A statistics record published as the game publishes its container, withdrawn at the end.
struct PublishedStats {
    static constexpr const char* kName = "TestStats";
    dblib::GlobalStats stats;
    PublishedStats() { GetGlobalMetadataRegistry()->InsertObject(kName, &stats); }
    ~PublishedStats() { GetGlobalMetadataRegistry()->Unregister(kName); }
};

// Records what listeners hear and what reaches the achievement service.
struct UnlockLog : dblib::IUnlockableListener {
    std::vector<dblib::Unlockable*> heard;
    SubscriberHelper<dblib::IUnlockableListener> link{this};
    explicit UnlockLog(dblib::UnlockableMng& manager)
    {
        link.SetPublisher(&manager);
        dblib::RecordedAchievements().Clear();
    }
    void OnUnlockableUnlocked(dblib::Unlockable* unlockable) override { heard.push_back(unlockable); }
    std::vector<int32_t> Committed() const
    {
        const auto& list = dblib::RecordedAchievements().GetCommitted();
        return std::vector<int32_t>(list.begin(), list.end());
    }
};

} // namespace progtest

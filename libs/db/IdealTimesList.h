// The reference stage times ("SpecialStagesTimes.xml"): per stage and car category, the
// four split times and the total a good driver makes. The simulation of the drivers the
// player does not race against directly times them from these.
#pragma once
#include <cstddef>

#include "libs/db/IDataContentList.h"
#include "libs/genericlib/GrowableArray.h"

namespace DB {

// Split 1 to 4, then the total; seconds.
inline constexpr size_t kIdealTimeCount = 5;

struct IdealCategoryTimes {
    ZUN::CObjectId m_oCategory;
    float m_afTimes[kIdealTimeCount] = {};
};

struct IdealStageTimes {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oStage;
    ZUN::CGrowableArray<IdealCategoryTimes> m_aCategories;
};

class IdealTimesList : public IDataContentList {
public:
    // The game's own times and up to four packs.
    static constexpr size_t kMaxPackages = 5;

    IdealTimesList() = default;
    ~IdealTimesList() override;
    IdealTimesList(const IdealTimesList&) = delete;
    IdealTimesList& operator=(const IdealTimesList&) = delete;

    // Refused (false, with the reason) while five packages are loaded.
    bool LoadPackage(const char* path, const ZUN::CObjectId& packageId, ZUN::TString* error) override;
    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override;

    // The index of the loaded package with that id, or -1.
    int FindPackage(const ZUN::CObjectId& packageId) const;
    // The first record of the stage over the packages in load order; null when none.
    const IdealStageTimes* FindStage(const ZUN::CObjectId& stageId) const;
    size_t GetPackageCount() const { return m_uiPackageCount; }
    const ZUN::CObjectId& GetPackageId(size_t i) const { return m_aPackages[i].id; }

private:
    struct Package {
        ZUN::CObjectId id;
        ZUN::CGrowableArray<IdealStageTimes*> records;
    };
    static void Free(Package& package);

    Package m_aPackages[kMaxPackages];
    size_t m_uiPackageCount = 0;
};

} // namespace DB

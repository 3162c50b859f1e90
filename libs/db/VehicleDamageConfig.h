// What a car can break and what mending it costs: the damages, the body areas that take
// them, the repairable components, the condition icons, dirt, the coloured damage levels
// and the repair-time and penalty numbers, read once from "Data\DB\DB_DamageConfig.xml".
// The race's damage model and the service park read it; the save system and the menus
// reach its members by name.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/text/TextEntry.h"

class CXR_XmlElement;

namespace DB {

// Names keep at most 63 characters; a damage level's colour name at most 31.
inline constexpr size_t kDamageNameSize = 64;
inline constexpr size_t kDamageColorNameSize = 32;

struct VehicleDamage {
    void LoadFromXml(const CXR_XmlElement* element);

    char m_szName[kDamageNameSize] = {};
    ZUN::CObjectId m_oKey;
    TextLib::TextEntry m_oDamageName;
    TextLib::TextEntry m_oDamageDescription;
    uint32_t m_uiRepairPriority = 0;
    // Seconds.
    float m_fMinRepairTime = 30.0f;
    float m_fRepairTimeStep = 30.0f;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aRepairComponents;
    ZUN_METADATA_DECLARE(VehicleDamage);
};

struct VehicleDamageArea {
    // A damage the area can take and how much it weighs among the area's damages.
    struct SDamageEntry {
        ZUN::CObjectId ID;
        int32_t Importance = 1;
        ZUN_METADATA_DECLARE(SDamageEntry);
    };

    void LoadFromXml(const CXR_XmlElement* element);

    ZUN::CObjectId m_oHash;
    char m_szName[kDamageNameSize] = {};
    TextLib::TextEntry m_oAreaName;
    ZUN::CGrowableArray<SDamageEntry> m_aVehicleDamages;
    ZUN_METADATA_DECLARE(VehicleDamageArea);
};

struct VehicleRepairComponent {
    void LoadFromXml(const CXR_XmlElement* element);

    ZUN::CObjectId m_oKey;
    // Seconds.
    uint32_t m_uiRepairTime = 0;
    bool m_bTimeDependsOnDamage = false;
    bool m_bStatusDependsOnDamage = false;
    ZUN_METADATA_DECLARE(VehicleRepairComponent);
};

enum DamageType : int32_t {
    kNoDamage = 0,
    kLowDamage = 1,
    kMiddleDamage = 2,
    kHighDamage = 3,
    kCriticalDamage = 4,
};

// From DamageStart on, the car's damage shows in this colour.
struct DamageLevel {
    float DamageStart = 0.0f;
    TextLib::TextEntry ColorMenuName;
    int32_t DamageType = kNoDamage;
    char ColorName[kDamageColorNameSize] = {};
};

class VehicleDamageConfig {
public:
    // The icon that shows the condition of a group of repair components.
    struct GraphicalConditionBinding {
        char m_szIconName[kDamageNameSize] = {};
        ZUN::CObjectId m_oIconKey;
        ZUN::CGrowableArray<ZUN::CObjectId> m_aRepairComponents;
        ZUN_METADATA_DECLARE(GraphicalConditionBinding);
    };

    VehicleDamageConfig();
    ~VehicleDamageConfig();
    VehicleDamageConfig(const VehicleDamageConfig&) = delete;
    VehicleDamageConfig& operator=(const VehicleDamageConfig&) = delete;

    // Reads the file into the configuration; false, with the reason, when it cannot be
    // loaded (the configuration is then as it was).
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // Reads the children of a document's root. The first definition of an id wins.
    void Read(const CXR_XmlElement* root);

    SortedIdMap<VehicleDamage*> m_aDamages;
    SortedIdMap<VehicleDamageArea*> m_aDamageAreas;
    SortedIdMap<VehicleRepairComponent*> m_aRepairComponents;
    SortedIdMap<GraphicalConditionBinding*> m_aGraphicalConditionBinding;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aDirtComponents;
    // Seconds of repair the service park gives at first.
    float m_uiInitialAvailableTime = 0.0f;
    float m_fPenaltySecondsPerHalfMinute = 0.0f;
    // The smallest rise of a damage level between two read-backs in a race that is shown.
    float m_fDamageBlinkThreshold = 0.0f;
    float m_fMaxPenaltyTime = 0.0f;
    float m_fWreckedVehiclePenalty = 0.0f;
    ZUN::CGrowableArray<DamageLevel> m_aDamageLevels;
    ZUN_METADATA_DECLARE(VehicleDamageConfig);

private:
    void Clear();
};

} // namespace DB

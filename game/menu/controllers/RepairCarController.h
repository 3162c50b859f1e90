// The service park's repair page between the stages of a rally: the damages of the car by
// area with the time each repair takes, the condition of every area and of the damage
// picture's parts, the time allowed and the penalty so far. The player repairs by hand
// ("DO_MANUAL_REPAIR" with the damage's id: a second one undoes it), lets the crew repair
// by priority ("AUTO_REPAIR"), drops his choices ("REPAIR_RESET") or confirms them
// ("CONFIRM_REPAIR", which makes them the next stage's start, fired then as the flow's label
// that leaves the page, as "BACK" is). Each opening of the page drops
// the repairs chosen and not confirmed before. The repairs go through the mode's damage
// module; without one the report stays empty and repairs do nothing.
#pragma once
#include <cstdint>

#include "game/dataviews/SetupRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

class IVehicleDamages;

class RepairCarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRepairCarControllerType;
    // The page shows at most this many damages of one area; an area's further damages are
    // not listed.
    static constexpr size_t kMaxDamagesPerArea = 9;

    RepairCarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                        IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The report made again from the damage module.
    void Rebuild();

    const DataView::CarDamages& GetDamages() const { return m_Damages; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    const TextLib::TextEntry& GetDriverName() const { return m_DriverName; }
    IVehicleDamages* GetDamageModule() const { return m_pDamage; }

    ZUN_METADATA_DECLARE(RepairCarController);

private:
    DataView::CarDamages m_Damages;
    int32_t m_iPlayerIndex = 0;
    TextLib::TextEntry m_DriverName;
    IVehicleDamages* m_pDamage = nullptr;
    FrontEnd::PublishedNames m_published;
};

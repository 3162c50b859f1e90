// One participant of a race: who drives what, its realism choices and its results. The
// game mode fills it before the race; the race fills the results.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/components/BoxSettings.h"
#include "game/components/UpgradablePartFactory.h"
#include "game/gamedata/online/OnlinePlayerBlock.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game3d/resources/VehicleCustomization.h"
#include "libs/gamelib/PlayElement.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/RealismSettings.h"
#include "platform/engine/String.h"

class CVehicleCfg {
public:
    // Bits of `Flags`.
    enum : uint8_t {
        kFlagHuman = 0x01,
        kFlagRemote = 0x02,
        // With the human bit: a human slot that takes no local controls.
        kFlagSpecial = 0x04,
        kFlagNeedNotFinish = 0x20,
        // A participant that races as a phantom (listed after the racing ones).
        kFlagPhantom = 0x40,
    };

    CVehicleCfg() { Construct(); }
    // Copies hold set-ups of their own at the same slider positions.
    CVehicleCfg(const CVehicleCfg& other);
    CVehicleCfg& operator=(const CVehicleCfg& other);
    ~CVehicleCfg();

    // Defaults: empty participant, cleared results, null ids, a male co-driver, no flags.
    void Construct();

    const ZUN::CObjectId* GetPilot() const { return &Pilot; }
    const ZUN::CObjectId* GetTeam() const { return &Team; }
    const ZUN::CObjectId* GetVehicle() const { return &Vehicle; }
    void SetPilot(const ZUN::CObjectId& id) { Pilot = id; }
    void SetVehicle(const ZUN::CObjectId& id) { Vehicle = id; }
    void SetSecondVehicleId(const ZUN::CObjectId& id) { m_oSecondVehicle = id; }
    const ZUN::CObjectId& GetSecondVehicleId() const { return m_oSecondVehicle; }
    void SetParticipantId(const ParticipantId& id) { ParticipantHash = id; }
    void SetRealismSettings(const Physics::RealismSettings& settings) { RealismSettings = settings; }
    // The participant's two set-ups (sliders at 0) from a set-up description; null frees
    // the set-up. The configuration owns them.
    void SetSetupProperties(const BoxSettings::Properties* properties) { ReplaceSetup(m_poSetup, properties); }
    void SetAlternateSetupProperties(const BoxSettings::Properties* properties)
    {
        ReplaceSetup(m_poAlternateSetup, properties);
    }
    BoxSettings* GetSetupProperties() const { return m_poSetup; }
    BoxSettings* GetAlternateSetupProperties() const { return m_poAlternateSetup; }
    // Texts shown on the car's graphics (the online rank, for instance), by id.
    void AddCustomText(const ZUN::CObjectId& id, const std::u16string& text) { m_customTexts[id.Get64()] = text; }
    const std::u16string* FindCustomText(const ZUN::CObjectId& id) const
    {
        auto it = m_customTexts.find(id.Get64());
        return it == m_customTexts.end() ? nullptr : &it->second;
    }

    bool IsHuman() const { return Flags & kFlagHuman; }
    bool IsRemote() const { return Flags & kFlagRemote; }
    bool IsSpecial() const { return Flags & kFlagSpecial; }

    ZUN::TString DriverName;
    CAbsVehicleResults Results;
    ParticipantId ParticipantHash;
    ZUN::CObjectId Pilot;
    ZUN::CObjectId Team;
    ZUN::CObjectId Vehicle;
    uint8_t Flags = 0;
    bool CodriverIsMan = true;
    Physics::RealismSettings RealismSettings;
    // The track the race settings it was listed in name.
    ZUN::CObjectId m_oTrack;

    std::u16string m_wsDisplayName;
    // Shown under the display name (a ghost shows a blank there).
    std::u16string m_wsSecondDisplayText;
    // The level label an online player's car shows ("Level 12").
    std::u16string m_wsLevelLabel;
    // The online player the car belongs to (empty offline).
    OnlinePlayerBlock m_OnlinePlayer;
    // The participant's own car, crew names and colours as the customisation menus made
    // them; the race construction paints a player-made driver's car with it (the defaults
    // until a game mode fills it).
    ResourceManagement::VehicleCustomization Customization;
    // The car's category, from its vehicle record.
    ZUN::CObjectId m_oCategory;
    // The side of a super special stage the car starts on, and the side it is shown on.
    int32_t m_iSide = 0;
    int32_t m_iDisplaySide = 0;
    // How hard the computer drives the car: the width of its throttle ramp in bends, as a
    // fraction of the target speed (0.1 lifts from 90 % of it; wider is slower). The
    // head-to-head opponent of a super special stage is given it by the simulated field;
    // kNoAISpeedParameter leaves the driver's own tuning.
    static constexpr float kNoAISpeedParameter = -1.0f;
    float m_fAISpeedParameter = kNoAISpeedParameter;
    // Whether a game mode gave the car a usable one (finite, 0 to 1).
    bool HasAISpeedParameter() const { return m_fAISpeedParameter >= 0.0f && m_fAISpeedParameter <= 1.0f; }
    // The car's own colour, packed A8R8G8B8 (a party player's colour); 0: the livery's.
    uint32_t m_uiColour = 0;
    // The time the participant races against, in seconds (a time attack's stage record);
    // 0: none.
    float m_fTargetTime = 0.0f;
    // The upgrades bought for the vehicle.
    ZUN::CGrowableArray<UpgradablePartFactory::Request> Upgrades;
    // The participant's own settings of play rules (a rider's stamina and skills): each
    // applies to the rule whose parameters carry its "Id". Records are shared by copies.
    std::vector<std::shared_ptr<const PlayElement::Settings>> PlayElementSettings;
    // The first of them for the rule, or null.
    const PlayElement::Settings* FindPlayElementSettings(const ZUN::CObjectId& id) const
    {
        for (const auto& s : PlayElementSettings)
            if (s && s->Id.IsEqual(id)) return s.get();
        return nullptr;
    }

    ZUN_METADATA_DECLARE(CVehicleCfg);

private:
    static void ReplaceSetup(BoxSettings*& slot, const BoxSettings::Properties* properties);
    static BoxSettings* CloneSetup(const BoxSettings* from);

    BoxSettings* m_poSetup = nullptr;          // owned
    BoxSettings* m_poAlternateSetup = nullptr; // owned
    ZUN::CObjectId m_oSecondVehicle;
    std::map<uint64_t, std::u16string> m_customTexts;
};

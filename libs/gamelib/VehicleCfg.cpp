// Reflection of a participant's configuration.
#include "libs/gamelib/VehicleCfg.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

// Makes a participant's main fields reachable by name through reflection and lets a configuration
// be copied without sharing its set-ups. The copy constructor goes through operator=, which copies
// the fields one by one and then rebuilds the two set-ups the class owns through raw pointers.
// CloneSetup makes those copies, ReplaceSetup swaps a set-up for one of another description, and
// the destructor frees both. A new field needs a line in operator= and a default in Construct, and
// a line in the registration if reflection is to see it.
ZUN_METADATA_DEFINE(CVehicleCfg, "CVehicleCfg")
{
    c.Member("DriverName", &CVehicleCfg::DriverName);
    c.Member("Results", &CVehicleCfg::Results);
    c.Member("ParticipantHash", &CVehicleCfg::ParticipantHash);
    c.Member("Pilot", &CVehicleCfg::Pilot);
    c.Member("Team", &CVehicleCfg::Team);
    c.Member("Vehicle", &CVehicleCfg::Vehicle);
    c.Member("Flags", &CVehicleCfg::Flags);
    c.Member("CodriverIsMan", &CVehicleCfg::CodriverIsMan);
    c.Member("RealismSettings", &CVehicleCfg::RealismSettings);
}

// The set-up pointers are already null from their initialisers in the class, so the assignment
// meets no stray pointer to free.
CVehicleCfg::CVehicleCfg(const CVehicleCfg& other) { *this = other; }

CVehicleCfg& CVehicleCfg::operator=(const CVehicleCfg& other)
{
    // Without this test a self-assignment would free the set-ups and then clone them from freed
    // memory.
    if (this == &other) return *this;
    DriverName = other.DriverName;
    Results = other.Results;
    ParticipantHash = other.ParticipantHash;
    Pilot = other.Pilot;
    Team = other.Team;
    Vehicle = other.Vehicle;
    Flags = other.Flags;
    CodriverIsMan = other.CodriverIsMan;
    RealismSettings = other.RealismSettings;
    m_oTrack = other.m_oTrack;
    m_wsDisplayName = other.m_wsDisplayName;
    m_wsSecondDisplayText = other.m_wsSecondDisplayText;
    m_wsLevelLabel = other.m_wsLevelLabel;
    m_OnlinePlayer = other.m_OnlinePlayer;
    Customization = other.Customization;
    m_oCategory = other.m_oCategory;
    m_iSide = other.m_iSide;
    m_iDisplaySide = other.m_iDisplaySide;
    m_fAISpeedParameter = other.m_fAISpeedParameter;
    m_uiColour = other.m_uiColour;
    m_fTargetTime = other.m_fTargetTime;
    Upgrades = other.Upgrades;
    PlayElementSettings = other.PlayElementSettings;
    m_oSecondVehicle = other.m_oSecondVehicle;
    m_customTexts = other.m_customTexts;
    // The old set-ups go before the slots are overwritten; each slot then takes a clone or null,
    // never the other configuration's pointer.
    MemDeleteObject(m_poSetup);
    MemDeleteObject(m_poAlternateSetup);
    m_poSetup = CloneSetup(other.m_poSetup);
    m_poAlternateSetup = CloneSetup(other.m_poAlternateSetup);
    return *this;
}

CVehicleCfg::~CVehicleCfg()
{
    MemDeleteObject(m_poSetup);
    MemDeleteObject(m_poAlternateSetup);
}

void CVehicleCfg::ReplaceSetup(BoxSettings*& slot, const BoxSettings::Properties* properties)
{
    // The same description again: its sliders back at 0, nothing made anew.
    if (slot && properties && slot->GetProperties() == properties) {
        for (size_t i = 0; i < slot->GetCount(); ++i) slot->GetSetting(i)->m_currentValue = 0;
        return;
    }
    MemDeleteObject(slot);
    slot = properties ? MemNew<BoxSettings>(properties) : nullptr;
}

// Null in gives null out, as does a failed allocation, so a copied configuration may lack a
// set-up.
BoxSettings* CVehicleCfg::CloneSetup(const BoxSettings* from)
{
    if (!from) return nullptr;
    BoxSettings* copy = MemNew<BoxSettings>(from->GetProperties());
    if (!copy) return nullptr;
    for (size_t i = 0; i < copy->GetCount() && i < from->GetCount(); ++i)
        copy->GetSetting(i)->SetValue(from->GetSetting(i)->GetValue());
    return copy;
}

// Leaves the two set-ups as they are. The AI speed parameter gets -1, which HasAISpeedParameter
// rejects because it lies outside 0 to 1.
void CVehicleCfg::Construct()
{
    DriverName.clear();
    PlayElementSettings.clear();
    m_wsDisplayName.clear();
    m_wsSecondDisplayText.clear();
    m_wsLevelLabel.clear();
    m_OnlinePlayer = OnlinePlayerBlock();
    Customization = ResourceManagement::VehicleCustomization();
    m_oCategory = ZUN::CObjectId();
    m_oTrack = ZUN::CObjectId();
    m_iSide = m_iDisplaySide = 0;
    m_fAISpeedParameter = kNoAISpeedParameter;
    m_uiColour = 0;
    m_fTargetTime = 0.0f;
    Results.Clear();
    ParticipantHash = ParticipantId();
    Pilot = Team = Vehicle = m_oSecondVehicle = ZUN::CObjectId();
    Flags = 0;
    CodriverIsMan = true;
    RealismSettings = Physics::RealismSettings();
    Upgrades.Clear();
    m_customTexts.clear();
}

// One car's sound component: its car script, the members' feed and frame, the camera views
// and the shared focus state.
#include "game/audio/SoundComponent.h"

#include <cstddef>
#include <cstring>

#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/DamageSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/audio/TurbineSound.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"

using Group = CXR_SoundComponent::SAttenuatorGroup;
using Attenuators = CXR_SoundComponent::SAttenuators;

// Registers the gains under the names the metadata is read by. Each of the four camera groups
// shares one five-name pattern, so a loop handles them; the TV group has four names and is written
// out after it.
ZUN_METADATA_DEFINE(Attenuators, "CXR_SoundComponent::SAttenuators")
{
    struct Named {
        const char* group;
        Group Attenuators::*member;
    };
    // The turbine and antilag gains are read from the car script but not reflected.
    static const Named kGroups[] = {{"Cockpit", &Attenuators::cockpit},
                                    {"BackNear", &Attenuators::backNear},
                                    {"BackFar", &Attenuators::backFar},
                                    {"Bonnet", &Attenuators::bonnet}};
    // Rows follow the order of kGroups and columns the order of the five calls in the loop. Row 2,
    // column 4 is fBackFarAIAttenuator and lands on backFar.ai. Swapping rows in one table alone
    // would bind names to another view's gains without any compile error.
    static const char* const kNames[4][5] = {
        {"fCockpitEngineAttenuator", "fCockpitExhaustAttenuator", "fCockpitWheelsAttenuator",
         "fCockpitCollisionAttenuator", "fCockpitAIAttenuator"},
        {"fBackNearEngineAttenuator", "fBackNearExhaustAttenuator", "fBackNearWheelsAttenuator",
         "fBackNearCollisionAttenuator", "fBackNearAIAttenuator"},
        {"fBackFarEngineAttenuator", "fBackFarExhaustAttenuator", "fBackFarWheelsAttenuator",
         "fBackFarCollisionAttenuator", "fBackFarAIAttenuator"},
        {"fBonnetEngineAttenuator", "fBonnetExhaustAttenuator", "fBonnetWheelsAttenuator",
         "fBonnetCollisionAttenuator", "fBonnetAIAttenuator"}};
    for (int g = 0; g < 4; ++g) {
        c.NestedMember(kNames[g][0], kGroups[g].member, &Group::engine);
        c.NestedMember(kNames[g][1], kGroups[g].member, &Group::exhaust);
        c.NestedMember(kNames[g][2], kGroups[g].member, &Group::wheels);
        c.NestedMember(kNames[g][3], kGroups[g].member, &Group::collision);
        c.NestedMember(kNames[g][4], kGroups[g].member, &Group::ai);
    }
    // The TV view stays outside the loop because it has no AI gain, so a fifth name would have
    // nothing to point at.
    c.NestedMember("fTVEngineAttenuator", &Attenuators::tv, &Group::engine);
    c.NestedMember("fTVExhaustAttenuator", &Attenuators::tv, &Group::exhaust);
    c.NestedMember("fTVWheelsAttenuator", &Attenuators::tv, &Group::wheels);
    c.NestedMember("fTVCollisionAttenuator", &Attenuators::tv, &Group::collision);
    c.Member("fInternalBrakeAttenuator", &Attenuators::fInternalBrakeAttenuator);
    c.Member("fExternalBrakeAttenuator", &Attenuators::fExternalBrakeAttenuator);
    c.Member("fInternalTransmissionAttenuator", &Attenuators::fInternalTransmissionAttenuator);
    c.Member("fExternalTransmissionAttenuator", &Attenuators::fExternalTransmissionAttenuator);
    c.Member("fInternalGearShiftAttenuator", &Attenuators::fInternalGearShiftAttenuator);
    c.Member("fExternalGearShiftAttenuator", &Attenuators::fExternalGearShiftAttenuator);
    c.Member("fInternalPopOffAttenuator", &Attenuators::fInternalPopOffAttenuator);
    c.Member("fExternalPopOffAttenuator", &Attenuators::fExternalPopOffAttenuator);
}

ZUN_METADATA_DEFINE(CXR_SoundComponent, "CXR_SoundComponent")
{
    c.Member("m_iWheelsNumber", &CXR_SoundComponent::m_iWheelsNumber);
    c.Member("m_iView", &CXR_SoundComponent::m_iView);
    c.Member("m_iViewOld", &CXR_SoundComponent::m_iViewOld);
    c.Member("m_szCarScriptFile", &CXR_SoundComponent::m_szCarScriptFile);
    c.Member("m_szEngineScriptFile", &CXR_SoundComponent::m_szEngineScriptFile);
    c.Member("m_szAIEngineScriptFile", &CXR_SoundComponent::m_szAIEngineScriptFile);
    c.Member("m_szWheelsScriptFile", &CXR_SoundComponent::m_szWheelsScriptFile);
    c.Member("m_szAIWheelsScriptFile", &CXR_SoundComponent::m_szAIWheelsScriptFile);
    c.Member("m_szCollisionScriptFile", &CXR_SoundComponent::m_szCollisionScriptFile);
    c.Member("m_szDamageScriptFile", &CXR_SoundComponent::m_szDamageScriptFile);
    c.Member("m_bIsHighlighted", &CXR_SoundComponent::m_bIsHighlighted);
    c.Member("m_bWasHighlighted", &CXR_SoundComponent::m_bWasHighlighted);
    c.Member("m_bExternalTVMode", &CXR_SoundComponent::m_bExternalTVMode);
    c.Member("m_sAttenuators", &CXR_SoundComponent::m_sAttenuators);
    c.Member("m_bCulled", &CXR_SoundComponent::m_bCulled);
    c.Member("m_SoundCameraMode", &CXR_SoundComponent::m_SoundCameraMode);
    c.Member("m_fLimiterAttenuator", &CXR_SoundComponent::m_fLimiterAttenuator);
    c.Member("m_bInit", &CXR_SoundComponent::m_bInit);
}

// Shared by all cars: the focused car writes these in UpdateView and ApplyOwnView, and the others
// read them to pick their own gains. View 1 is a near view behind the car. FocusViewApplied starts
// true so that an unfocused car updated before any focused one still applies its gains.
int CXR_SoundComponent::FocusedView = 1;
bool CXR_SoundComponent::FocusViewApplied = true;
float CXR_SoundComponent::AIAttenuatorOfView = 1.0f;
int CXR_SoundComponent::FocusUpdateCount = 0;

// These values have to stay equal to the initialisers above, or a second race would start from a
// different state than the first.
void CXR_SoundComponent::ResetSharedViews()
{
    FocusedView = 1;
    FocusViewApplied = true;
    AIAttenuatorOfView = 1.0f;
    FocusUpdateCount = 0;
}

namespace {

// The car script as the struct reader fills it: seven names, then every gain.
constexpr int kNameCount = 7;
// Four camera groups of seven gains, six for the TV view and eight internal/external values: 28 +
// 6 + 8 = 42. A new key needs this count, a row in kGainKeys and the static_assert changed
// together.
constexpr int kGainCount = 42;
// The struct reader addresses this record by byte offset, so CarScriptDescription must describe
// exactly this layout. Each name has room for kMaxName characters and a terminator.
struct CarScriptRecord {
    char names[kNameCount][SoundScripts::kMaxName + 1];
    float gains[kGainCount];
};

// Says where one script gain lives in SAttenuators. A row uses either group with member, for a
// gain inside a view's group, or pair, for a value standing directly in SAttenuators; the unused
// pointers are null.
struct GainKey {
    const char* key;
    Group Attenuators::*group; // null for the internal/external pairs
    float Group::*member;
    float Attenuators::*pair;
};

// The position in this table is also the index into CarScriptRecord::gains. BackFar takes 0 to 6,
// BackNear 7 to 13, Cockpit 14 to 20, Bonnet 21 to 27, TV 28 to 33 and the pairs 34 to 41. Too
// many rows do not compile, but too few leave a null key that CarScriptDescription would pass to
// strncpy.
const GainKey kGainKeys[kGainCount] = {
#define QEL_GROUP(word, field)                                                                                       \
    {"f" word "AIAttenuator", &Attenuators::field, &Group::ai, nullptr},                                             \
        {"f" word "CollisionAttenuator", &Attenuators::field, &Group::collision, nullptr},                          \
        {"f" word "EngineAttenuator", &Attenuators::field, &Group::engine, nullptr},                                \
        {"f" word "ExhaustAttenuator", &Attenuators::field, &Group::exhaust, nullptr},                              \
        {"f" word "WheelsAttenuator", &Attenuators::field, &Group::wheels, nullptr},                                \
        {"f" word "TurbineAttenuator", &Attenuators::field, &Group::turbine, nullptr},                              \
        {"f" word "AntilagAttenuator", &Attenuators::field, &Group::antilag, nullptr}
    QEL_GROUP("BackFar", backFar),
    QEL_GROUP("BackNear", backNear),
    QEL_GROUP("Cockpit", cockpit),
    QEL_GROUP("Bonnet", bonnet),
#undef QEL_GROUP
    {"fTVEngineAttenuator", &Attenuators::tv, &Group::engine, nullptr},
    {"fTVExhaustAttenuator", &Attenuators::tv, &Group::exhaust, nullptr},
    {"fTVWheelsAttenuator", &Attenuators::tv, &Group::wheels, nullptr},
    {"fTVCollisionAttenuator", &Attenuators::tv, &Group::collision, nullptr},
    {"fTVTurbineAttenuator", &Attenuators::tv, &Group::turbine, nullptr},
    {"fTVAntilagAttenuator", &Attenuators::tv, &Group::antilag, nullptr},
    {"fInternalBrakeAttenuator", nullptr, nullptr, &Attenuators::fInternalBrakeAttenuator},
    {"fExternalBrakeAttenuator", nullptr, nullptr, &Attenuators::fExternalBrakeAttenuator},
    {"fInternalTransmissionAttenuator", nullptr, nullptr, &Attenuators::fInternalTransmissionAttenuator},
    {"fExternalTransmissionAttenuator", nullptr, nullptr, &Attenuators::fExternalTransmissionAttenuator},
    {"fInternalGearShiftAttenuator", nullptr, nullptr, &Attenuators::fInternalGearShiftAttenuator},
    {"fExternalGearShiftAttenuator", nullptr, nullptr, &Attenuators::fExternalGearShiftAttenuator},
    {"fInternalPopOffAttenuator", nullptr, nullptr, &Attenuators::fInternalPopOffAttenuator},
    {"fExternalPopOffAttenuator", nullptr, nullptr, &Attenuators::fExternalPopOffAttenuator},
};
// The record's 41st gain is unused: the TV view has no AI gain.
static_assert(4 * 7 + 6 + 8 == kGainCount);

// Returns a reference so that ReadCarScriptRecord can use the same lookup to copy gains into the
// record and back out. A null group is what selects the pair pointer.
float& Gain(Attenuators& a, const GainKey& key) { return key.group ? (a.*key.group).*key.member : a.*key.pair; }

// The order must match the names array in ReadCarScriptRecord, as both are indexed by the same i.
// Index 2 is the turbine script in both; moving one entry alone would load a script into the wrong
// member.
const char* const kNameKeys[kNameCount] = {"szEngineScript",     "szAIEngineScript", "szTurbineScript",
                                           "szWheelsScript",     "szAIWheelsScript", "szCollisionsScript",
                                           "szDamageScript"};

// Builds the field table on the first call and returns the same description from then on. The
// names come first, then the gains, so gain i is field kNameCount + i.
const RWStructDescription& CarScriptDescription()
{
    static const auto table = [] {
        struct Table {
            RWFieldDescriptor fields[kNameCount + kGainCount];
            RWStructDescription description;
        } t{};
        // The table is zeroed when it is created and strncpy is given one byte less than the
        // buffer, so each field name stays terminated even if a key had to be cut.
        for (int i = 0; i < kNameCount; ++i) {
            RWFieldDescriptor& f = t.fields[i];
            std::strncpy(f.szName, kNameKeys[i], sizeof(f.szName) - 1);
            f.eType = RWFieldDescriptor::kText;
            f.iOffset = int32_t(offsetof(CarScriptRecord, names) + size_t(i) * (SoundScripts::kMaxName + 1));
            f.iCount = SoundScripts::kMaxName + 1;
        }
        for (int i = 0; i < kGainCount; ++i) {
            RWFieldDescriptor& f = t.fields[kNameCount + i];
            std::strncpy(f.szName, kGainKeys[i].key, sizeof(f.szName) - 1);
            f.eType = RWFieldDescriptor::kFloat;
            // Offsets count from the start of the record. With four-byte floats, gain 14
            // (fCockpitAIAttenuator) sits 56 bytes after the start of gains.
            f.iOffset = int32_t(offsetof(CarScriptRecord, gains) + size_t(i) * sizeof(float));
            f.iCount = 1;
        }
        // The field pointer is left null here because t is a local: a pointer to its fields could
        // dangle once the table is returned.
        t.description = {int32_t(sizeof(CarScriptRecord)), kNameCount + kGainCount, nullptr};
        return t;
    }();
    // The pointer is taken from the static table, which has reached its final place and lives
    // until the program ends.
    static RWStructDescription description = {table.description.iSize, table.description.iFieldCount, table.fields};
    return description;
}

// The attenuator group and the engine and turbine view index of a camera view; a view
// outside the table behaves as the far view behind the car.
enum class Side { External, Internal, None };
// What ApplyOwnView needs to know about a view: the group of gains, the index passed to the engine
// and turbine, which half of the internal/external pairs applies, and whether the view is in the
// table. Side::None means neither half applies.
struct ViewRow {
    Group Attenuators::*group;
    int index;
    Side side;
    bool known;
};

// Folds several camera views onto one row; views 3 and 4, for example, both give the bonnet gains
// and index 4. The default row has the values of view 2 but known set to false, which makes
// ApplyOwnView stop before it switches the wheels. The starting view of -1 would take that row
// too.
ViewRow RowOfView(int view)
{
    switch (view) {
    case 0:
    case 1:
    case 6:
    case 7:
        return {&Attenuators::backNear, 1, Side::External, true};
    case 2:
        return {&Attenuators::backFar, 2, Side::External, true};
    case 3:
    case 4:
        return {&Attenuators::bonnet, 4, Side::Internal, true};
    case 5:
        return {&Attenuators::tv, 5, Side::None, true};
    case 10:
        return {&Attenuators::cockpit, 10, Side::Internal, true};
    default:
        return {&Attenuators::backFar, 2, Side::External, false};
    }
}

} // namespace

// Makes no member sounds; those come with ReadScripts. Constructing any component restarts the
// shared FocusUpdateCount, so adding a car counts the focused car's first frames anew. The
// co-driver's record is made only if the voice is active and has scripts at this moment; without
// it LoadScripts makes no voice later.
CXR_SoundComponent::CXR_SoundComponent(const char* carScriptFile, int wheelCount)
    : m_iWheelsNumber(wheelCount), m_oId("")
{
    transform.side[1] = 1.0f;
    SoundScripts::CopyName(m_szCarScriptFile, carScriptFile);
    manager = CXR_SoundManager::GetInstance();
    FocusUpdateCount = 0;
    input = new SoundInput(wheelCount);
    if (manager->IsCodriverVoiceActive() && !manager->GetCodriverVoiceScripts().empty())
        codriverVoiceInput = new CodriverVoiceInput();
}

// The members belong to the manager's caches; the voice and the records are the component's.
CXR_SoundComponent::~CXR_SoundComponent()
{
    // The voice player was given a pointer to the co-driver's record, so it is deleted before that
    // record. Deleting a null pointer does nothing, so cars without a voice need no test.
    delete input;
    delete codriverVoice;
    delete codriverVoiceInput;
}

// Answers false while no voice is loaded, which is the case for cars that were not focused when
// LoadScripts ran.
bool CXR_SoundComponent::HasCodriverMessage(int kind) const { return codriverVoice && codriverVoice->HasMessage(kind); }

// m_bIsHighlighted must be set before this call: it decides which wheels ReadScripts makes and
// whether the environment and voice are set up at all. The result is that of ReadScripts alone;
// failing to get an environment or a voice does not change it.
bool CXR_SoundComponent::LoadScripts(const char* environmentScript, const CXR_SampledSpline* trackSpline,
                                     int codriverVoiceType)
{
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    const bool result = ReadScripts();
    if (!m_bIsHighlighted) return result;
    if (environmentScript && *environmentScript)
        environment = manager->CreateEnvironmentComponent(environmentScript, trackSpline);
    if (!manager->IsCodriverVoiceActive() || manager->GetCodriverVoiceScripts().empty() || !codriverVoiceInput)
        return result;
    // A second load replaces the earlier player. If the new one cannot load its scripts it is
    // dropped and the pointer cleared, so the null tests elsewhere treat the car as having no
    // voice.
    delete codriverVoice;
    codriverVoice = new CodriverVoicePlayer(codriverVoiceInput, codriverVoiceType);
    if (!codriverVoice->Load(manager->GetCodriverVoiceScripts().c_str())) {
        delete codriverVoice;
        codriverVoice = nullptr;
    }
    return result;
}

// Reads the names and gains first, since the names decide which members are made. An empty or
// unreadable car script returns before any member is created. After that a failed member sets the
// result to false but the rest are still tried, so a car can come out with part of its sounds.
bool CXR_SoundComponent::ReadScripts()
{
    // A script without exhaust keys leaves every exhaust gain at full.
    for (Group* g : {&m_sAttenuators.cockpit, &m_sAttenuators.backNear, &m_sAttenuators.backFar,
                     &m_sAttenuators.bonnet, &m_sAttenuators.tv})
        g->exhaust = 1.0f;
    if (!m_szCarScriptFile[0]) return false;
    CRWStruct reader;
    const int slot = reader.Open(m_szCarScriptFile, false);
    if (slot < 0) return false;

    ReadCarScriptRecord(reader, slot);
    reader.Close(slot);

    bool result = true;
    // The focused car and the others alike take the engine from m_szEngineScriptFile; only the
    // wheels below choose between a player and an AI script.
    if (SoundScripts::NamesScript(m_szEngineScriptFile)) {
        m_poEngine = manager->CreateEngineSound(m_szEngineScriptFile, false);
        if (m_poEngine) {
            m_poEngine->SetLoadEnginePreset(manager->GetLoadEnginePreset());
            m_poEngine->SetOwner(this);
            m_poEngine->SetWindSettings(manager->GetWindSettings());
        } else {
            result = false;
        }
    }
    if (SoundScripts::NamesScript(turbineScriptFile)) {
        turbine = manager->CreateTurbineSound(turbineScriptFile, false);
        if (turbine)
            turbine->SetOwner(this);
        else
            result = false;
    }
    // The focused car gets the player's wheels, the others the AI's; each has a wet twin.
    const bool player = m_bIsHighlighted;
    // dry and wet are references to the fields themselves, so the code below fills either the
    // player's pair or the AI pair and does not touch the other one. This is why the rest of the
    // class tests all four pointers.
    char* dryName = player ? m_szWheelsScriptFile : m_szAIWheelsScriptFile;
    DUN_CarWheelsSoundManager*& dry = player ? wheels : aiWheels;
    DUN_CarWheelsSoundManager*& wet = player ? wetWheels : aiWetWheels;
    if (SoundScripts::NamesScript(dryName)) {
        dry = manager->CreateWheelsSound(dryName, m_iWheelsNumber, false);
        if (dry) {
            // Kinds are 0 for the player's dry set, 1 for the AI dry set, 2 for the player's wet
            // set and 3 for the AI wet set.
            dry->SetKind(player ? 0 : 1);
            dry->SetOwner(this);
        } else {
            result = false;
        }
        char wetName[SoundScripts::kMaxName + 1];
        if (SoundScripts::WetWheelsName(dryName, wetName)) {
            // From here on the car's wheels script field holds the wet name, which is why the dry
            // set has to be made first. The size is taken from wetName because dryName is a
            // pointer; both buffers are kMaxName + 1 bytes long.
            std::memcpy(dryName, wetName, sizeof(wetName));
            wet = manager->CreateWheelsSound(wetName, m_iWheelsNumber, false);
            if (wet) {
                wet->SetKind(player ? 2 : 3);
                wet->SetOwner(this);
            } else if (!player) {
                // The wet twin is optional for the focused car, but for an AI car a missing name
                // or a set that could not be made turns the result false.
                result = false;
            }
        } else if (!player) {
            result = false;
        }
    }
    if (SoundScripts::NamesScript(m_szCollisionScriptFile)) {
        collisions = manager->CreateCollisionSounds(m_szCollisionScriptFile, false);
        // Collision sounds that could not be made do not affect the result, unlike the engine, the
        // turbine and the damage sound.
        if (collisions) collisions->SetOwner(this);
    }
    if (SoundScripts::NamesScript(m_szDamageScriptFile)) {
        damage = manager->CreateDamageSound(m_szDamageScriptFile, false);
        if (damage)
            damage->SetOwner(this);
        else
            result = false;
    }
    return result;
}

// Moves the names and gains through a flat record, because the reader writes by offset while the
// component keeps them in separate members. Both ReadScripts and ReadCarScriptFromBuffer go
// through here with a slot they have opened and will close themselves.
void CXR_SoundComponent::ReadCarScriptRecord(CRWStruct& reader, int slot)
{
    CarScriptRecord record{};
    char* const names[kNameCount] = {m_szEngineScriptFile,  m_szAIEngineScriptFile,  turbineScriptFile,
                                     m_szWheelsScriptFile,  m_szAIWheelsScriptFile,  m_szCollisionScriptFile,
                                     m_szDamageScriptFile};
    // The record starts with the component's current values, so a field the reader does not write
    // comes back unchanged instead of as an empty name or a zero gain.
    for (int i = 0; i < kNameCount; ++i) std::memcpy(record.names[i], names[i], SoundScripts::kMaxName + 1);
    for (int i = 0; i < kGainCount; ++i) record.gains[i] = Gain(m_sAttenuators, kGainKeys[i]);
    reader.Read(slot, &record, CarScriptDescription());
    for (int i = 0; i < kNameCount; ++i) {
        // A text field may fill its whole buffer, so the last byte is set to zero before the name
        // is copied back and used as a C string.
        record.names[i][SoundScripts::kMaxName] = '\0';
        std::memcpy(names[i], record.names[i], SoundScripts::kMaxName + 1);
    }
    for (int i = 0; i < kGainCount; ++i) Gain(m_sAttenuators, kGainKeys[i]) = record.gains[i];

}

// Unlike ReadScripts this does not raise the exhaust gains to 1 first, so they start from what the
// component already holds, for example 0.5 for backFar by default. If the buffer cannot be opened
// nothing is changed.
bool CXR_SoundComponent::ReadCarScriptFromBuffer(const void* data, size_t size)
{
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) return false;
    ReadCarScriptRecord(reader, slot);
    reader.Close(slot);
    return true;
}

// The order matters: UpdateInputs stores the transform and camera mode, UpdateView turns that mode
// into gains, and only then do the members run with both. While the car is culled none of this
// happens and the stored transform and frame time keep their last values.
void CXR_SoundComponent::Update(float seconds, bool force)
{
    if (!m_bCulled) {
        UpdateInputs();
        UpdateView();
        // The fraction is cut, not rounded: 0.0167 s gives 16 ms, and a frame shorter than a
        // millisecond gives 0.
        const int ms = int(seconds * 1000.0f);
        m_iLastFrameMs = ms;
        const float* position = transform.position;
        const float* velocity = transform.velocity;
        if (collisions) collisions->Process(position, ms);
        if (m_poEngine) m_poEngine->Update(position, velocity, ms, force);
        if (turbine) turbine->Update(position, velocity, ms);
        for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
            if (w) w->Process(position, velocity, ms, force);
        // The environment, the co-driver and the damage sound are advanced by the focused car
        // alone.
        if (m_bIsHighlighted) {
            if (environment) environment->Update(ms);
            if (codriverVoice && manager->IsCodriverVoiceActive()) {
                codriverVoice->SetView(m_iView);
                codriverVoice->Update(ms);
            }
            if (damage) damage->Update(position, velocity, ms);
        }
    }
    // Stands outside the culling test so that a changed limiter value still reaches the members of
    // a culled car.
    ApplyLimiterAttenuator();
}

// Passes the current value to the collisions, the engine, the turbine and the wheels. Damage,
// environment and voice are not given it.
void CXR_SoundComponent::ApplyLimiterAttenuator()
{
    if (collisions) collisions->SetLimiterAttenuator(m_fLimiterAttenuator);
    if (m_poEngine) m_poEngine->SetLimiterAttenuator(m_fLimiterAttenuator);
    if (turbine) turbine->SetLimiterAttenuator(m_fLimiterAttenuator);
    for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
        if (w) w->SetLimiterAttenuator(m_fLimiterAttenuator);
}

// Hands the race's input record to the members and raises flags in it for the events dealt with.
// For the two damage flags, false means a break is waiting and true means the slot has been taken.
// It sets m_SoundCameraMode for UpdateView, so it has to run first.
void CXR_SoundComponent::UpdateInputs()
{
    using namespace VehicleSound;
    if (codriverVoice && manager->IsCodriverVoiceActive()) codriverVoice->CollectRequests();
    m_SoundCameraMode = input->GetCameraMode();
    // Copied before the engine call below, which already needs this frame's speed and position.
    transform = *input->GetTransform();
    if (m_poEngine && m_poEngine->SetEngineState(*input->GetEngineState(), transform.speed, transform.position))
        input->SetEventFlag(kEventExhaustPop, true);
    if (turbine) {
        turbine->SetTurbo(*input->GetTurbo());
        if (input->GetTurbo()->blowOff) input->SetEventFlag(kEventBlowOff, true);
    }
    if (m_poEngine) {
        if (m_poEngine->UsesWiper()) {
            m_poEngine->SetWiperMode(input->GetWiperState());
            input->SetEventFlag(kEventWiper, true);
        }
        // An engine without a wind sound is given 0 and the input's wind value is not asked for.
        m_poEngine->SetWindValue(m_poEngine->HasWindSound() ? input->GetWindValue() : 0.0f);
    }
    DUN_CarWheelsSoundManager* const members[4] = {wheels, aiWheels, wetWheels, aiWetWheels};
    // Wheel states go to all four sets, whether enabled or not, so a set switched on by a view
    // change already has current data. The input record was made for the constructor's wheel
    // count, so m_iWheelsNumber must not be raised above it.
    for (int i = 0; i < m_iWheelsNumber; ++i)
        for (DUN_CarWheelsSoundManager* w : members)
            if (w) w->SetWheelStatus(i, *input->GetWheel(i));
    for (DUN_CarWheelsSoundManager* w : members)
        if (w) w->SetWetFlag(input->GetWetFlag());
    // Glass breaks are handed over whenever one waits, not only in frames with a collision:
    // a break posted after its hit would otherwise block every later one.
    const bool glassWaiting = !input->GetEventFlags()[kEventDamage0] || !input->GetEventFlags()[kEventDamage1] ||
                              input->GetDamageEvent(0)->pending || input->GetDamageEvent(1)->pending;
    if (glassWaiting && collisions && collisions->HasGlassSounds()) {
        // Both slots are handed over together even if one break is waiting. The order is copy,
        // clear, then raise the flags, so a slot is not marked as taken while it still holds the
        // old event.
        collisions->SetGlassEvent(0, *input->GetDamageEvent(0));
        collisions->SetGlassEvent(1, *input->GetDamageEvent(1));
        input->SetDamageEvent(DamageEvent{}, 0);
        input->SetDamageEvent(DamageEvent{}, 1);
        input->SetEventFlag(kEventDamage1, true);
        input->SetEventFlag(kEventDamage0, true);
    }
    if (input->GetCollisionCount() > 0) {
        for (int i = 0; i < input->GetCollisionCount(); ++i) {
            const Collision* c = input->GetCollision(i);
            if (!c || !collisions) continue;
            const float* v = c->impactVelocity;
            // Compares the squared speed with 1, which is the same as a speed above 1 without a
            // square root. A velocity of (1, 0, 0.5) gives 1.25 and is played; (0.5, 0, 0.5) gives
            // 0.5 and needs an intensity above 100.
            if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > 1.0f || c->intensity > 100.0f) collisions->AddCollision(*c);
        }
        // Raised once for the whole batch, also when the hits were too weak or the car has no
        // collision sounds.
        input->SetEventFlag(kEventCollision, true);
    }
    if (damage) {
        damage->SetIntensity(*input->GetDamageLevel());
        input->SetEventFlag(kEventDamageLevel, true);
    }
}

// Applies a camera view to the focused car: first the gains, then the view index, then which
// members are enabled. With default gains, view 3 uses the bonnet group and the internal values,
// so transmission gets 1.0; view 2 uses backFar and the external values, so it gets 0.5.
void CXR_SoundComponent::ApplyOwnView(int view)
{
    const ViewRow row = RowOfView(view);
    const Group& g = m_sAttenuators.*row.group;
    const Attenuators& a = m_sAttenuators;
    const bool internal = row.side == Side::Internal;
    // The TV view belongs to neither side, so transmission, gear shift and pop-off all get 0
    // there.
    const float transmission = row.side == Side::None ? 0.0f
                               : internal             ? a.fInternalTransmissionAttenuator
                                                      : a.fExternalTransmissionAttenuator;
    const float gearShift = row.side == Side::None ? 0.0f
                            : internal             ? a.fInternalGearShiftAttenuator
                                                   : a.fExternalGearShiftAttenuator;
    const float popOff = row.side == Side::None ? 0.0f
                         : internal             ? a.fInternalPopOffAttenuator
                                                : a.fExternalPopOffAttenuator;
    if (m_poEngine) m_poEngine->SetAttenuationMode(g.engine, g.exhaust, transmission, g.antilag, gearShift);
    if (turbine) turbine->SetAttenuators(g.turbine, popOff);
    for (DUN_CarWheelsSoundManager* w : {wheels, wetWheels})
        if (w) w->SetViewAttenuator(g.wheels);
    if (collisions) collisions->SetViewAttenuator(g.collision);
    // Damage has no gain of its own in a group and follows the collision gain.
    if (damage) damage->SetViewAttenuator(g.collision);
    // Published for the other cars, which pick it up in ApplyAIView. The TV group's engine gain
    // stands in because that view has no AI gain; with default gains view 10 publishes 1.0 and
    // view 2 publishes 0.5.
    AIAttenuatorOfView = view == 5 ? a.tv.engine : g.ai;
    if (m_poEngine) m_poEngine->SetView(row.index);
    if (turbine) turbine->SetView(row.index);
    if (m_poEngine) m_poEngine->SetEnabled(true);
    // For a view outside the table the gains and index are set, but the turbine and the wheel sets
    // other than aiWheels keep the enabled state they had.
    if (!row.known) {
        if (aiWheels) aiWheels->SetEnabled(false);
        return;
    }
    // The cockpit view does not switch the turbine on; it leaves the flag as it was.
    if (turbine && view != 10) turbine->enabled = true;
    for (DUN_CarWheelsSoundManager* w : {wheels, wetWheels})
        if (w) w->SetEnabled(true);
    for (DUN_CarWheelsSoundManager* w : {aiWheels, aiWetWheels})
        if (w) w->SetEnabled(false);
}

// Applies the focused car's view to a car that is not focused. One shared gain covers engine,
// exhaust, antilag, turbine, wheels, collisions and damage, while transmission, gear shift and
// pop-off use this car's external values, as it is heard from outside. The lower levels, 0.5 for
// the engine and 0.4 for AI wheels, replace the 0.9 and 0.7 a focused car gets.
void CXR_SoundComponent::ApplyAIView()
{
    const float a = AIAttenuatorOfView;
    if (m_poEngine) {
        m_poEngine->SetLevelAll(0.5f);
        m_poEngine->SetAttenuationMode(a, a, m_sAttenuators.fExternalTransmissionAttenuator, a,
                                       m_sAttenuators.fExternalGearShiftAttenuator);
    }
    for (DUN_CarWheelsSoundManager* w : {aiWheels, aiWetWheels})
        if (w) w->SetSoundsLevel(0.4f);
    if (collisions) collisions->SetSoundsLevel(0.8f);
    if (turbine) turbine->SetAttenuators(a, m_sAttenuators.fExternalPopOffAttenuator);
    for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
        if (w) w->SetViewAttenuator(a);
    if (collisions) collisions->SetViewAttenuator(a);
    if (damage) damage->SetViewAttenuator(a);
    // Other cars use the TV index or the near view's index. A focused car in cockpit view 10
    // therefore still gives them index 1 and not an interior one.
    const int index = m_iView == 5 ? 5 : 1;
    if (m_poEngine) m_poEngine->SetView(index);
    if (turbine) turbine->SetView(index);
    if (m_poEngine) m_poEngine->SetEnabled(true);
    if (turbine) turbine->enabled = true;
    // An AI member sounds in place of the player's one.
    if (aiWheels) {
        if (wheels) wheels->SetEnabled(false);
        aiWheels->SetEnabled(true);
    } else if (wheels) {
        wheels->SetEnabled(true);
    }
    if (aiWetWheels) {
        if (wetWheels) wetWheels->SetEnabled(false);
        aiWetWheels->SetEnabled(true);
    } else if (wetWheels) {
        wetWheels->SetEnabled(true);
    }
}

// The focused car takes its view from the camera and publishes it; the others follow FocusedView.
// Gains are applied again only when something has changed, so a steady view costs little.
void CXR_SoundComponent::UpdateView()
{
    if (m_bIsHighlighted) {
        m_iViewOld = m_iView;
        m_iView = m_SoundCameraMode;
        // Other cars notice the new value because their own m_iView then differs. Going from view
        // 1 to 10 sets FocusedView to 10, and each of them reapplies its gains on its next update.
        if (m_iView != m_iViewOld) FocusedView = m_iView;
        // Levels are set once, when focus is gained, to undo the lower ones ApplyAIView may have
        // left. m_bWasHighlighted must still be false here, so it is set further down.
        if (!m_bWasHighlighted) {
            if (m_poEngine) m_poEngine->SetLevelAll(0.9f);
            for (DUN_CarWheelsSoundManager* w : {wheels, wetWheels})
                if (w) w->SetSoundsLevel(0.7f);
            if (collisions) collisions->SetSoundsLevel(0.8f);
        }
        if (environment) environment->SetAttachedToHighlighted(true);
        if (m_iView == m_iViewOld && m_bWasHighlighted) {
            FocusViewApplied = false;
        } else {
            ApplyOwnView(m_iView);
            if (!m_bWasHighlighted) {
                // The flag stays up until this car's next update clears it. Cars updated after it
                // see the flag in the same frame and cars updated before it see it in the next, so
                // both take over the new gain.
                FocusViewApplied = true;
                m_bWasHighlighted = true;
            } else {
                FocusViewApplied = false;
            }
        }
        // Counts 1, 2, 3 and then stops, so the test for 1 below cannot come true again until the
        // count is reset.
        if (FocusUpdateCount <= 2) ++FocusUpdateCount;
        return;
    }
    m_iViewOld = m_iView;
    m_iView = FocusedView;
    if (environment) environment->SetAttachedToHighlighted(false);
    // Reapplies after this car lost focus, after the shared view changed, after another car gained
    // focus, or while the focused car has had a single update. A fresh car passes on its first
    // update in any case, as its view goes from -1 to the shared one.
    if (!(m_bWasHighlighted || m_iView != m_iViewOld || FocusViewApplied || FocusUpdateCount == 1)) return;
    m_bWasHighlighted = false;
    ApplyAIView();
}

// Reaches the members that exist at the time of the call. ReadScripts does not pass the stored
// mode on, so set it after loading.
void CXR_SoundComponent::SetExternalTVMode(bool tv)
{
    m_bExternalTVMode = tv;
    if (m_poEngine) m_poEngine->SetTVMode(tv);
    if (turbine) turbine->SetTVMode(tv);
    for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
        if (w) w->ActivateTVDistances(tv);
    if (collisions) collisions->ActivateTVDistances(tv);
    if (damage) damage->ActivateTVDistances(tv);
}

// Update stops calling the members while the flag is set, so they are told directly here. As with
// the TV mode, members made later by ReadScripts are not given the stored flag there.
void CXR_SoundComponent::SetCulled(bool culled)
{
    m_bCulled = culled;
    if (m_poEngine) m_poEngine->SetCulled(culled);
    if (turbine) turbine->SetCulled(culled);
    if (collisions) collisions->SetCulled(culled);
    for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
        if (w) w->SetCulled(culled);
}

// Stops the turbine, the collisions and all four wheel sets; the engine, damage, environment and
// voice are left as they are.
void CXR_SoundComponent::StopAll()
{
    if (turbine) turbine->Stop();
    if (collisions) collisions->StopAll();
    for (DUN_CarWheelsSoundManager* w : {wheels, aiWheels, wetWheels, aiWetWheels})
        if (w) w->StopAll();
}

// Call this once ReadScripts has made the engine and the race has written the limits into the
// input. m_bInit records whether there was an engine to receive them, and the torque starts from 0
// within the new range.
void CXR_SoundComponent::ApplyEngineLimits()
{
    if (!m_poEngine) {
        m_bInit = false;
        return;
    }
    const VehicleSound::EngineLimits* limits = input->GetEngineLimits();
    m_poEngine->vehicleMaxRpm = limits->maxRpm;
    m_poEngine->vehicleIdleRpm = limits->idleRpm;
    m_poEngine->SetMaxTorque(limits->maxTorque);
    m_poEngine->SetMinTorque(limits->minTorque);
    m_poEngine->SetTorque(0.0f);
    m_bInit = true;
}

// These queries answer false when the car has no engine or no collision sounds, so callers need
// not test for the member first.
bool CXR_SoundComponent::IsEngineAntilagActive() const { return m_poEngine && m_poEngine->IsAntilagActive(); }
bool CXR_SoundComponent::HasEngineExhaustSounds() const { return m_poEngine && m_poEngine->HasExhaustSounds(); }
bool CXR_SoundComponent::HasEnginePistonSound() const { return m_poEngine && m_poEngine->HasPistonSound(); }
bool CXR_SoundComponent::HasEngineWindSound() const { return m_poEngine && m_poEngine->HasWindSound(); }
bool CXR_SoundComponent::HasGlassSounds() const { return collisions && collisions->HasGlassSounds(); }

// Reading the damage configuration.
#include "libs/db/VehicleDamageConfig.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlValueReaders.h"

namespace DB {

namespace {

// Records are keyed by "Key"; older files write "key".
const char16_t* KeyName(const CXR_XmlElement* element)
{
    // "Key" is tried first, so it wins when an element carries both spellings.
    if (element->FindAttribute(std::u16string_view(u"Key"))) return u"Key";
    if (element->FindAttribute(std::u16string_view(u"key"))) return u"key";
    return nullptr;
}

// False when the element has neither spelling; callers use that to skip elements without a key.
bool ReadKey(ZUN::CObjectId* id, const CXR_XmlElement* element)
{
    const char16_t* name = KeyName(element);
    return name && XmlReadIdAttribute(id, element, name);
}

// Copies the text of the same attribute that ReadKey turns into an id. Without a key the buffer is
// left as it was.
void ReadKeyName(char* out, size_t size, const CXR_XmlElement* element)
{
    if (const char16_t* name = KeyName(element)) XmlReadCharsAttribute(out, size, element, name);
}

void AppendOnce(ZUN::CGrowableArray<ZUN::CObjectId>& ids, const ZUN::CObjectId& id)
{
    // The search gives the array's count when the id is not found. It is linear, which suits short
    // lists.
    if (FindObjectIdInArray(ids, id) == ids.Count()) ids.PushBack(id);
}

// Reads and files a record under its key unless the map holds that key already.
template <typename R, typename Read>
void InsertNew(SortedIdMap<R*>& map, const CXR_XmlElement* element, Read&& read)
{
    ZUN::CObjectId id;
    // The key is checked before anything is allocated, so the first record with a key stays and
    // later ones are not even read.
    if (!ReadKey(&id, element) || map.Contains(id)) return;
    R* record = MemNew<R>();
    if (!record) return;
    read(*record);
    // The map holds plain pointers, so a record it did not take must be freed here or it would
    // leak.
    if (!map.InsertOrAssign(id, record).first) MemDeleteObject(record);
}

template <typename R>
void DestroyAll(SortedIdMap<R*>& map)
{
    // The map does not free what its values point to, so the records go first. Emptying it
    // afterwards leaves no dangling pointers and makes a second call harmless, as when Clear is
    // followed by the destructor.
    for (auto& e : map) MemDeleteObject(e.value);
    map.Clear();
}

// Turns a damage type name into its position in the table, ignoring ASCII case: "LowDamage" gives
// 1 and "criticaldamage" gives 4. Unknown text gives kNoDamage.
int32_t DamageTypeOf(const char16_t* text)
{
    // The order is the meaning: a name's position is the value returned, so moving an entry
    // changes the levels read. The loop bound below must match the number of names.
    static const char16_t* const kNames[] = {u"nodamage", u"lowdamage", u"middamage", u"highdamage",
                                             u"criticaldamage"};
    for (int32_t i = 0; i < 5; ++i)
        if (ZUN::EqualsNoCaseAscii(std::u16string_view(text), kNames[i])) return i;
    return kNoDamage;
}

DamageLevel ReadDamageLevel(const CXR_XmlElement* element)
{
    DamageLevel level;
    XmlReadCharsAttribute(level.ColorName, sizeof level.ColorName, element, u"ColorName");
    XmlNodeReadFloat(&level.DamageStart, element, u"DamageStart");
    // Without the attribute the level keeps its default type; DamageTypeOf is not called with
    // null.
    if (const char16_t* type = element->FindAttribute(std::u16string_view(u"DamageType")))
        level.DamageType = DamageTypeOf(type);
    ForEachChildElement(element,
                        [&](const CXR_XmlElement* c) { XmlReadTextEntryIfNamed(&level.ColorMenuName, c, u"ColorMenuName"); });
    return level;
}

// A number element: its float value, 0 when it holds none.
float NumberOf(const CXR_XmlElement* element) { return element->GetFloat(0.0f); }

} // namespace

void VehicleDamage::LoadFromXml(const CXR_XmlElement* element)
{
    // The name and the id both come from the key attribute: one keeps its readable text, the other
    // is what look-ups compare.
    ReadKeyName(m_szName, sizeof m_szName, element);
    ReadKey(&m_oKey, element);
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsNamed(c, u"RepairComponent")) {
            ZUN::CObjectId id;
            // A component listed twice is kept once, and one without a key is skipped.
            if (ReadKey(&id, c)) AppendOnce(m_aRepairComponents, id);
            return;
        }
        XmlReadTextEntryIfNamed(&m_oDamageName, c, u"DamageName") ||
            XmlReadTextEntryIfNamed(&m_oDamageDescription, c, u"DamageDescription") ||
            XmlReadUIntIfNamed(&m_uiRepairPriority, c, u"RepairingPriority") ||
            XmlReadFloatIfNamed(&m_fMinRepairTime, c, u"MinRepairTime") ||
            XmlReadFloatIfNamed(&m_fRepairTimeStep, c, u"RepairTimeStep");
    });
}

// Reads one area and the damages that belong to it. A damage is held by id with its importance;
// the full VehicleDamage record lives in the configuration's own map.
void VehicleDamageArea::LoadFromXml(const CXR_XmlElement* element)
{
    ReadKeyName(m_szName, sizeof m_szName, element);
    ReadKey(&m_oHash, element);
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // Leaves when the child was the area's name or is anything other than a damage.
        if (XmlReadTextEntryIfNamed(&m_oAreaName, c, u"Name") || !XmlIsNamed(c, u"Damage")) return;
        SDamageEntry entry;
        if (!ReadKey(&entry.ID, c)) return;
        // The first entry for a damage wins: if the same id comes again with another importance,
        // the later one is dropped.
        for (const SDamageEntry& known : m_aVehicleDamages)
            if (known.ID.IsEqual(entry.ID)) return;
        // strtol works on narrow text, hence the conversion. Text that does not start with a
        // number gives 0, and "3x" gives 3. Without the attribute the entry keeps its default
        // importance.
        if (const char16_t* importance = c->FindAttribute(std::u16string_view(u"Importance")))
            entry.Importance = int32_t(std::strtol(XmlNames::NarrowAscii(importance, 31).c_str(), nullptr, 10));
        m_aVehicleDamages.PushBack(entry);
    });
}

void VehicleRepairComponent::LoadFromXml(const CXR_XmlElement* element)
{
    // The attribute readers below take a non-const element, so the const is cast away for them.
    auto* e = const_cast<CXR_XmlElement*>(element);
    ReadKey(&m_oKey, element);
    XmlReadUIntAttribute("RepairTime", &m_uiRepairTime, e);
    XmlReadBoolAttribute("TimeDependsOnDamage", &m_bTimeDependsOnDamage, e);
    XmlReadBoolAttribute("StatusDependsOnDamage", &m_bStatusDependsOnDamage, e);
}

VehicleDamageConfig::VehicleDamageConfig()
{
    // These sizes only set room aside before reading; they are not limits on how many records a
    // file may hold.
    m_aDamages.Reserve(64);
    m_aDamageAreas.Reserve(16);
    m_aRepairComponents.Reserve(128);
    m_aGraphicalConditionBinding.Reserve(16);
    m_aDirtComponents.Reserve(8);
}

VehicleDamageConfig::~VehicleDamageConfig() { Clear(); }

// Frees the records of the four maps that own them. Pointers to those records obtained earlier are
// invalid afterwards.
void VehicleDamageConfig::Clear()
{
    DestroyAll(m_aDamages);
    DestroyAll(m_aDamageAreas);
    DestroyAll(m_aRepairComponents);
    DestroyAll(m_aGraphicalConditionBinding);
}

// Reads the file at path and passes its root to Read. Nothing is cleared first, so after a second
// load the records of the first keep their keys, while the single numbers take the later file's
// values.
bool VehicleDamageConfig::Load(const char* path, ZUN::TString* error)
{
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { Read(root); });
}

// Dispatches each child of the root by its name. Sections may come in any order, since records
// refer to each other by id and no reference is resolved here; unknown sections are ignored.
void VehicleDamageConfig::Read(const CXR_XmlElement* root)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* section) {
        if (XmlIsNamed(section, u"DamageLevels")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                // Levels have no key and are kept in an array in the order they are read, repeats
                // included.
                if (XmlIsNamed(c, u"DamageLevel")) m_aDamageLevels.PushBack(ReadDamageLevel(c));
            });
        } else if (XmlIsNamed(section, u"RepairComponents")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                if (XmlIsNamed(c, u"RepairComponent"))
                    InsertNew(m_aRepairComponents, c, [&](VehicleRepairComponent& r) { r.LoadFromXml(c); });
            });
        } else if (XmlIsNamed(section, u"DamageComponents")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                if (XmlIsNamed(c, u"Damage")) InsertNew(m_aDamages, c, [&](VehicleDamage& d) { d.LoadFromXml(c); });
            });
        } else if (XmlIsNamed(section, u"DamageArea")) {
            // An area is itself a child of the root, unlike damages and repair components, which
            // sit inside a section that groups them.
            InsertNew(m_aDamageAreas, section, [&](VehicleDamageArea& a) { a.LoadFromXml(section); });
        } else if (XmlIsNamed(section, u"GraphicalConditionBinding")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* icon) {
                // The icon's element name is not checked; having a key that is not yet in the map
                // is enough.
                InsertNew(m_aGraphicalConditionBinding, icon, [&](GraphicalConditionBinding& b) {
                    // InsertNew uses the key only to file the record, so the record's own copy is
                    // read here.
                    ReadKey(&b.m_oIconKey, icon);
                    ReadKeyName(b.m_szIconName, sizeof b.m_szIconName, icon);
                    ForEachChildElement(icon, [&](const CXR_XmlElement* c) {
                        ZUN::CObjectId id;
                        // Unlike the components of a damage, repeated ids are kept here.
                        if (ReadKey(&id, c)) b.m_aRepairComponents.PushBack(id);
                    });
                });
            });
        } else if (XmlIsNamed(section, u"InitialAvailableTime")) {
            // An element without a number sets 0 here and in the numbers below, replacing the
            // default; only a missing element leaves the default in place.
            m_uiInitialAvailableTime = NumberOf(section);
        } else if (XmlIsNamed(section, u"MaxPenaltyTime")) {
            m_fMaxPenaltyTime = NumberOf(section);
        } else if (XmlIsNamed(section, u"WreckedVehiclePenalty")) {
            m_fWreckedVehiclePenalty = NumberOf(section);
        } else if (XmlIsNamed(section, u"PenaltySecondsPerHalfMinute")) {
            m_fPenaltySecondsPerHalfMinute = NumberOf(section);
        } else if (XmlIsNamed(section, u"DamageBlinkThreshold")) {
            m_fDamageBlinkThreshold = NumberOf(section);
        } else if (XmlIsNamed(section, u"DirtComponents")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                ZUN::CObjectId id;
                // The name is tested first, so the key is read only from a "DirtComponent".
                if (XmlIsNamed(c, u"DirtComponent") && ReadKey(&id, c)) m_aDirtComponents.PushBack(id);
            });
        }
    });
}

} // namespace DB

// Registers the members under text names. The strings are separate from the C++ names, so renaming
// a member does not change the name it is registered under.
ZUN_METADATA_DEFINE(DB::VehicleDamage, "DB::VehicleDamage")
{
    using R = DB::VehicleDamage;
    c.Member("m_szName", &R::m_szName);
    c.Member("m_oKey", &R::m_oKey);
    c.Member("m_oDamageName", &R::m_oDamageName);
    c.Member("m_oDamageDescription", &R::m_oDamageDescription);
    c.Member("m_uiRepairPriority", &R::m_uiRepairPriority);
    c.Member("m_aRepairComponents", &R::m_aRepairComponents);
    c.Member("m_fMinRepairTime", &R::m_fMinRepairTime);
    c.Member("m_fRepairTimeStep", &R::m_fRepairTimeStep);
}

// The entry type has a description of its own because the area below registers an array of these
// entries.
ZUN_METADATA_DEFINE(DB::VehicleDamageArea::SDamageEntry, "DB::VehicleDamageArea::SDamageEntry")
{
    using R = DB::VehicleDamageArea::SDamageEntry;
    c.Member("Importance", &R::Importance);
    c.Member("ID", &R::ID);
}

ZUN_METADATA_DEFINE(DB::VehicleDamageArea, "DB::VehicleDamageArea")
{
    using R = DB::VehicleDamageArea;
    c.Member("m_oHash", &R::m_oHash);
    c.Member("m_szName", &R::m_szName);
    c.Member("m_oAreaName", &R::m_oAreaName);
    c.Member("m_aVehicleDamages", &R::m_aVehicleDamages);
}

ZUN_METADATA_DEFINE(DB::VehicleRepairComponent, "DB::VehicleRepairComponent")
{
    using R = DB::VehicleRepairComponent;
    c.Member("m_oKey", &R::m_oKey);
    c.Member("m_uiRepairTime", &R::m_uiRepairTime);
    c.Member("m_bTimeDependsOnDamage", &R::m_bTimeDependsOnDamage);
    c.Member("m_bStatusDependsOnDamage", &R::m_bStatusDependsOnDamage);
}

ZUN_METADATA_DEFINE(DB::VehicleDamageConfig::GraphicalConditionBinding,
                    "DB::VehicleDamageConfig::GraphicalConditionBinding")
{
    using R = DB::VehicleDamageConfig::GraphicalConditionBinding;
    c.Member("m_szIconName", &R::m_szIconName);
    c.Member("m_oIconKey", &R::m_oIconKey);
    c.Member("m_aRepairComponents", &R::m_aRepairComponents);
}

// Only the members listed here are registered. The damage levels, dirt components, wrecked vehicle
// penalty and blink threshold are filled by Read but are not part of this description.
ZUN_METADATA_DEFINE(DB::VehicleDamageConfig, "DB::VehicleDamageConfig")
{
    using R = DB::VehicleDamageConfig;
    c.Member("m_uiInitialAvailableTime", &R::m_uiInitialAvailableTime);
    c.Member("m_fPenaltySecondsPerHalfMinute", &R::m_fPenaltySecondsPerHalfMinute);
    c.Member("m_fMaxPenaltyTime", &R::m_fMaxPenaltyTime);
    c.Member("m_aDamages", &R::m_aDamages);
    c.Member("m_aDamageAreas", &R::m_aDamageAreas);
    c.Member("m_aRepairComponents", &R::m_aRepairComponents);
    c.Member("m_aGraphicalConditionBinding", &R::m_aGraphicalConditionBinding);
}

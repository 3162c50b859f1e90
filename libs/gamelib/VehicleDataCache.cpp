// Reading the vehicles' physics settings files and keeping what was read.
#include "libs/gamelib/VehicleDataCache.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/physics/Damper.h"
#include "libs/physics/RangeRow.h"
#include "libs/physics/TransmissionPart.h"
#include "libs/physics/XmlText.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

namespace {

// Turns the XML settings of a car into property records and keeps them in two linked lists: one of
// base files, one of base and variant pairs. GetComposed finds or makes a pair's node, Compose
// copies the base record from GetBase and reads the variant over it, and ReadFile hands each
// section of the file to its own reader. Every reader writes into a record that already holds
// values, so a key absent from a file keeps what was there, unless its reader says otherwise. The
// first unreadable value of a file lands in m_fault; ReadFile turns it into m_refusal, which
// callers must copy to their node before the next file is read.
const ZUN::LogContext s_log("/GAME/PHYSICS");
constexpr size_t kMaxReports = 64;
constexpr float kDegreesToRadians = 0.017453292f;

// The element's own name as narrow text.
ZUN::TString NameOf(const CXR_XmlElement& e) { return ZUN::Utf16ToUtf8(e.GetNameView()); }

// The text the element carries (its first child's), as narrow text.
ZUN::TString ValueOf(const CXR_XmlElement& e)
{
    // An element without children gives empty text, which several readers take as a key to leave
    // alone.
    if (!e.GetFirstChild()) return {};
    return ZUN::Utf16ToUtf8(e.GetValue());
}

// A key's text that its kind of value cannot read ("six" for a number, "maybe" for a
// flag): the first of a file is kept as the reason the file is refused. The value classes
// of the reflection judge the text, as they do for every other data file.
void CheckText(const ZUN::Metadata::Type* kind, std::string_view key, const ZUN::TString& text, std::string& fault)
{
    // CheckText of the kind returns null for good text and otherwise a description of what was
    // expected. Later faults of the same file are dropped, since only the first is kept.
    const char* expected = kind->CheckText(text.c_str(), nullptr);
    if (!expected || !fault.empty()) return;
    fault = "\"" + std::string(key) + "\": \"" + text + "\" is not " + expected;
}

float FloatOf(const ZUN::TString& text, std::string_view key, std::string& fault)
{
    // Judging and converting are separate: text that fails the check still yields a number, and
    // the caller still stores it. With "six" strtof gives 0 while the fault records the reason, so
    // a refused file's record is filled all the same.
    CheckText(ZUN::Metadata::GetRealTypeHandler(), key, text, fault);
    return std::strtof(text.c_str(), nullptr);
}
int32_t IntOf(const ZUN::TString& text, std::string_view key, std::string& fault)
{
    CheckText(ZUN::Metadata::GetIntTypeHandler(), key, text, fault);
    return int32_t(std::strtol(text.c_str(), nullptr, 10));
}
bool BoolOf(const ZUN::TString& text, std::string_view key, std::string& fault)
{
    CheckText(ZUN::Metadata::GetBoolTypeHandler(), key, text, fault);
    // Only "true", in any letter case, gives true; any other text gives false, whatever the check
    // said about it.
    return ZUN::EqualsNoCaseAscii(text, "true");
}

// An attribute as a number; 0 without one.
float FloatAttribute(const CXR_XmlElement& e, const char* name, std::string& fault)
{
    // The fault names the element and attribute together, as in "Engine.maxDamage", because the
    // attribute name alone may occur in several sections.
    const char16_t* text = e.FindAttribute(std::string_view(name));
    return text ? FloatOf(ZUN::Utf16ToUtf8(text), NameOf(e) + "." + name, fault) : 0.0f;
}

using Physics::XmlText::Fraction;

// The elements among a node's children (texts and comments skipped).
template <typename F>
void ForEachChild(const CXR_XmlElement& e, F&& f)
{
    for (const CXR_XmlElement* c = e.GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement()) f(*c);
}

// A key table: a name and where its value goes.
template <typename Record>
struct FloatKey {
    // The member pointer lets one lookup serve every record type: each reader lists its names and
    // fields, and the key's text never has to be compared in a chain of its own.
    const char* name;
    float Record::*member;
};

// Names must match exactly, letter case included. False means the table has no such name and
// nothing was written, so the caller can try a second table or report the key.
template <typename Record, size_t N>
bool ReadFloatKey(const FloatKey<Record> (&keys)[N], const ZUN::TString& name, const ZUN::TString& value,
                  Record& record, std::string& fault)
{
    for (const FloatKey<Record>& k : keys)
        if (name == k.name) {
            record.*(k.member) = FloatOf(value, name, fault);
            return true;
        }
    return false;
}

// Refuses a name that is null or empty, starts at a root, holds a colon, or has ".." as a whole
// part. "a/../b" is refused at its second part, while "a..b" and "..a" pass, as do separators
// inside the name.
bool IsUnsafeName(const char* name)
{
    if (!name || !*name) return true;
    if (name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return true;
    // ".." as a whole path part climbs out of the vehicles' folder.
    const char* p = name;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return true;
        // Steps over the separator, or stays on the terminator so that the outer loop ends.
        p = *end ? end + 1 : end;
    }
    return false;
}

void CopyPath(char (&out)[VehicleDataCache::kPathCapacity], const char* path)
{
    // A path that does not fit leaves the output empty, never cut short, since a cut path could
    // name another file. The longest that fits has kPathCapacity - 1 characters, and the extra
    // byte copied is the terminator.
    out[0] = '\0';
    if (!path) return;
    const size_t n = std::strlen(path);
    if (n >= VehicleDataCache::kPathCapacity) return;
    std::memcpy(out, path, n + 1);
}

// Decides whether two requests mean the same node. Letter case is ignored and null equals empty,
// but '/' and '\\' differ, so the same file spelled with other separators gets a node of its own.
bool SamePath(const char* a, const char* b)
{
    return ZUN::EqualsNoCaseAscii(std::string_view(a ? a : ""), std::string_view(b ? b : ""));
}

} // namespace

// --- The cache

VehicleDataCache* VehicleDataCache::GetInstance()
{
    // Made on the first call. After DeleteInstance the next call starts again with empty lists.
    if (!s_instance) s_instance = MemNew<VehicleDataCache>();
    return s_instance;
}

// Frees every node as well, so pointers handed out by GetBase and GetComposed end here.
void VehicleDataCache::DeleteInstance()
{
    MemDeleteObject(s_instance);
    s_instance = nullptr;
}

VehicleDataCache::~VehicleDataCache()
{
    DeleteList(m_baseList);
    DeleteList(m_composedList);
}

void VehicleDataCache::DeleteList(Node*& list)
{
    while (list) {
        // The link is read before the node is freed. The list is taken by reference, so the member
        // itself ends up null.
        Node* next = list->Next;
        MemDeleteObject(list);
        list = next;
    }
}

size_t VehicleDataCache::GetBaseCount() const
{
    size_t n = 0;
    for (const Node* p = m_baseList; p; p = p->Next) ++n;
    return n;
}

size_t VehicleDataCache::GetComposedCount() const
{
    size_t n = 0;
    for (const Node* p = m_composedList; p; p = p->Next) ++n;
    return n;
}

// Builds the path of a car's settings file: car "abc" and set "base" give
// Data\Physics\Vehicles\abc\base.xml. On false the output is an empty string, whatever the reason.
bool VehicleDataCache::MakePath(const char* car, const char* set, char (&out)[kPathCapacity])
{
    out[0] = '\0';
    if (IsUnsafeName(car) || IsUnsafeName(set)) return false;
    const int n = std::snprintf(out, kPathCapacity, "Data\\Physics\\Vehicles\\%s\\%s.xml", car, set);
    // snprintf returns the length the full text needs, so a result equal to the capacity already
    // means that the last character was cut.
    if (n < 0 || size_t(n) >= kPathCapacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// The car's name is the folder that holds the file: "Vehicles\abc\base.xml" gives "abc". Text
// without a separator is returned whole, and null gives an empty name.
std::string VehicleDataCache::CarNameFromTuningFile(const char* tuningFile)
{
    if (!tuningFile) return {};
    std::string path(tuningFile);
    const size_t last = path.find_last_of("/\\");
    if (last == std::string::npos) return path;
    // With the only separator at position 0, last - 1 would wrap round and search the whole string
    // again; the guard makes "/base.xml" give an empty name instead.
    const size_t before = last == 0 ? std::string::npos : path.find_last_of("/\\", last - 1);
    return path.substr(before == std::string::npos ? 0 : before + 1, last - (before == std::string::npos ? 0 : before + 1));
}

// A node is kept even when its file could not be read: it then holds the defaults, and the file is
// not tried again until a reload. A reload refills the node in place, so earlier pointers to it
// stay good. Null comes back only when no node could be allocated.
VehicleDataCache::Node* VehicleDataCache::GetBase(const char* basePath, bool reload)
{
    for (Node* p = m_baseList; p; p = p->Next)
        if (SamePath(p->BasePath, basePath)) {
            if (reload) ResetAndLoad(*p);
            return p;
        }
    Node* node = MemNew<Node>();
    if (!node) return nullptr;
    node->Next = m_baseList;
    m_baseList = node;
    CopyPath(node->BasePath, basePath);
    ResetAndLoad(*node);
    return node;
}

VehicleDataCache::Node* VehicleDataCache::GetComposed(const char* basePath, const char* variantPath, bool reload)
{
    for (Node* p = m_composedList; p; p = p->Next)
        if (SamePath(p->BasePath, basePath) && SamePath(p->VariantPath, variantPath)) {
            // Read once: only a reload reads the files again.
            if (reload) Compose(*p, true);
            return p;
        }
    Node* node = MemNew<Node>();
    if (!node) return nullptr;
    node->Next = m_composedList;
    m_composedList = node;
    CopyPath(node->BasePath, basePath);
    CopyPath(node->VariantPath, variantPath);
    // A new pair takes the base as it is cached; only a base not yet in its list is read from
    // disk.
    Compose(*node, false);
    return node;
}

void VehicleDataCache::Compose(Node& node, bool reload)
{
    Node* base = GetBase(node.BasePath, reload);
    if (base)
        node.Record = base->Record;
    else
        ResetToDefaults(node.Record);
    // Taken from the base's node and not from m_refusal, because a cached base reads no file here
    // and m_refusal could then belong to another car.
    node.Refusal = base ? base->Refusal : std::string();
    if (node.VariantPath[0]) {
        // Read over the copied base record, so the variant needs only the keys it changes. If the
        // variant file is missing the pair equals its base, with no report.
        ReadFile(node.Record, node.VariantPath);
        // The base's refusal comes first; the variant's counts only when the base was accepted.
        if (node.Refusal.empty()) node.Refusal = m_refusal;
    }
}

void VehicleDataCache::ResetAndLoad(Node& node)
{
    // The reset has to come first: the file may leave out any key, and on a reload the values of
    // the earlier reading would otherwise remain.
    ResetToDefaults(node.Record);
    if (!ReadFile(node.Record, node.BasePath)) Report("no settings file %s: the defaults hold", node.BasePath);
    // Copied at once, since the next ReadFile clears m_refusal.
    node.Refusal = m_refusal;
}

void VehicleDataCache::ResetToDefaults(GameVehicleProperties& record)
{
    // Starts from a fresh object and not from the record's old one, so fields not listed below
    // return to their type's own defaults.
    Physics::Vehicle::Properties v;
    v.CheckSuspensionMaxCompression = true;
    // Kept in radians: 100 degrees become about 1.745. ReadVehicle converts the same key, and only
    // that one; the drift angles below stay as the file writes them.
    v.maxSteeringWheelAngle = 100.0f * kDegreesToRadians;
    v.directWheelRotationFactor = 0.0f;
    v.fullMainBrakeTime = 0.0f;
    v.fullSecondaryBrakeTime = 0.0f;
    v.fMass = 2000.0f;
    v.fInertiaX = 1.2f;
    v.fInertiaY = 1.3f;
    v.fInertiaZ = 0.4f;
    v.fMinSteerRadius = 5.0f;
    v.fMinBackSteerRadius = 5.0f;
    v.fBrakeMultiplierWhenAccelerating = 1.0f;
    v.minDriftAngle = 30.0f;
    v.minDriftAngleForCounterSteer = 10.0f;
    v.counterSteerReactionTime = 0.1f;
    v.fSteerLinearity = 1.0f;
    v.fFrontUpReboundTime = 1.0f;
    v.fRearUpReboundTime = 1.0f;
    v.fWaterDrag = 0.0f;
    v.fMaxWaterLevel = 0.0f;
    v.fBrakeForce = 2100.0f;
    v.fRearBrakeForce = -1.0f;
    v.fBrakeBalance = 1.0f;
    v.fCGHeight = 0.1f;
    v.fCGPosition = 0.0f;
    v.fWeightDPFront = -11.0f;
    v.fMinSlipStreamSpeed = 50.0f;
    v.fMaxSlipStreamSpeed = 200.0f;
    v.fMinSlipstreamDistance = 0.0f;
    v.fSlowMaxSlipstreamDistance = 10.0f;
    v.fMaxSlipstreamDistance = 100.0f;
    v.fSlowMaxSlipstreamSideDistance = 1.0f;
    v.fMaxSlipstreamSideDistance = 8.0f;
    v.fWheelbase = -1.0f;
    record.Vehicle = v;
    record.Front = Physics::Wheel::Properties();
    record.Rear = Physics::Wheel::Properties();
    record.Engine = Physics::Engine::Properties();
    record.DamageProperties = GameVehicleProperties::Damage();
    record.ResetSteerFilters();
    // The array holds raw pointers that the record owns, so each element is freed before Clear
    // forgets them.
    for (Physics::VehicleElement::Properties* e : record.VehicleElement)
        if (e) MemDeleteObject(e);
    record.VehicleElement.Clear();
}

void VehicleDataCache::Report(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer message at 511 characters and still ends it with a terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign from a file name or key is not read
    // as a format again.
    s_log.Log(1, "VehicleDataCache: %s", text);
    // Keeps the latest 64 messages: the 65th pushes out the oldest.
    if (m_reports.size() >= kMaxReports) m_reports.erase(m_reports.begin());
    m_reports.emplace_back(text);
}

// --- Files

bool VehicleDataCache::ReadFile(GameVehicleProperties& record, const char* path)
{
    // Both texts are cleared before the early returns, so a file that is missing does not inherit
    // the refusal of the one read before. The result only says whether a root element was found; a
    // file with a bad value still returns true, and m_refusal tells of it.
    m_fault.clear();
    m_refusal.clear();
    if (!path || !*path) return false;
    CXR_XmlDoc* doc = GetXmlManager()->Open(path, true);
    if (!doc) return false;
    const bool loaded = GetXmlManager()->LoadDocument(doc, false);
    const CXR_XmlElement* root = loaded ? doc->GetRootElement() : nullptr;
    // Sections are applied in the order they stand in the file. "Wheels" writes both axles, so a
    // "Front" after it refines the front axle, while a "Front" before it is overwritten key by
    // key.
    if (root)
        ForEachChild(*root, [&](const CXR_XmlElement& c) {
            const ZUN::TString name = NameOf(c);
            if (name == "Vehicle")
                ReadVehicle(c, record.Vehicle);
            else if (name == "Wheels")
                ReadWheels(c, &record.Front, &record.Rear);
            else if (name == "Front")
                ReadWheels(c, &record.Front, nullptr);
            else if (name == "Rear")
                ReadWheels(c, &record.Rear, nullptr);
            else if (name == "Engine")
                ReadEngine(c, record.Engine);
            else if (name == "InputFilter")
                ReadInputFilter(c, record);
            else if (name == "DamageProperties")
                ReadDamage(c, record.DamageProperties);
            else if (name == "VehicleElement")
                ReadElement(c, record);
        });
    // Runs whether or not the document loaded. Names and values were copied out as text before
    // this, and root is only compared with null afterwards.
    GetXmlManager()->Close(doc);
    if (!m_fault.empty()) {
        // The path is put in front here because the section readers know only the key that failed.
        m_refusal = std::string(path) + ": " + m_fault;
        Report("%s", m_refusal.c_str());
    }
    return root != nullptr;
}

void VehicleDataCache::ReadElement(const CXR_XmlElement& e, GameVehicleProperties& record)
{
    XmlMetadataSerializer loader;
    auto* element = static_cast<Physics::VehicleElement::Properties*>(
        loader.ReadRootObject(&e, Physics::VehicleElement::Properties::GetMetaClass()));
    // Two failures are told apart: an error from the loader refuses the file, while an element of
    // a class it does not know is skipped with a report and the rest of the file still counts.
    if (!element && !loader.GetError().empty()) {
        if (m_fault.empty()) m_fault = loader.GetError();
        return;
    }
    if (!element) {
        Report("a vehicle element of an unknown class is skipped");
        return;
    }
    // An element whose ID is already present takes the old one's place in the array. This is how a
    // variant replaces an element of its base, and within one file the last of two equal IDs wins.
    for (Physics::VehicleElement::Properties*& old : record.VehicleElement)
        if (old && old->ID == element->ID) {
            MemDeleteObject(old);
            old = element;
            return;
        }
    // The record owns the element only once PushBack has taken it; on failure it has to be freed
    // here.
    if (!record.VehicleElement.PushBack(element)) MemDeleteObject(element);
}

// --- Sections

void VehicleDataCache::ReadVehicle(const CXR_XmlElement& e, Physics::Vehicle::Properties& v)
{
    using P = Physics::Vehicle::Properties;
    // Several names in the file differ from their fields, such as "fDriftMinAngle" for
    // minDriftAngle, so renaming a field must not touch the text beside it.
    static const FloatKey<P> kKeys[] = {
        {"directWheelRotationFactor", &P::directWheelRotationFactor},
        {"fFullMainBrakeTime", &P::fullMainBrakeTime},
        {"fFullSecondaryBrakeTime", &P::fullSecondaryBrakeTime},
        {"fMass", &P::fMass},
        {"fInertiaX", &P::fInertiaX},
        {"fInertiaY", &P::fInertiaY},
        {"fInertiaZ", &P::fInertiaZ},
        {"fMinSteerRadius", &P::fMinSteerRadius},
        {"fMinBackSteerRadius", &P::fMinBackSteerRadius},
        {"fBrakeMultiplierWhenAccelerating", &P::fBrakeMultiplierWhenAccelerating},
        {"fDriftMinAngle", &P::minDriftAngle},
        {"fDriftMinAngleForCounterSteer", &P::minDriftAngleForCounterSteer},
        {"fCounterSteerReactionTime", &P::counterSteerReactionTime},
        {"fSteerLinearity", &P::fSteerLinearity},
        {"fFrontUpReboundTime", &P::fFrontUpReboundTime},
        {"fRearUpReboundTime", &P::fRearUpReboundTime},
        {"fWaterDrag", &P::fWaterDrag},
        {"fMaxWaterLevel", &P::fMaxWaterLevel},
        {"fBrakeForce", &P::fBrakeForce},
        {"fRearBrakeForce", &P::fRearBrakeForce},
        {"fBrakeBalance", &P::fBrakeBalance},
        {"fCGHeight", &P::fCGHeight},
        {"fCGPosition", &P::fCGPosition},
        {"fWeightDPFront", &P::fWeightDPFront},
        {"fMinSlipStreamSpeed", &P::fMinSlipStreamSpeed},
        {"fMaxSlipStreamSpeed", &P::fMaxSlipStreamSpeed},
        {"fMinSlipstreamDistance", &P::fMinSlipstreamDistance},
        {"fSlowMaxSlipstreamDistance", &P::fSlowMaxSlipstreamDistance},
        {"fMaxSlipstreamDistance", &P::fMaxSlipstreamDistance},
        {"fSlowMaxSlipstreamSideDistance", &P::fSlowMaxSlipstreamSideDistance},
        {"fMaxSlipstreamSideDistance", &P::fMaxSlipstreamSideDistance},
        {"fWheelbase", &P::fWheelbase},
    };
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        // The class of this transmission is chosen by the file, so the reflection loader builds it
        // and no key table is used. The older "Transmission" section below fills the three
        // differentials instead.
        if (name == "NewTransmission") {
            XmlMetadataSerializer loader;
            auto* t = static_cast<Physics::TransmissionPart::Properties*>(
                loader.ReadRootObject(&c, Physics::TransmissionPart::Properties::GetMetaClass()));
            if (!t && !loader.GetError().empty() && m_fault.empty()) m_fault = loader.GetError();
            if (!t) {
                Report("NewTransmission of an unknown class is skipped");
                return;
            }
            // The old part is freed only after a new one has been read, so a section that fails
            // leaves the earlier transmission in place.
            if (v.Transmission) MemDeleteObject(v.Transmission);
            v.Transmission = t;
            return;
        }
        if (name == "Transmission") return ReadTransmission(c, v);
        const ZUN::TString value = ValueOf(c);
        // These two keys need more than a plain copy. The angle is written in degrees: 450 is
        // stored as about 7.854 radians. A name that no table knows passes here without a report.
        if (name == "CheckSuspensionMaxCompression")
            v.CheckSuspensionMaxCompression = BoolOf(value, name, m_fault);
        else if (name == "maxSteeringWheelAngle")
            v.maxSteeringWheelAngle = FloatOf(value, name, m_fault) * kDegreesToRadians;
        else
            ReadFloatKey(kKeys, name, value, v, m_fault);
    });
}

void VehicleDataCache::ReadWheels(const CXR_XmlElement& e, Physics::Wheel::Properties* first,
                                  Physics::Wheel::Properties* second)
{
    using W = Physics::Wheel::Properties;
    using S = Physics::Suspension::Properties;
    // This table is tried before the wheel table, and a name found here never reaches the other.
    // The two share no name now; a name added to both would go to the suspension alone.
    static const FloatKey<S> kSuspensionKeys[] = {
        {"fSpringStiffness", &S::m_springStiffness}, {"fMaxTravel", &S::m_maxCompression},
        {"fExtraTravel", &S::m_extraCompression},    {"fMaxSpeed", &S::m_maxSpeed},
        {"fRestCompression", &S::m_restCompression},
    };
    static const FloatKey<W> kWheelKeys[] = {
        {"fInertia", &W::fInertia}, {"fMass", &W::fMass},          {"fRadius", &W::fRadius},
        {"fTrack", &W::track},      {"fSpacerWidth", &W::spacerWidth}, {"slipCorrection", &W::slipCorrection},
    };
    // A null entry is an axle this section does not describe: "Front" and "Rear" pass one record,
    // "Wheels" passes both.
    Physics::Wheel::Properties* wheels[2] = {first, second};
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        if (name == "Damper") {
            XmlMetadataSerializer loader;
            auto* damper = static_cast<Physics::Damper::Properties*>(
                loader.ReadRootObject(&c, Physics::Damper::Properties::GetMetaClass()));
            if (!damper && !loader.GetError().empty() && m_fault.empty()) m_fault = loader.GetError();
            if (!damper) {
                Report("a damper of an unknown law is skipped");
                return;
            }
            // One damper is read and offered to each axle, then freed. This holds only as long as
            // SetDamperProperties keeps no pointer to the object it is given.
            for (W* w : wheels)
                if (w) w->suspension.SetDamperProperties(damper);
            MemDeleteObject(damper);
            return;
        }
        const ZUN::TString value = ValueOf(c);
        // The text is converted once for each axle; a bad value is still recorded only once,
        // because the first fault stays.
        for (W* w : wheels) {
            if (!w) continue;
            // fTraction is a number in the file but only a switch in the record: 0 makes the wheel
            // free, and any other value, 0.5 for instance, makes it driven.
            if (name == "bAnalyticStep")
                w->suspension.m_oscillatorIntegration = BoolOf(value, name, m_fault);
            else if (name == "fTraction")
                w->bTractive = FloatOf(value, name, m_fault) != 0.0f;
            else if (name == "fDiscHeatingPercentage")
                w->discHeatingPercentage = FloatOf(value, name, m_fault);
            else if (name == "fDissipationMultiplier")
                w->dissipationMultiplier = FloatOf(value, name, m_fault);
            else if (!ReadFloatKey(kSuspensionKeys, name, value, w->suspension, m_fault))
                ReadFloatKey(kWheelKeys, name, value, *w, m_fault);
        }
    });
}

namespace {

// The gear a change-point name leads to: toNeutral 0, toFirst 1 ... toSixth 6; -1 else.
int GearOfChangePoint(const ZUN::TString& name)
{
    // The position in the array is the gear itself, so the order must not change, and the loop's 7
    // has to follow the number of names.
    static const char* const kNames[] = {"toNeutral", "toFirst", "toSecond", "toThird", "toFourth", "toFifth", "toSixth"};
    for (int i = 0; i < 7; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

} // namespace

void VehicleDataCache::ReadEngine(const CXR_XmlElement& e, Physics::Engine::Properties& engine)
{
    using E = Physics::Engine::Properties;
    static const FloatKey<E> kKeys[] = {
        {"fRpmIdle", &E::fRpmIdle},
        {"fRpmLimiter", &E::fRpmLimiter},
        {"fRpmAutoLimiter", &E::fRpmAutoLimiter},
        {"fRpmOverRev", &E::fRpmOverRev},
        {"fMaxTorque", &E::fMaxTorque},
        {"fReleaseThrottle", &E::fReleaseThrottle},
        {"fChangeDownThrottle", &E::fChangeDownThrottle},
        {"fZeroTorqueThrottle", &E::zeroTorqueThrottle},
        {"fFinalRatio", &E::fFinalRatio},
        {"fShiftTime", &E::fShiftTime},
        {"fInertia", &E::fInertia},
        {"fBackfireTorqueThreshold", &E::fBackfireTorqueThreshold},
        {"fBackfireTorqueDeltaDown", &E::fBackfireTorqueDeltaDown},
        {"fBackfireTimeThreshold", &E::fBackfireTimeThreshold},
        {"fBackfireMinRpm", &E::fBackfireMinRpm},
        {"extraShiftTimeWhenBroken", &E::fSynchronizerShiftTimeFactor},
        {"waitTimeForSkippedGear", &E::fMissedGearShiftTime},
        {"automaticGearOverrideTime", &E::fManualShiftHoldTime},
    };
    // The flag counterpart of FloatKey, needed in this reader alone.
    struct BoolKey {
        const char* name;
        bool E::*member;
    };
    static const BoolKey kBools[] = {
        {"bHasReverse", &E::hasReverse},         {"bBackfireGearUp", &E::bBackfireGearUp},
        {"bBackfireGearDown", &E::bBackfireGearDown}, {"bHasTurbo", &E::hasTurbo},
        {"allowOverRevsOnDownShift", &E::allowOverRevsOnDownShift},
    };
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        if (name == "TurboCharger") return ReadTurbo(c, engine.turboProperties);
        if (name == "afGearRatios") {
            // The ratios are taken by position, so the first element fills index 0 and so on up to
            // kGearRatioCount.
            ReadValueList(c, engine.afGearRatios, Physics::Engine::kGearRatioCount, "afGearRatios");
            return;
        }
        if (name == "engineMapping") {
            const char16_t* index = c.FindAttribute(std::string_view("index"));
            // Rows are counted from 1 in the file. A missing index gives 0 and is dropped like any
            // other row out of range; text that is not a number is dropped too, and also refuses
            // the file.
            const int32_t row = index ? IntOf(ZUN::Utf16ToUtf8(index), "engineMapping.index", m_fault) : 0;
            if (row < 1 || row > Physics::Engine::kMappingCount) {
                Report("Engine: engineMapping index %d has no row (1 to %d); dropped", row, Physics::Engine::kMappingCount);
                return;
            }
            // The mappings lie one after another in a flat array: row 3 starts at 2 *
            // kMappingPoints.
            ReadValueList(c, engine.engineMappings + size_t(row - 1) * Physics::Engine::kMappingPoints,
                          Physics::Engine::kMappingPoints, "engineMapping");
            return;
        }
        // The three kinds of change point share the loop below and differ only in their target
        // array and in the offset from the gear shifted to, to the gear shifted from.
        float* points = nullptr;
        int offset = 0;
        if (name == "changeUpPoints") {
            points = engine.afUpShiftFractions;
            offset = -1; // toFirst shifts up from neutral
        } else if (name == "changeDownPoints") {
            points = engine.afDownShiftFractions;
            offset = 1; // toNeutral shifts down from first
        } else if (name == "changeDownPointsWithThrottle") {
            points = engine.afAccelDownShiftFractions;
            offset = 1;
        }
        if (points) {
            ForEachChild(c, [&](const CXR_XmlElement& point) {
                const ZUN::TString pointName = NameOf(point);
                const int gear = GearOfChangePoint(pointName);
                // The slot is the gear being left. Going up, toFirst is 1 - 1 = 0 and toSixth is
                // 5; going down, toNeutral is 0 + 1 = 1 and toFifth is 6. Slot 3 therefore belongs
                // to toFourth in the up table and to toSecond in a down table.
                const int slot = gear < 0 ? -1 : gear + offset;
                // Up-points run to sixth, down-points from neutral to fifth.
                if (slot < 0 || slot > Physics::Engine::kMaxGears || (offset < 0 && gear == 0) ||
                    (offset > 0 && gear == 6)) {
                    Report("Engine: %s has no point %s", name.c_str(), pointName.c_str());
                    return;
                }
                // A point without text keeps the value it had.
                if (point.GetFirstChild()) points[slot] = FloatOf(ValueOf(point), name + "." + pointName, m_fault);
            });
            return;
        }
        const ZUN::TString value = ValueOf(c);
        // An empty key keeps the earlier value and is neither checked nor reported.
        if (value.empty()) return;
        if (name == "iNumGears") {
            engine.iNumGears = IntOf(value, name, m_fault);
            return;
        }
        for (const BoolKey& k : kBools)
            if (name == k.name) {
                engine.*(k.member) = BoolOf(value, name, m_fault);
                return;
            }
        // An unknown key is only reported; it does not refuse the file as an unreadable value
        // does.
        if (!ReadFloatKey(kKeys, name, value, engine, m_fault)) Report("Engine: unknown key %s", name.c_str());
    });
}

void VehicleDataCache::ReadTurbo(const CXR_XmlElement& e, Physics::TurboCharger::Properties& turbo)
{
    using T = Physics::TurboCharger::Properties;
    static const FloatKey<T> kKeys[] = {
        {"turbineInertia", &T::m_turbineInertia},
        {"turbineFriction", &T::m_turbineFriction},
        {"powerReductionPercentage", &T::m_powerReductionPercentage},
        {"powerGainPercentage", &T::m_powerGainPercentage},
        {"minExhaustPressure", &T::m_minExhaustPressure},
        {"maxExhaustPressure", &T::m_maxExhaustPressure},
        {"maxRPM", &T::m_maxRPM},
        {"antilagFlameMinRpm", &T::m_antilagFlameMinRpm},
    };
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        const ZUN::TString value = ValueOf(c);
        if (value.empty()) return;
        // These two keys go through Fraction before they are stored. The power reduction and gain
        // percentages are in the table and stay as the file writes them.
        if (name == "RPMLossPercentageAtLimiter")
            turbo.m_RPMLossAtLimiter = Fraction(FloatOf(value, name, m_fault));
        else if (name == "maxThrottlePercentageForAntiLag")
            turbo.m_maxThrottleForAntiLag = Fraction(FloatOf(value, name, m_fault));
        else if (name == "hasAntiLag")
            turbo.m_antiLagEnabled = BoolOf(value, name, m_fault);
        else if (!ReadFloatKey(kKeys, name, value, turbo, m_fault))
            Report("TurboCharger: unknown key %s", name.c_str());
    });
}

void VehicleDataCache::ReadTransmission(const CXR_XmlElement& e, Physics::Vehicle::Properties& v)
{
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        // Each differential is read into its own part of the vehicle record, so a variant may
        // change one and leave the other two alone.
        if (name == "FrontDifferential")
            ReadDifferential(c, v.FrontDifferential);
        else if (name == "RearDifferential")
            ReadDifferential(c, v.RearDifferential);
        else if (name == "CentralDifferential")
            ReadDifferential(c, v.CentralDifferential);
        else
            Report("Transmission: unknown key %s", name.c_str());
    });
}

void VehicleDataCache::ReadDifferential(const CXR_XmlElement& e, Physics::Differential::Properties& d)
{
    using D = Physics::Differential::Properties;
    static const FloatKey<D> kKeys[] = {
        {"Balance", &D::Balance},           {"BalanceLimit", &D::BalanceLimit},
        {"ReleaseBalance", &D::ReleaseBalance}, {"ReleaseBalanceLimit", &D::ReleaseBalanceLimit},
        {"TorqueFactor", &D::TorqueFactor}, {"TorqueExponential", &D::TorqueExponential},
    };
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        const ZUN::TString value = ValueOf(c);
        if (value.empty()) return;
        // A key unknown to a differential is reported under "Transmission", the section it stands
        // in.
        if (!ReadFloatKey(kKeys, name, value, d, m_fault)) Report("Transmission: unknown key %s", name.c_str());
    });
    // A release side left at 0 follows the drive side.
    if (d.ReleaseBalance == 0.0f) d.ReleaseBalance = d.Balance;
    // Tested after all keys are in, so their order in the file does not matter. A limit written as
    // 0 is treated like one left out: with BalanceLimit 0.8 it becomes 0.8.
    if (d.ReleaseBalanceLimit == 0.0f) d.ReleaseBalanceLimit = d.BalanceLimit;
}

void VehicleDataCache::ReadDamage(const CXR_XmlElement& e, GameVehicleProperties::Damage& damage)
{
    using D = GameVehicleProperties::Damage;
    // The damage values are one flat array and the D:: constants are positions in it. The factor
    // groups are indexed by side below, so each needs three slots in a row.
    float* v = damage.values;
    // A side's factors share out a hit among the parts; a part's damage is a share of its
    // ruin; a speed range is a change of speed in km/h and what it multiplies a hit by.
    const auto ranged = [&](const CXR_XmlElement& c, const char* attribute, const std::string& key, float min,
                            float max) {
        // The value is returned and stored even when it is out of range; the range only decides
        // whether the file is refused. A maxDamage of 1.5 against 0 to 1 sets the fault, unless an
        // earlier one is already there.
        const float value = FloatAttribute(c, attribute, m_fault);
        if (!Physics::RangeRow{"", min, max}.Holds(value) && m_fault.empty())
            m_fault = Physics::RangeRow::Refusal(key, value, min, max);
        return value;
    };
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        // Front, rear and side become 0, 1 and 2, the step added to the three factor positions; -1
        // means the element is something else.
        int side = -1;
        if (name == "FrontCollisionDamages") side = 0;
        if (name == "RearCollisionDamages") side = 1;
        if (name == "SideCollisionDamages") side = 2;
        // All three factors are written each time, and an attribute left out counts as 0. A
        // variant that names a side must therefore give all of its factors, not just the changed
        // one.
        if (side >= 0) {
            v[D::kEngineFactor + side] = ranged(c, "engine", "DamageProperties." + name + ".engine", 0.0f, 10.0f);
            v[D::kSteerFactor + side] = ranged(c, "steer", "DamageProperties." + name + ".steer", 0.0f, 10.0f);
            v[D::kBrakesFactor + side] = ranged(c, "brakes", "DamageProperties." + name + ".brakes", 0.0f, 10.0f);
        } else if (name == "SpeedRange") {
            const char16_t* indexText = c.FindAttribute(std::string_view("index"));
            // Counted from 0, unlike the engine mappings. A missing index becomes -1 and is
            // dropped by the test below.
            const int32_t index = indexText ? IntOf(ZUN::Utf16ToUtf8(indexText), "SpeedRange.index", m_fault) : -1;
            if (index < 0 || index >= D::kSpeedRangeCount) {
                Report("Damage: SpeedRange index %d has no slot (0 to %d); dropped", index, D::kSpeedRangeCount - 1);
                return;
            }
            const std::string key = "DamageProperties.SpeedRange[" + std::to_string(index) + "].";
            // Each range takes two neighbouring slots, the speed first and its multiplier after
            // it: index 2 uses kSpeedRanges + 4 and + 5.
            v[D::kSpeedRanges + 2 * index] = ranged(c, "maxDeltaSpeed", key + "maxDeltaSpeed", 0.0f, 1000.0f);
            v[D::kSpeedRanges + 2 * index + 1] = ranged(c, "damageMultiplier", key + "damageMultiplier", 0.0f, 100.0f);
        } else if (name == "Engine" || name == "Steer" || name == "Brakes") {
            // The outer test has let only three names through, so the last choice can be nothing
            // but "Brakes".
            const int slot = name == "Engine" ? D::kEngineMax : name == "Steer" ? D::kSteerMax : D::kBrakesMax;
            v[slot] = ranged(c, "maxDamage", "DamageProperties." + name + ".maxDamage", 0.0f, 1.0f);
        } else {
            Report("Damage: unknown key %s", name.c_str());
        }
    });
}

void VehicleDataCache::ReadInputFilter(const CXR_XmlElement& e, GameVehicleProperties& record)
{
    // The order ties a device to its filter: keyboard is InputFilters[0], pad is 1 and
    // steeringWheel is 2. A larger kSteerFilterCount needs its name added here.
    static const char* const kDevices[GameVehicleProperties::kSteerFilterCount] = {"keyboard", "pad", "steeringWheel"};
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        if (name != "Settings") {
            Report("InputFilter: unknown key %s", name.c_str());
            return;
        }
        const char16_t* deviceText = c.FindAttribute(std::string_view("device"));
        const ZUN::TString device = deviceText ? ZUN::Utf16ToUtf8(deviceText) : ZUN::TString();
        // The first match reads the settings and leaves the lambda, so the report after the loop
        // is reached only by an unknown or missing device.
        for (int i = 0; i < GameVehicleProperties::kSteerFilterCount; ++i)
            if (device == kDevices[i]) return ReadSteerFilter(c, record.InputFilters[i]);
        Report("InputFilter: unknown device %s", device.c_str());
    });
}

void VehicleDataCache::ReadSteerFilter(const CXR_XmlElement& e, InputFilter::SpecialSteerFilterProperties& f)
{
    using F = InputFilter::SpecialSteerFilterProperties;
    static const FloatKey<F> kKeys[] = {
        {"fSteerK", &F::SteerK},
        {"fSteerDamp", &F::SteerDamp},
        {"fSteerFilterLinearity", &F::SteerLinearity},
        {"fSteerSpeedResponseFactor", &F::SteerSpeedResponseFactor},
        {"fSteerSpeedMultiplier", &F::SteerSpeedMultiplier},
        {"fSteerMultiplier", &F::SteerMultiplier},
        {"fExtraSteerAngle", &F::ExtraSteerAngle},
        {"fOverSteerMultiplier", &F::OverSteerMultiplier},
        {"fRealigningOverSteerMultiplier", &F::RealigningOverSteerMultiplier},
        {"fSteerBrakeMultiplier", &F::SteerBrakeMultiplier},
        {"fCounterSteerSpeedMultiplier", &F::CountersteerSpeedMultiplier},
    };
    // A record without its own realigning factor takes its over-steer factor.
    f.RealigningOverSteerMultiplier = 0.0f;
    // The factor was cleared just above so that each Settings element decides it afresh: one
    // inherited from the base file is not carried into a variant. The other keys do keep their
    // earlier values when absent.
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        const ZUN::TString name = NameOf(c);
        const ZUN::TString value = ValueOf(c);
        if (value.empty()) return;
        if (!ReadFloatKey(kKeys, name, value, f, m_fault)) Report("InputFilter: unknown key %s", name.c_str());
    });
    // Done after the loop because the over-steer factor may come later in the file. An over-steer
    // of 1.5 with no realigning key gives 1.5 for both.
    if (f.RealigningOverSteerMultiplier == 0.0f) f.RealigningOverSteerMultiplier = f.OverSteerMultiplier;
}

// Fills values by position; the names of the child elements are not looked at. A list shorter than
// capacity leaves the remaining slots as they were, and the return value tells how many were
// written.
size_t VehicleDataCache::ReadValueList(const CXR_XmlElement& e, float* values, size_t capacity, const char* section)
{
    size_t count = 0;
    size_t dropped = 0;
    ForEachChild(e, [&](const CXR_XmlElement& c) {
        // Values past the capacity are counted but never written or converted, which keeps the
        // loop within the array and still gives the true total for the message.
        if (count < capacity)
            values[count++] = FloatOf(ValueOf(c), section, m_fault);
        else
            ++dropped;
    });
    // More values than the record holds is no gearbox or torque curve of this car: refused.
    if (dropped && m_fault.empty())
        m_fault = "\"Engine." + std::string(section) + "\" holds " + std::to_string(count + dropped) +
                  " values, at most " + std::to_string(capacity);
    return count;
}

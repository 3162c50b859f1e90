/*
 * Builds named after-effect entries from XML, links them into parent chains and flattens a chain
 * into one settings block. LoadFile opens a document and hands it to ReadDocument, which creates
 * the entries and lists the files they name, then reads those files' values into the entries by
 * name, and last looks the parents up by name. That order matters, because each pass relies on
 * names the earlier one added. ComputeAll caches the blocks, and Resolve then answers from the
 * cache until new AfxParams values clear the computed flag. The weather steers reading and
 * lookups, so set it before loading.
 */
#include "libs/cameralib/core/VirtualCameraLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "libs/cameralib/afx/AfxTimeline.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/DataPaths.h"
#include "platform/engine/Log.h"

namespace cameralib {

namespace {

const char* const kWeatherNames[] = {"Any", "Sunny", "Wet", "Cloudy", "Rainy"};
const char* const kContextNames[] = {"Any", "Warm up", "Highlight", "Replay"};
// Longer parent chains than this are cut (data never nests so deep).
constexpr size_t kMaxChain = 64;

std::atomic<int> g_unnamedCounter{0};

ZUN::TString Attribute(const CXR_XmlElement& e, const char* name)
{
    // A missing attribute and an empty one both come back as an empty string, so callers cannot
    // tell them apart.
    const char16_t* text = e.FindAttribute(std::string_view(name));
    return text ? ZUN::Utf16ToUtf8(text) : ZUN::TString();
}

bool IsNamed(const CXR_XmlElement& e, const char* name)
{
    return e.IsElement() && XmlNames::EqualsUtf8(e.GetNameView(), name, true);
}

// The match is case-sensitive, and a null or unknown name gives 0, the same index as "Any". "Wet"
// gives 2 in the weather table, while "wet" gives 0.
int IndexIn(const char* const* table, int count, const char* name)
{
    for (int i = 0; name && i < count; ++i)
        if (std::strcmp(name, table[i]) == 0) return i;
    return 0;
}

} // namespace

VirtualCamera::VirtualCamera(VirtualCameraLibrary* owner) : library(owner)
{
    char text[64];
    std::snprintf(text, sizeof text, "Unnamed Params %d", g_unnamedCounter.fetch_add(1));
    name = text;
}

// The name is copied now and does not follow a later rename of the parent. ResolveParents looks
// the parent up again by this name, so the parent must have its final name before this call.
void VirtualCamera::SetParent(VirtualCamera* p)
{
    parent = p;
    parentName = p ? p->name : ZUN::TString();
}

void VirtualCamera::SetParentName(const char* text)
{
    parentName = text ? text : "";
    // The lookup misses an entry that has not been read yet. The pointer is then null until
    // ResolveParents repeats the search with the remembered name.
    parent = library ? library->Find(parentName.c_str()) : nullptr;
}

void VirtualCamera::Resolve(RenderLib::CXR_AfterEffectsConfig& out) const
{
    const VirtualCamera* chain[kMaxChain];
    ResolveChain(out, chain, 0);
}

// Recurses to the root first and applies values on the way back, so a child's values overwrite its
// ancestors'. With A's parent B and B's parent A, resolving A records A, then B, finds A already
// on the chain, and applies B, then A.
void VirtualCamera::ResolveChain(RenderLib::CXR_AfterEffectsConfig& out, const VirtualCamera** chain,
                                 size_t depth) const
{
    // A computed entry replaces the whole of out, including whatever the caller had in it, and its
    // ancestors are not visited.
    if (computed) {
        out = afx;
        return;
    }
    if (parent == this) return;
    chain[depth] = this;
    // The depth test comes first, so the highest index ever written is 63, the last slot of the
    // array Resolve provides.
    if (parent && depth + 1 < kMaxChain && std::find(chain, chain + depth + 1, parent) == chain + depth + 1)
        parent->ResolveChain(out, chain, depth + 1);
    parameters.ApplyTo(out);
}

// On an entry that is already computed, Resolve just hands back its own block, so a repeated call
// changes nothing until the flag is cleared.
void VirtualCamera::Compute()
{
    // The cache starts from what it held: a rebuild overlays the chain on it.
    RenderLib::CXR_AfterEffectsConfig block = afx;
    Resolve(block);
    afx = block;
    computed = true;
}

const AfxTimeline* VirtualCamera::FindTimeline() const
{
    const VirtualCamera* seen[kMaxChain];
    size_t n = 0;
    for (const VirtualCamera* v = this; v && n < kMaxChain; v = v->parent) {
        // A parent loop would otherwise be walked again up to the length limit, so the search ends
        // at the first entry met twice.
        if (std::find(seen, seen + n, v) != seen + n) break;
        seen[n++] = v;
        if (v->timeline) return v->timeline;
    }
    return nullptr;
}

// Uses the entry's own timeline and ignores its ancestors'. A caller that wants an inherited one
// goes through FindTimeline.
bool VirtualCamera::EvaluateTimeline(float trackPosition, RenderLib::CXR_AfterEffectsConfig& out) const
{
    return timeline && timeline->Evaluate(trackPosition, out);
}

VirtualCameraLibrary::VirtualCameraLibrary() { m_entries.Reserve(64); }

VirtualCameraLibrary::~VirtualCameraLibrary()
{
    for (VirtualCamera* entry : m_entries) MemDeleteObject(entry);
    m_entries.Destroy();
}

VirtualCamera& VirtualCameraLibrary::AppendEntry()
{
    // The list stores pointers, so its growth does not move the entries. Parent pointers, and the
    // reference ReadVirtualCamera holds while it recurses, depend on that.
    VirtualCamera* entry = MemNew<VirtualCamera>(this);
    ZUN_CHECK(entry && m_entries.PushBack(entry), "VirtualCameraLibrary::AppendEntry", "out of memory");
    return *entry;
}

VirtualCamera* VirtualCameraLibrary::Add(const char* name, VirtualCamera* parent)
{
    VirtualCamera& entry = AppendEntry();
    entry.name = name ? name : "";
    entry.SetParent(parent);
    // With the flag set, Resolve returns the block as filled in by the caller and takes nothing
    // from the parent.
    entry.computed = true;
    return &entry;
}

void VirtualCameraLibrary::SetWeather(const char* name)
{
    // Starting from 1 means this function cannot bring the library back to 0, its initial "no
    // weather" state. Even "Any" gives 1, as the loop skips index 0.
    m_weather = 1;
    for (int i = 1; name && i < 5; ++i)
        if (ZUN::EqualsNoCaseAscii(name, kWeatherNames[i])) m_weather = i;
}

const char* VirtualCameraLibrary::GetWeatherName() const
{
    return m_weather >= 0 && m_weather <= 4 ? kWeatherNames[m_weather] : kWeatherNames[0];
}

int VirtualCameraLibrary::WeatherFromName(const char* name) { return IndexIn(kWeatherNames, 5, name); }
int VirtualCameraLibrary::ContextFromName(const char* name) { return IndexIn(kContextNames, 4, name); }

// "fx\" with "\a.xml", "fx" with "a.xml", and "fx" with "\a.xml" all give "fx\a.xml".
ZUN::TString VirtualCameraLibrary::JoinPath(const char* folder, const char* name)
{
    ZUN::TString path = folder ? folder : "";
    const char* rest = name ? name : "";
    if (path.empty()) return rest;
    const bool folderEnds = path.back() == '\\';
    const bool nameStarts = *rest == '\\';
    if (folderEnds && nameStarts) ++rest;
    else if (!folderEnds && !nameStarts) path += '\\';
    return path + rest;
}

namespace {

// Why a document did not load: the XML layer's reason, or that it could not even be opened.
ZUN::TString DocumentFault(const ZUN::TString& path, const ScopedXmlDocument& document)
{
    const CXR_XmlDoc* doc = document.GetDocument();
    ZUN::TString why = doc ? doc->GetLastError() : ZUN::TString();
    if (why.empty()) why = doc ? "cannot read " + path : "cannot open " + path;
    return why;
}

// A listed file's name without its "[Track]" and the separators after it.
std::string_view WithoutTrackPrefix(std::string_view name)
{
    if (name.size() < 7 || !ZUN::EqualsNoCaseAscii(name.substr(0, 7), "[Track]")) return name;
    name.remove_prefix(7);
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    return name;
}

} // namespace

void VirtualCameraLibrary::Fault(const ZUN::TString& why)
{
    // The counter is tested before it is raised, so later faults are counted but do not replace
    // the first reason.
    if (m_loadFaults++ == 0) m_loadError = why;
}

// The file list is not cleared, so files named by earlier loads are read again. A fault in a
// listed file is recorded, yet the result is still true, because it speaks for the main document
// alone.
bool VirtualCameraLibrary::LoadFile(const char* file, const char* folder)
{
    m_file = file ? file : "";
    m_folder = folder ? folder : "";
    m_loadError.clear();
    m_loadFaults = 0;
    if (m_file.empty()) {
        Fault("no after-effect file named");
        return false;
    }
    const ZUN::TString path = JoinPath(folder, file);
    ScopedXmlDocument document(path.c_str());
    if (!document.IsLoaded() || !document.GetRoot()) {
        Fault(DocumentFault(path, document));
        return false;
    }
    ReadDocument(*document.GetRoot(), "", folder);
    return true;
}

void VirtualCameraLibrary::ReadDocument(const CXR_XmlElement& element, const char* ownerCamera, const char* folder)
{
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsElement()) ReadVirtualCamera(*child, nullptr, ownerCamera);
    // Every file listed so far is read again: a later document may name entries of an
    // earlier one's files.
    for (size_t i = 0; i < m_files.Count(); ++i) {
        const ZUN::TString& name = m_files[i];
        ZUN::TString path;
        if (name.size() >= 7 && ZUN::EqualsNoCaseAscii(std::string_view(name).substr(0, 7), "[Track]")) {
            // Without a track folder the file is skipped and no fault is recorded.
            if (m_trackFolder.empty()) continue;
            path = m_trackFolder + name.substr(7);
            // Folder and remainder may each bring a separator. "T\" with "[Track]\a.xml" first
            // gives "T\\a.xml", and the loop erases backslashes until no pair is left.
            for (size_t at; (at = path.find("\\\\")) != ZUN::TString::npos;) path.erase(at, 1);
        } else {
            path = JoinPath(folder, name.c_str());
        }
        ReadAfxParamsFile(path);
    }
    ResolveParents();
}

void VirtualCameraLibrary::ReadAfxParamsFile(const ZUN::TString& path)
{
    ScopedXmlDocument document(path.c_str());
    if (!document.IsLoaded() || !document.GetRoot()) {
        Fault(DocumentFault(path, document));
        return;
    }
    for (const CXR_XmlElement* child = document.GetRoot()->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!IsNamed(*child, "AfxParams")) continue;
        // Values for a name that no entry has are passed over without a fault, which is the normal
        // case for cameras the weather filter kept out.
        if (VirtualCamera* entry = Find(Attribute(*child, "VirtualCamera").c_str())) {
            ReadParameters(*entry, *child);
            entry->computed = false;
        }
    }
}

bool VirtualCameraLibrary::ReadVirtualCamera(const CXR_XmlElement& element, VirtualCamera* parent,
                                             const char* ownerCamera)
{
    const ZUN::TString fileName = Attribute(element, "FileName");
    const ZUN::TString color = Attribute(element, "DisplayColor");
    const int weather = WeatherFromName(Attribute(element, "Weather").c_str());
    const int context = ContextFromName(Attribute(element, "Context").c_str());
    const ZUN::TString parentName = Attribute(element, "ParentName");
    const bool defaultForExtern = ZUN::EqualsNoCaseAscii(Attribute(element, "DefaultForExtern"), "true");
    // A library without a weather of its own keeps every weather.
    if (m_filterByWeather && weather != 0 && m_weather != 0 && weather != m_weather) return false;

    VirtualCamera& entry = AppendEntry();
    entry.name = Attribute(element, "Name");
    // Numbers that cannot be parsed stay at 255, so "10, 20" gives 10, 20, 255. The casts below
    // keep the low eight bits, so 256 becomes 0.
    int rgb[3] = {255, 255, 255};
    std::sscanf(color.c_str(), "%d, %d, %d", &rgb[0], &rgb[1], &rgb[2]);
    entry.displayColor = ZUN::GColor{uint8_t(rgb[2]), uint8_t(rgb[1]), uint8_t(rgb[0]), 255};
    entry.weather = weather;
    entry.context = context;
    entry.fileName = fileName;
    entry.defaultForExtern = defaultForExtern;
    entry.ownerCamera = ownerCamera ? ownerCamera : "";
    // An explicit ParentName wins over the element this one is nested in.
    if (!parentName.empty()) entry.SetParentName(parentName.c_str());
    else entry.SetParent(parent);

    // An entry that names a file ignores its inline Params. Its values arrive later, when
    // ReadDocument goes through the listed files.
    if (!fileName.empty()) {
        AddFile(fileName.c_str());
    } else {
        for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling())
            if (IsNamed(*child, "Params")) {
                ReadParameters(entry, *child);
                break;
            }
    }
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling())
        if (IsNamed(*child, "VirtualCamera")) ReadVirtualCamera(*child, &entry, ownerCamera);
    return true;
}

void VirtualCameraLibrary::ReadParameters(VirtualCamera& entry, const CXR_XmlElement& element)
{
    entry.parameters.ReadElement(element, m_pTrackSpline);
    AfxParamSection* clut = entry.parameters.FindSection("CLUT");
    // The timeline belongs to the parameters, so the pointer has to be fetched again after each
    // read.
    entry.timeline = clut ? clut->GetController() : nullptr;
    if (IsNamed(element, "AfxParams")) entry.computed = false;
}

VirtualCamera* VirtualCameraLibrary::Find(const char* name) const
{
    if (!name) return nullptr;
    // When names repeat, the first entry wins here, whereas FindForCamera returns the last.
    for (VirtualCamera* entry : m_entries)
        if (entry->name == name) return entry;
    return nullptr;
}

VirtualCamera* VirtualCameraLibrary::FindDefault() const
{
    // Once the library has a weather, the match is exact: at "Wet" (2), a default marked "Any" (0)
    // is not chosen.
    for (VirtualCamera* entry : m_entries)
        if (entry->defaultForExtern && (m_weather == 0 || entry->weather == m_weather)) return entry;
    return nullptr;
}

// The name must not be null. For "Cam12", an entry "Cam1.Blur" matches, since its four letters
// before the dot begin the name, and it yields a block with the id of "Blur". Blocks are appended
// even when the result is null, and the library keeps no pointer to them.
VirtualCamera* VirtualCameraLibrary::FindForCamera(const char* name, AfxBlockList& ownBlocks) const
{
    VirtualCamera* found = nullptr;
    for (VirtualCamera* entry : m_entries) {
        const char* text = entry->name.c_str();
        const char* dot = std::strchr(text, '.');
        if (dot && std::strncmp(text, name, size_t(dot - text)) == 0) {
            auto* block = MemNew<RenderLib::CXR_AfterEffectsConfig>();
            if (block && ownBlocks.PushBack(block)) {
                // The resolved block carries the entry's identifier: the name comes after.
                entry->Resolve(*block);
                block->m_id = ZUN::CObjectId(dot + 1);
            } else {
                MemDeleteObject(block);
            }
        }
        if (entry->name == name) found = entry;
    }
    return found;
}

void VirtualCameraLibrary::ResolveParents()
{
    // Pointers set earlier are overwritten here. A remembered name comes first, even if it is not
    // found; the default serves entries that have an owner camera but no parent name.
    for (VirtualCamera* entry : m_entries) {
        if (!entry->parentName.empty()) entry->parent = Find(entry->parentName.c_str());
        else if (!entry->ownerCamera.empty()) entry->parent = FindDefault();
        else entry->parent = nullptr;
    }
}

bool VirtualCameraLibrary::AddFile(const char* name)
{
    if (!name) return false;
    // The prefix is removed before the check, so the part after it is judged as a path of its own.
    if (!ZUN::StaysInDataRoot(WithoutTrackPrefix(name))) {
        Fault(ZUN::TString(name) + ": leaves the data folder");
        return false;
    }
    for (const ZUN::TString& file : m_files)
        if (ZUN::EqualsNoCaseAscii(file, name)) return false;
    return m_files.PushBack(ZUN::TString(name)) != nullptr;
}

void VirtualCameraLibrary::ComputeAll()
{
    for (VirtualCamera* entry : m_entries) entry->Compute();
}

void VirtualCameraLibrary::CollectResources()
{
    m_collected.Clear();
    auto collect = [this](const RenderLib::CXR_AfterEffectsConfig& block) {
        if (block.m_Bloom.m_CLUT.m_CLUTTexture.empty()) return;
        const ZUN::CObjectId id(block.m_Bloom.m_CLUT.m_CLUTTexture.c_str());
        // The list stays sorted by inserting at the lower bound, which also exposes duplicates.
        // The blocks are read from the cache, so run ComputeAll first.
        const ZUN::CObjectId* at = std::lower_bound(m_collected.begin(), m_collected.end(), id);
        if (at == m_collected.end() || !(*at == id)) m_collected.InsertAt(size_t(at - m_collected.begin()), id);
    };
    for (const VirtualCamera* entry : m_entries) {
        collect(entry->afx);
        if (entry->timeline)
            for (size_t i = 0; i < entry->timeline->GetSampleCount(); ++i) collect(entry->timeline->GetSample(i).afx);
    }
}

// Adds 16 entries, four weathers with three contexts each, such as "Cam Wet" and "Cam Wet Replay".
// The weather filter plays no part, and a second call for the same camera adds them again.
void VirtualCameraLibrary::CreateDefaultsFor(const char* cameraName)
{
    const ZUN::TString owner = cameraName ? cameraName : "";
    for (int w = 1; w <= 4; ++w) {
        VirtualCamera& weatherEntry = AppendEntry();
        weatherEntry.weather = w;
        weatherEntry.name = owner + " " + kWeatherNames[w];
        weatherEntry.ownerCamera = owner;
        for (int c = 1; c <= 3; ++c) {
            VirtualCamera& entry = AppendEntry();
            entry.name = weatherEntry.name + " " + kContextNames[c];
            entry.SetParent(&weatherEntry);
            entry.context = c;
            entry.weather = w;
            entry.ownerCamera = owner;
        }
        // All four weathers get the same default, chosen by the library's weather and not by w. If
        // there is none yet, the owner camera lets ResolveParents search again.
        weatherEntry.SetParent(FindDefault());
    }
}

// The weather is joined without a space: at "Wet", the name "Cam" tries "WetCam" and then "Cam". A
// library with no weather tries "AnyCam" first.
bool VirtualCameraLibrary::ResolveAfx(const char* name, RenderLib::CXR_AfterEffectsConfig& block) const
{
    if (!name || !*name) return false;
    char prefixed[1024];
    const int length = std::snprintf(prefixed, sizeof prefixed, "%s%s", GetWeatherName(), name);
    // A name too long for the prefixed form is looked up alone.
    const VirtualCamera* found = length > 0 && size_t(length) < sizeof prefixed ? Find(prefixed) : nullptr;
    if (!found) found = Find(name);
    if (!found) return false;
    found->Resolve(block);
    return true;
}

} // namespace cameralib

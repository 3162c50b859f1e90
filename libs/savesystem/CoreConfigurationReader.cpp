// The keys of the core configuration.
#include "libs/savesystem/CoreConfigurationReader.h"

#include <cstdlib>

#include "libs/savesystem/XmlValues.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/DataPaths.h"
#include "platform/engine/String.h"

namespace SaveSystem {

namespace {

constexpr size_t kMaxPath = 254;
constexpr size_t kMaxIdText = 1023;

std::string Narrow(std::u16string_view text, size_t limit) { return NarrowText(text, limit); }

std::string Value(const CXR_XmlElement* e, size_t limit)
{
    return Narrow(e->GetValue(), limit);
}

bool Is(const CXR_XmlElement* e, std::u16string_view name) { return IsNamed(e, name); }

// Upper and lower case are equal here, so "YES" gives true. Other text, such as "1" or an empty
// value, leaves `out` as it was, so the descriptor's default stands.
void ReadBool(const CXR_XmlElement* e, bool& out)
{
    std::string v = Value(e, 16);
    // `tolower` is defined only for values of an unsigned char (and EOF), hence the cast before
    // the call.
    for (char& c : v) c = char(std::tolower(uint8_t(c)));
    if (v == "yes" || v == "true") out = true;
    else if (v == "no" || v == "false") out = false;
}

// Base 0 lets the prefix choose the notation: "10" gives 10, "0x10" gives 16 and "010" gives 8.
// Parsing in 64 bits lets out-of-range values be clamped instead of wrapped: "-5" becomes 0 and
// "5000000000" becomes 0xFFFFFFFF. Text without a number gives 0.
uint32_t ReadUInt(const CXR_XmlElement* e)
{
    const std::string v = Value(e, 32);
    const long long n = std::strtoll(v.c_str(), nullptr, 0);
    return n < 0 ? 0u : n > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(n);
}

// The reference comes from the element's attributes, not from its text. The row is read in base
// 10, so "010" is row 10 here, unlike in `ReadUInt`. A missing attribute leaves its field at the
// default.
TextEntryRef ReadTextEntry(const CXR_XmlElement* e)
{
    TextEntryRef ref;
    if (const char16_t* entry = e->FindAttribute(std::string_view("entry"))) ref.entry = Narrow(entry, 255);
    if (const char16_t* row = e->FindAttribute(std::string_view("row"))) ref.row = int32_t(std::strtol(Narrow(row, 16).c_str(), nullptr, 10));
    return ref;
}

} // namespace

// Children with unknown names are skipped without a warning, and a field that no child sets keeps
// its default. The names have to be written as they are spelled here, "IsChuncked" and
// "ChunckSizeKB" included. "FixedSizeKB" and "MaximumSizeKB" fill the same `sizeLimitKB`, so the
// later of the two wins.
void CoreConfigurationReader::ReadSaveFileDescriptor(const CXR_XmlElement* element, SaveFileDescriptor& f)
{
    for (const CXR_XmlElement* e = element->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Is(e, u"Id")) f.id = ZUN::CObjectId(Value(e, kMaxIdText));
        else if (Is(e, u"DefaultTarget")) {
            // Only a path inside the game's data: never a drive, a root or "..".
            std::string path = Value(e, SaveFileDescriptor::kMaxDefaultTarget);
            // A refused path leaves `defaultTarget` unchanged, and the remaining elements of the
            // file are still read.
            if (ZUN::StaysInDataRoot(path)) f.defaultTarget = path;
            else m_warnings.push_back("\"DefaultTarget\" \"" + path + "\" leads outside the data and is ignored");
        }
        else if (Is(e, u"FileName")) f.fileName = Value(e, SaveFileDescriptor::kMaxFileName);
        else if (Is(e, u"IsNotSlottable")) ReadBool(e, f.isNotSlottable);
        else if (Is(e, u"HasDependencyGroup")) ReadBool(e, f.hasDependencyGroup);
        else if (Is(e, u"IsSecured")) ReadBool(e, f.isSecured);
        else if (Is(e, u"HasFixedSize")) ReadBool(e, f.hasFixedSize);
        else if (Is(e, u"HasMaximumSize")) ReadBool(e, f.hasMaximumSize);
        else if (Is(e, u"SkipOnLoad")) ReadBool(e, f.skipOnLoad);
        else if (Is(e, u"IsChuncked")) ReadBool(e, f.isChunked);
        else if (Is(e, u"FixedSizeKB") || Is(e, u"MaximumSizeKB")) f.sizeLimitKB = ReadUInt(e);
        else if (Is(e, u"ChunckSizeKB")) f.chunkSizeKB = ReadUInt(e);
        else if (Is(e, u"DependencyGroup")) f.dependencyGroup = ReadUInt(e);
        else if (Is(e, u"Type")) {
            // The comparison is exact, unlike that of the booleans: "Header" matches nothing and
            // leaves the type unchanged.
            const std::u16string_view v = e->GetValue();
            if (v == u"header") f.type = kFileTypeHeader;
            else if (v == u"body") f.type = kFileTypeBody;
            else if (v == u"internal") f.type = kFileTypeInternal;
        } else if (Is(e, u"Contains")) {
            const std::u16string_view v = e->GetValue();
            if (v == u"serializable") f.contains = kContentSerializable;
            else if (v == u"memory") f.contains = kContentMemory;
            else if (v == u"file") f.contains = kContentFile;
        }
    }
}

// Also used for the root of a separate package file, so both forms of a package accept the same
// children. Save files are appended in document order.
void CoreConfigurationReader::ReadPackageDescriptor(const CXR_XmlElement* element, PackageDescriptor& p)
{
    for (const CXR_XmlElement* e = element->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Is(e, u"PackageId")) p.packageId = ZUN::CObjectId(Value(e, kMaxIdText));
        else if (Is(e, u"HasUserDefinedName")) ReadBool(e, p.hasUserDefinedName);
        else if (Is(e, u"HasUserDefinedDescription")) ReadBool(e, p.hasUserDefinedDescription);
        else if (Is(e, u"UIName")) p.uiName = ReadTextEntry(e);
        else if (Is(e, u"DashBoardFixedName")) p.dashboardName = ReadTextEntry(e);
        else if (Is(e, u"DashBoardFixedDescription")) p.dashboardDescription = ReadTextEntry(e);
        else if (Is(e, u"IsNecessary")) ReadBool(e, p.isNecessary);
        else if (Is(e, u"IsAutosave")) ReadBool(e, p.isAutosave);
        else if (Is(e, u"IsMultiSlot")) ReadBool(e, p.isMultiSlot);
        else if (Is(e, u"AllSlotsNeededOnCreation")) ReadBool(e, p.allSlotsNeededOnCreation);
        else if (Is(e, u"IsMultiInstance")) ReadBool(e, p.isMultiInstance);
        else if (Is(e, u"MaxMultiInstancePackages")) p.maxInstances = ReadUInt(e);
        else if (Is(e, u"NumSlots")) p.slotCount = ReadUInt(e);
        else if (Is(e, u"PackagePrefix")) p.prefix = Value(e, PackageDescriptor::kMaxName);
        else if (Is(e, u"Name")) p.name = Value(e, PackageDescriptor::kMaxName);
        else if (Is(e, u"IsCopyable")) ReadBool(e, p.isCopyable);
        else if (Is(e, u"IsAsync")) ReadBool(e, p.isAsync);
        else if (Is(e, u"UseGameUI")) ReadBool(e, p.useGameUI);
        else if (Is(e, u"SaveFiles")) {
            for (const CXR_XmlElement* f = e->GetFirstChild(); f; f = f->GetNextSibling()) {
                if (!f->IsElement() || !Is(f, u"SaveFile")) continue;
                // The entry is appended first and filled in place. The reference stays valid
                // because reading a save file does not touch the package's file vector.
                p.files.emplace_back();
                ReadSaveFileDescriptor(f, p.files.back());
            }
        }
    }
}

// The root element is taken as the package itself; its name is not checked.
void CoreConfigurationReader::ReadPackageFile(const std::string& path)
{
    ScopedXmlDocument doc(path.c_str());
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        m_warnings.push_back("the package file \"" + path + "\" cannot be loaded");
        return;
    }
    // The package is added only after the file has loaded, so a failed file leaves no empty
    // descriptor behind.
    m_packages.emplace_back();
    ReadPackageDescriptor(doc.GetRoot(), m_packages.back());
}

// An unknown element ends the list, while a package file that fails to load only adds a warning.
// With a package, an unknown element and another package, the first package stays and the last is
// not read.
bool CoreConfigurationReader::ReadPackageList(const CXR_XmlElement* list)
{
    for (const CXR_XmlElement* e = list->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Is(e, u"PackageDescriptorFile")) {
            ReadPackageFile(Value(e, kMaxPath));
        } else if (Is(e, u"PackageDescriptor")) {
            m_packages.emplace_back();
            ReadPackageDescriptor(e, m_packages.back());
        } else {
            m_warnings.push_back("the package list stops at \"" + Narrow(e->GetNameView(), 64) + "\"");
            return false;
        }
    }
    return true;
}

// An unknown element ends the reading here too, but without a warning: the properties after it
// keep their present values.
void CoreConfigurationReader::ReadPlatformProperties(const CXR_XmlElement* element)
{
    for (const CXR_XmlElement* e = element->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Is(e, u"CanHaveStreammableFiles")) ReadBool(e, m_properties.canHaveStreamableFiles);
        else if (Is(e, u"DisableAutosaveOnError")) ReadBool(e, m_properties.disableAutosaveOnError);
        else return;
    }
}

// Only a main file that cannot be loaded makes this fail. Trouble further down goes to
// `m_warnings` and the result is still true. Packages are appended, so a second call on the same
// reader adds to those of the first.
bool CoreConfigurationReader::Read(const char* path, std::string* error)
{
    ScopedXmlDocument doc(path);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (error) *error = std::string("the save configuration \"") + (path ? path : "") + "\" cannot be loaded";
        return false;
    }
    for (const CXR_XmlElement* e = doc.GetRoot()->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Is(e, u"PackageDescriptors")) {
            // The returned value is not needed here: a list that stopped early has already left
            // its warning, and the elements after it are still read.
            ReadPackageList(e);
        } else if (Is(e, u"PackageDescriptorsFile")) {
            const std::string file = Value(e, kMaxPath);
            // The root of the named file takes the place of a "PackageDescriptors" element. The
            // document stays in scope until its list has been read, since the elements are walked
            // in place.
            ScopedXmlDocument list(file.c_str());
            if (list.IsLoaded() && list.GetRoot()) ReadPackageList(list.GetRoot());
            else m_warnings.push_back("the package list \"" + file + "\" cannot be loaded");
        } else if (Is(e, u"PlatformProperties")) {
            ReadPlatformProperties(e);
        } else if (Is(e, u"TitleName")) {
            m_titleName = ReadTextEntry(e);
        }
    }
    return true;
}

} // namespace SaveSystem

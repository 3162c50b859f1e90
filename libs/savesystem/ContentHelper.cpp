// Installing downloadable-content packages: the description read and checked, the folder
// mounted as the package's drive, its archives listed, its resources fed in; and taking all
// of it out again.
#include "libs/savesystem/ContentHelper.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/savesystem/IDLCLoader.h"
#include "libs/savesystem/XmlValues.h"
#include "libs/xmllib/XmlFileIo.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/String.h"

namespace {

// Atomic, so the pointer can be registered and looked up from different threads. It does not keep
// the helper alive: whoever registers one has to clear it before the helper goes.
std::atomic<ContentHelper*> g_helper{nullptr};

// Names and texts of a package's files are short; longer ones are cut.
constexpr size_t kMaxText = 259;

std::string Upper(std::string_view text) { return ZUN::ToUpperAscii(text); }

bool SameIgnoringCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

std::string Backslashed(std::string text)
{
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

// A file of the package on its drive.
std::string OnDrive(const std::string& key, const std::string& name) { return key + ":\\" + Backslashed(name); }

// The blocks XmlFileIo hands out are given back through MemFreeAligned; a plain delete would not
// match.
struct FreeBlock {
    void operator()(uint8_t* p) const { MemFreeAligned(p); }
};

// The whole file, or nothing.
bool ReadFile(const std::string& name, std::unique_ptr<uint8_t, FreeBlock>& block, size_t& size)
{
    uint8_t* data = nullptr;
    size = 0;
    if (!XmlFileIo::ReadWholeFile(name.c_str(), &data, &size, nullptr)) return false;
    block.reset(data);
    return true;
}

// The whole file as it lies in the package's folder or on its drive, never from an archive:
// the description and the archive list come before the archives are mounted, whatever
// the game's file source.
bool ReadDiskFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CEnFile file;
    if (!file.Open(name.c_str(), "rb", kFileSourceDisk, true)) return false;
    uint8_t buffer[4096];
    for (int64_t n; (n = file.Read(buffer, 1, int64_t(sizeof buffer))) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    file.Close();
    // An empty file answers false just like a missing one, so LoadPackage takes an empty archive
    // list for no list.
    return !bytes.empty();
}

// Parses XML text into a document the caller closes; null when it is not XML.
CXR_XmlDoc* ParseXml(const void* data, size_t size, const char* name, std::string* error)
{
    CXR_XmlDoc* doc = GetXmlManager()->Open(name, true);
    if (!doc) {
        if (error) *error = std::string(name) + ": no document";
        return nullptr;
    }
    // A document without a root is refused too, which lets the callers use GetRootElement()
    // untested. It is closed here because the caller gets only null.
    if (!GetXmlManager()->ParseText(doc, static_cast<const char*>(data), size) || !doc->GetRootElement()) {
        if (error) *error = std::string(name) + ": not readable as XML";
        GetXmlManager()->Close(doc);
        return nullptr;
    }
    return doc;
}

std::string Attribute(const CXR_XmlElement& e, const char* name)
{
    // An absent attribute and an empty one both come back as "", so callers test for empty only.
    const char16_t* value = e.GetAttribute(std::string_view(name));
    return value ? SaveSystem::NarrowText(value, kMaxText) : std::string();
}

} // namespace

ContentHelper::~ContentHelper()
{
    // UnloadPackage asks m_pLoader to take the resources back, so they are handed back here only
    // if the loader is still attached.
    for (const Package& package : m_installed) UnloadPackage(package);
    m_installed.clear();
}

ContentHelper* ContentHelper::GetInstance() { return g_helper.load(); }

void ContentHelper::SetInstance(ContentHelper* helper) { g_helper.store(helper); }

int32_t ContentHelper::ScanPackages()
{
    ContentHelper* helper = GetInstance();
    return helper ? helper->ScanFolders() : 0;
}

bool ContentHelper::BeginLoading(IDLCLoader* loader)
{
    // Loading does not nest: a second call leaves the first loader in place.
    if (m_bLoadingMode) return false;
    m_pLoader = loader;
    m_bLoadingMode = true;
    return true;
}

void ContentHelper::EndLoading(const IDLCLoader* loader)
{
    // A loader that is not the one in use changes nothing, so an owner whose BeginLoading was
    // refused can still call this without ending the other's loading.
    if (!loader || loader != m_pLoader) return;
    m_pLoader = nullptr;
    m_bLoadingMode = false;
}

bool ContentHelper::HasContent(const ZUN::CObjectId& package) const
{
    for (const Package& p : m_installed)
        if (p.id == package) return true;
    return false;
}

void ContentHelper::UnloadAll()
{
    for (const Package& package : m_installed) UnloadPackage(package);
    m_installed.clear();
    m_bRescanNeeded = true;
}

// Names are cut at both kinds of slash and only a whole part equal to ".." is refused:
// "Content/../x" fails at its second part, while "a..b.mix" passes. A colon is refused anywhere,
// since the name is later put behind the package's own drive.
bool ContentHelper::IsInsidePackage(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The key becomes the text before the colon in every path of the package, so a colon or slash in
// it would move where the path points. Here ".." is refused anywhere, even in "a..b".
bool ContentHelper::IsUsableKey(const std::string& key)
{
    return !key.empty() && key.find_first_of(":/\\") == std::string::npos && key.find("..") == std::string::npos;
}

// The package is filled while the text is parsed, so after false it may hold part of the data and
// should be dropped. Of several usable "ID" elements the last one's key stands.
bool ContentHelper::ReadPackageId(const void* data, size_t size, Package& package, std::string* error)
{
    CXR_XmlDoc* doc = ParseXml(data, size, kIdFile, error);
    if (!doc) return false;
    bool ok = true;
    for (const CXR_XmlElement* e = doc->GetRootElement()->GetFirstChild(); e && ok; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (e->GetNameView() == u"ID") {
            const std::string key = Attribute(*e, "key");
            if (!key.empty()) package.name = key;
        } else if (e->GetNameView() == u"PackageFileInfo") {
            for (const CXR_XmlElement* f = e->GetFirstChild(); f; f = f->GetNextSibling()) {
                if (!f->IsElement() || f->GetNameView() != u"File") continue;
                FileEntry entry;
                entry.name = Attribute(*f, "Name");
                if (!IsInsidePackage(entry.name)) {
                    if (error) *error = std::string(kIdFile) + ": the file \"" + entry.name + "\" lies outside the package";
                    ok = false;
                    break;
                }
                const std::string sizeText = Attribute(*f, "Size");
                // The first character must be a digit because strtoull also takes blanks and
                // signs: "-1" would wrap to a huge count. Such a text leaves the size unknown, and
                // VerifyPackage then compares no length.
                if (!sizeText.empty() && std::isdigit(uint8_t(sizeText[0]))) {
                    char* end = nullptr;
                    const unsigned long long value = std::strtoull(sizeText.c_str(), &end, 10);
                    entry.sizeKnown = true;
                    entry.size = uint32_t(value); // read as a 32-bit count
                }
                package.files.push_back(std::move(entry));
            }
        }
    }
    // Everything kept was copied into strings, so the document can go before the checks that
    // follow.
    GetXmlManager()->Close(doc);
    if (!ok) return false;
    if (package.name.empty()) {
        if (error) *error = std::string(kIdFile) + ": no \"ID\" with a \"key\"";
        return false;
    }
    if (!IsUsableKey(package.name)) {
        if (error) *error = std::string(kIdFile) + ": the key \"" + package.name + "\" cannot name a drive";
        return false;
    }
    if (package.files.empty()) {
        if (error) *error = std::string(kIdFile) + ": no files listed";
        return false;
    }
    package.id = ZUN::CObjectId(std::string_view(package.name));
    return true;
}

// The resources keep the order of the text, which is the order LoadPackage feeds them in. A list
// without any is accepted; a resource with no "File" fails, as its name is empty.
bool ContentHelper::ReadPackageConfig(const void* data, size_t size, Package& package, std::string* error)
{
    CXR_XmlDoc* doc = ParseXml(data, size, "DLC_CONFIG.XML", error);
    if (!doc) return false;
    bool ok = true;
    for (const CXR_XmlElement* e = doc->GetRootElement()->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement() || e->GetNameView() != u"Resource") continue;
        std::string type = Attribute(*e, "Type");
        std::string file = Attribute(*e, "File");
        if (!IsInsidePackage(file)) {
            if (error) *error = "DLC_CONFIG.XML: the resource \"" + file + "\" lies outside the package";
            ok = false;
            break;
        }
        package.resources.emplace_back(std::move(type), std::move(file));
    }
    GetXmlManager()->Close(doc);
    return ok;
}

// Flags are only ever added, so the result must arrive with none set. Once the drive is mounted,
// each way out that fails goes through UnloadPackage.
void ContentHelper::LoadPackage(Package& package, const std::string& folder, LoadResult& result)
{
    // 1. The description, read before anything is mounted.
    {
        std::vector<uint8_t> bytes;
        if (!ReadDiskFile(folder + "\\" + kIdFile, bytes) || !ReadPackageId(bytes.data(), bytes.size(), package, nullptr))
            result.flags |= kFailed;
    }
    // A duplicate has to stop before mounting: its drive would bear the installed package's name,
    // and undoing the load would unmount that one.
    if (!(result.flags & kFailed) && HasContent(package.id)) result.flags |= kAlreadyInstalled;
    if (result.flags & (kFailed | kAlreadyInstalled)) return;

    // 2. The folder becomes the package's drive; its archives are listed.
    std::string native;
    if (!ZUN::ResolveGamePath(folder.c_str(), native) || !ZUN::MountDrive((package.name + ":").c_str(), native.c_str())) {
        result.flags |= kFailed;
        return;
    }
    {
        std::vector<uint8_t> bytes;
        bool listOk = true;
        if (ReadDiskFile(OnDrive(package.name, kArchiveListFile), bytes)) {
            std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            size_t start = 0;
            // Either line-end character ends a line, so "\r\n" yields an extra empty line, which
            // is skipped below. A last line without an ending is taken as well.
            while (start < text.size()) {
                size_t end = text.find_first_of("\r\n", start);
                if (end == std::string_view::npos) end = text.size();
                std::string line(text.substr(start, end - start));
                start = end + 1;
                bool whole = false;
                // The mark counts only as the very first character, before blanks are trimmed: "@
                // data.mix " gives "data.mix" with whole set.
                if (!line.empty() && line[0] == '@') {
                    whole = true;
                    line.erase(0, 1);
                }
                while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
                while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
                if (line.empty()) continue;
                if (!IsInsidePackage(line) || line.size() > kMaxText) {
                    listOk = false;
                    break;
                }
                // With the key "Addon", the line "pack/a.mix" is registered as
                // "ADDON:\PACK\A.MIX". UnloadPackage builds the name again in the same way, so
                // both places must change together.
                CMixerRTLib::AddValidLib(Upper(OnDrive(package.name, line)).c_str(), whole);
                package.archives.push_back(line);
            }
        }
        // Archives taken before a bad line are already registered and recorded, so UnloadPackage
        // can remove them. A package without archives passes only when it is not to be verified.
        if (!listOk || (package.verify && package.archives.empty())) {
            UnloadPackage(package);
            result.flags |= kFailed;
            return;
        }
    }
    // No flag is added here: VerifyPackage sets kFailed itself, and an override has to do the
    // same.
    if (package.verify && !VerifyPackage(package, result)) {
        UnloadPackage(package);
        return;
    }

    // 3. The resources, each fed in; one refused fails the package.
    {
        std::unique_ptr<uint8_t, FreeBlock> block;
        size_t size = 0;
        if (!ReadFile(OnDrive(package.name, kConfigFile), block, size) ||
            !ReadPackageConfig(block.get(), size, package, nullptr)) {
            UnloadPackage(package);
            result.flags |= kFailed;
            return;
        }
    }
    for (const auto& [type, file] : package.resources) {
        // Without a loader, a package with at least one resource fails. After a refusal
        // UnloadPackage goes through the whole list, including the refused resource and those
        // after it.
        if (!m_pLoader || !m_pLoader->LoadResource(package.id, type.c_str(), OnDrive(package.name, file).c_str())) {
            UnloadPackage(package);
            result.flags |= kFailed;
            return;
        }
    }
    result.package = package.id;
    // Recorded only now, so HasContent does not answer true for a package whose resources are
    // still being fed in.
    m_installed.push_back(package);
    result.flags |= kLoaded;
}

// The check runs both ways: each described "MIX" file must be in the archive list, and each listed
// archive must be among the described files.
bool ContentHelper::VerifyPackage(const Package& package, LoadResult& result)
{
    auto fail = [&] {
        result.flags |= kFailed;
        return false;
    };
    // Letter case and the kind of slash do not matter: "Data/A.mix" matches "data\a.MIX".
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (SameIgnoringCase(Backslashed(n), Backslashed(name))) return true;
        return false;
    };
    std::vector<std::string> fileNames;
    for (const FileEntry& entry : package.files) {
        fileNames.push_back(entry.name);
        const size_t dot = entry.name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : Upper(entry.name.substr(dot + 1));
        if (extension == "MIX" && !listed(package.archives, entry.name)) return fail();
        // The package's own files, as they lie on its drive.
        CEnFile file;
        if (!file.Open(OnDrive(package.name, entry.name).c_str(), "rb", kFileSourceDisk, true)) return fail();
        int64_t length = 0;
        uint8_t buffer[4096];
        // The length is counted by reading the file through, so it is what can really be read.
        for (int64_t n; (n = file.Read(buffer, 1, int64_t(sizeof buffer))) > 0;) length += n;
        file.Close();
        // Both sides are cut to 32 bits, as the described size was: a file of 4294967301 bytes
        // compares as 5.
        if (entry.sizeKnown && uint32_t(length) != entry.size) return fail();
    }
    for (const std::string& archive : package.archives)
        if (!listed(fileNames, archive)) return fail();
    return true;
}

// The resources go while the drive is still mounted, so their paths still lead somewhere when the
// loader is called. m_installed is left alone: callers walk it while calling this and clear it
// afterwards.
void ContentHelper::UnloadPackage(const Package& package)
{
    for (const std::string& archive : package.archives)
        CMixerRTLib::RemoveValidLib(Upper(OnDrive(package.name, archive)).c_str());
    if (m_pLoader)
        for (const auto& [type, file] : package.resources)
            m_pLoader->UnloadResource(package.id, type.c_str(), OnDrive(package.name, file).c_str());
    ZUN::UnmountDrive((package.name + ":").c_str());
    CMixerRTLib::ReleaseUnused();
}

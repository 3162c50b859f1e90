// The device of this platform: the folder "Saves" under the user's save root, one container
// file per package instance (a folder with "Main" and one file per slot for multi-slot
// packages). Containers are replaced atomically, and a stored container is checked against
// its own size, the package and its check value (a CRC-32 over the whole image, kept in the
// first table entry's reserved word) before anything is allocated or loaded.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "libs/savesystem/BaseSaveDevice.h"
#include "libs/savesystem/EResult.h"
#include "libs/savesystem/PackageInstance.h"

namespace ZUN {
class SaveFileReader;
}

namespace SaveSystem {

class EnumerationTemplate;
class OperationStatus;
class SelectableList;
class SelectableObj;

class PC_SaveDevice : public BaseSaveDevice {
public:
    // Bytes before the files in a container that carries the display texts.
    static constexpr size_t kTextsSize = 256 + 2048;
    static constexpr size_t kEntrySize = 64;
    // Count and footer of every container.
    static constexpr size_t kTrailerSize = 4 + 8;
    // A stored entry larger than this is damage, not data.
    static constexpr uint64_t kMaxFileSize = uint64_t(1) << 30;

    // The user's save root; the saves go into its folder "Saves".
    void SetRoot(const std::string& saveRoot);
    const std::string& GetRoot() const { return m_root; }
    // One list entry per package; false when a package cannot be entered (its "Name" is
    // not a plain file name).
    bool Initialise(const std::vector<PackageDescriptor>& packages);
    // How the dashboard texts of a package become display texts (none: empty texts).
    void SetTextResolver(std::function<std::u16string(const TextEntryRef&)> resolver)
    {
        m_textResolver = std::move(resolver);
    }
    // A text of the game's dictionary through that resolver (none, or no resolver: empty).
    std::u16string ResolveText(const TextEntryRef& ref) const
    {
        return m_textResolver && ref.IsSet() ? m_textResolver(ref) : std::u16string();
    }

    EResult CheckSpace(PackageInstance& instance);
    // `needed`: the bytes of the written containers, or what was missing.
    EResult Save(PackageInstance& instance, uint64_t& needed);
    EResult Load(PackageInstance& instance);
    EResult Delete(PackageInstance& instance);
    EResult Count(const ZUN::CObjectId& packageId, int32_t& count) const;
    EResult PlatformList() { return kResultUnavailable; }
    EResult RefreshInstanceList();
    EResult ClearInstanceList();
    // Lists the package's instances into items (the window [first, end) of the listed
    // names, or exactly `names` when given), reading the files the instance has targets for.
    EResult Enumerate(PackageInstance& instance, OperationStatus* status, int32_t mask, SelectableList* list,
                      EnumerationTemplate* tpl, const std::vector<std::string>* names, int32_t first, int32_t end);
    // A multi-slot package's instance named by the package's "Name" alone is damaged: its
    // folder exists and its shared file "Main" is missing or does not read as a container
    // of the package's not-slottable files (the reason in GetLastError). False for any other
    // package, or when there is no such folder. Main thread, with no request running.
    bool IsSharedFileDamaged(const PackageDescriptor& package);
    // Deletes what writes of a stopped program left in the save folder and its instance
    // folders (Initialise does it once the packages are known).
    void RemoveUnfinishedWrites();
    uint64_t FreeSpace() const;
    // The device counts no more than this as free (a quota; tests use it to run short).
    void LimitFreeSpace(uint64_t bytes) { m_uiFreeLimit = bytes; }

    // A file the game refused when it read it (damaged, or stored by a later version) stays
    // as it is for the rest of the run: a save over it is refused with
    // kResultAutosaveDisabled until the player deletes it. Multi-slot packages are kept by
    // their folder, whose shared "Main" every slot's save writes.
    void KeepAsItIs(const PackageInstance& instance);
    bool IsKeptAsItIs(const PackageInstance& instance) const;

    // Why the last operation failed: the file, the offset or entry, and what was wrong.
    const std::string& GetLastError() const { return m_lastError; }
    // The reason of a refusal found outside the device (a load the game's objects refused).
    void SetLastError(std::string reason) { m_lastError = std::move(reason); }
    // The display texts a save writes: the instance's text targets, or the package's texts.
    void FillDisplayTexts(PackageInstance& instance) const;
    // The instance name a request without a valid one gets (multi-instance packages).
    std::string MakeInstanceName(const PackageDescriptor& package) const;
    static bool IsPlainName(const std::string& name);
    // Writes the check value of a container image (tools and tests that build containers
    // by hand); false when the image has no table entry to carry it.
    static bool SealContainer(std::vector<uint8_t>& image);
    // Slot named by a slot file, or -1.
    static int32_t SlotOfFileName(const std::string& name);

private:
    struct TableEntry {
        const SaveFileDescriptor* descriptor = nullptr;
        ElementTarget* target = nullptr;
        uint64_t size = 0;
        uint64_t offset = 0;
        bool found = false;
    };
    // Files of the instance that belong in a container: all, the not-slottable ("Main") or
    // the slottable (a slot file).
    enum class Part { All, Main, Slot };

    std::vector<TableEntry> PrepareTable(PackageInstance& instance, Part part) const;
    uint64_t SpaceNeeded(const std::vector<TableEntry>& table, bool texts) const;
    // `stamp`: the save's generation, in every entry.
    EResult WriteContainer(const std::string& path, std::vector<TableEntry>& table, PackageInstance* texts,
                           uint64_t& needed, uint64_t stamp = 0);
    // The generation a container carries; 0 for none, an older file or one that cannot be read.
    static uint64_t ReadStamp(const std::string& path);
    // The shared file a slot of the multi-slot instance folder `dir` loads with.
    static std::string SharedFileOf(const std::string& dir, const std::string& slotPath);
    // A new shared file a stopped save left: it replaces "Main" when its slot file was
    // committed, else it goes.
    static void SettlePendingMain(const std::string& dir, const PackageDescriptor& package);
    // The header, count and entries, checked; then the files' sizes against the package.
    // `hasTexts`: the container starts with the display texts, which go into `texts`' name
    // record and text targets when it is given.
    EResult ReadTable(ZUN::SaveFileReader& reader, const std::string& path, std::vector<TableEntry>& table,
                      bool hasTexts, PackageInstance* texts);
    // The check value stored at `at` against every byte of the container.
    EResult VerifyChecksum(ZUN::SaveFileReader& reader, const std::string& path, uint64_t at, uint32_t stored);
    EResult ApplyTexts(ZUN::SaveFileReader& reader, PackageInstance& texts);
    EResult ReadFiles(ZUN::SaveFileReader& reader, const std::string& path, std::vector<TableEntry>& table);
    EResult ReadContainer(const std::string& path, std::vector<TableEntry>& table, bool hasTexts,
                          PackageInstance* texts);
    EResult ReadListed(PackageInstance& instance, const std::string& name, int32_t slot, EnumerationTemplate* tpl,
                       SelectableObj* plain);
    void EnsureName(PackageInstance& instance) const;
    std::string InstancePath(const PackageInstance& instance) const;
    // What KeepAsItIs remembers of an instance: its container, or its folder.
    std::string KeptPath(const PackageInstance& instance) const;
    EResult Fail(EResult result, std::string reason);
    void AddListed(const PackageDescriptor& package, const std::string& name, int32_t slot);

    std::string m_root;
    std::function<std::u16string(const TextEntryRef&)> m_textResolver;
    std::string m_lastError;
    uint64_t m_uiFreeLimit = UINT64_MAX;
    std::set<std::string> m_kept; // under m_listLock: loads and saves run on the worker
};

} // namespace SaveSystem

// A stored photo package checked as the photo upload checks it: the bytes written as the
// package's container into a folder of the caller's, loaded by the save device into a
// photo upload's buffers (its information record, preview and upload image; the photo
// itself into a buffer of the bench's), and the upload's load step run over what was
// loaded. Shared by the check's fuzz target and its test over the committed seeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/director/ImageUploadProvider.h"
#include "game/flow/modules/StartupModules.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSTask.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/PhotoInfo.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/render/TextureFromMemory.h"

namespace PhotoPackageCheck {

// The save layer as the upload's load step meets it: nothing bound, the load answered by
// the device below.
class QuietLayer : public ISaveLayerAccess {
public:
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle&, const ZUN::CObjectId&, const ZUN::CObjectId&, const char*) override
    {
    }
    void SetAutosaveEnabled(bool, bool) override {}
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return nullptr; }
};

inline SaveSystem::SaveFileDescriptor File(const char* name, int32_t type, int32_t contains, uint32_t maxKB)
{
    SaveSystem::SaveFileDescriptor f;
    f.id = ZUN::CObjectId(name);
    f.fileName = name;
    f.type = type;
    f.contains = contains;
    f.hasMaximumSize = maxKB != 0;
    f.sizeLimitKB = maxKB;
    return f;
}

// The photo's size as the upload reads it: the save formats' own header.
inline bool ReadSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    ZUN::SMemoryImageInfo info;
    if (!ZUN::ReadMemoryImageInfo(bytes, size, &info)) return false;
    width = info.width;
    height = info.height;
    return true;
}

// What came of one package.
struct Outcome {
    SaveSystem::EResult loaded = SaveSystem::kResultIdle;
    OnlineTaskResult result;
    uint64_t sent = 0;
};

// The photo package as photo mode stores it (its information, preview, photo and upload
// image) in a save folder under `root`.
class Bench {
public:
    explicit Bench(const std::filesystem::path& root) : m_root(root)
    {
        std::filesystem::create_directories(m_root / "Saves");
        SaveSystem::PackageDescriptor p;
        p.packageId = ZUN::CObjectId("PhotoPackage");
        p.name = "Photo";
        p.files = {File("Info", SaveSystem::kFileTypeHeader, SaveSystem::kContentSerializable, 0),
                   File("Preview", SaveSystem::kFileTypeHeader, SaveSystem::kContentMemory, 1024),
                   File("Photo", SaveSystem::kFileTypeBody, SaveSystem::kContentMemory, 4096),
                   File("Upload", SaveSystem::kFileTypeBody, SaveSystem::kContentMemory, 1024)};
        m_packages = {p};
        m_device.SetRoot(m_root.string());
        m_device.Initialise(m_packages);
        m_photo.resize(size_t(4) << 20);
    }

    // The bytes as the stored package, loaded and checked. The online memory pool must be
    // open (the load step's task lives in it).
    Outcome Check(const uint8_t* data, size_t size)
    {
        {
            std::ofstream out(m_root / "Saves" / "Photo", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        }
        QuietLayer layer;
        ImageUploadProvider provider(layer);
        provider.SetImageSizeReader(&ReadSize);
        SharedHandle<NET::GSTask> task;
        Outcome outcome;
        if (provider.StartStep("LOADFILE", task) != NET::TaskListDecision_TaskStarted || !task.Get()) return outcome;
        SaveSystem::PackageInstance instance;
        instance.SetPackage(&m_packages[0]);
        auto info = std::make_unique<SaveSystem::MetadataElementTarget>(m_table);
        info->SetObject(&provider.GetInfo(), SaveSystem::PhotoInfo::GetMetaClass());
        instance.files[0].target = std::move(info);
        instance.files[1].target = Buffer(provider.GetPreviewBuffer().data(), provider.GetPreviewBuffer().size(),
                                          &provider.GetPreviewBytes());
        instance.files[2].target = Buffer(m_photo.data(), m_photo.size(), &m_photoBytes);
        instance.files[3].target =
            Buffer(provider.GetPhotoBuffer().data(), provider.GetPhotoBuffer().size(), &provider.GetPhotoBytes());
        for (SaveSystem::PackageInstanceFile& f : instance.files) {
            f.target->SetFileId(f.descriptor->id);
            f.target->PrepareSize();
        }
        outcome.loaded = m_device.Load(instance);
        provider.GetLoadOperation().m_eResult =
            outcome.loaded == SaveSystem::kResultSuccess ? SaveSystem::kResultSuccess : SaveSystem::kResultCorrupted;
        provider.OnStepUpdate("LOADFILE");
        outcome.result = task->GetResult();
        outcome.sent = provider.GetPhotoUpload().GetSize();
        task.Release();
        return outcome;
    }

private:
    static std::unique_ptr<SaveSystem::MemBufferElementTarget> Buffer(uint8_t* data, size_t size, uint64_t* used)
    {
        auto target = std::make_unique<SaveSystem::MemBufferElementTarget>();
        target->SetBuffer(data, size, used);
        return target;
    }

    std::filesystem::path m_root;
    std::vector<SaveSystem::PackageDescriptor> m_packages;
    SaveSystem::PC_SaveDevice m_device;
    SaveSystem::SerializerTable m_table;
    std::vector<uint8_t> m_photo;
    uint64_t m_photoBytes = 0;
};

} // namespace PhotoPackageCheck

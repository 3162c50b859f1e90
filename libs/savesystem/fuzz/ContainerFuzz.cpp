// Fuzz entry: any bytes as a stored container of a package with an object file and a memory
// file, loaded and listed by the save device, first as they are (the check value refuses
// almost all of them) and then with their check value written again, so the table and the
// targets behind the check see the damage too. A damaged container must be refused with a
// reason, never read outside its bytes nor allocate more than the file holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/OperationStatus.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/StreamRecords.h"

namespace {

using namespace SaveSystem;

struct Bench {
    std::filesystem::path root;
    std::vector<PackageDescriptor> packages;
    PC_SaveDevice device;
    SerializerTable table;

    Bench()
    {
        root = QelTest::TempFolder() + "container_fuzz";
        std::filesystem::create_directories(root / "Saves");
        PackageDescriptor p;
        p.packageId = ZUN::CObjectId("RallyPackage");
        p.name = "Rally";
        SaveFileDescriptor header;
        header.id = ZUN::CObjectId("Header");
        header.fileName = "Header";
        header.type = kFileTypeHeader;
        header.contains = kContentSerializable;
        SaveFileDescriptor body;
        body.id = ZUN::CObjectId("Body");
        body.fileName = "Body";
        body.type = kFileTypeBody;
        body.contains = kContentMemory;
        body.hasMaximumSize = true;
        body.sizeLimitKB = 1;
        p.files = {header, body};
        packages = {p};
        device.SetRoot(root.string());
        device.Initialise(packages);
    }
};

void LoadAndList(Bench& bench, const uint8_t* data, size_t size);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Bench bench;
    LoadAndList(bench, data, size);
    std::vector<uint8_t> sealed(data, data + size);
    if (PC_SaveDevice::SealContainer(sealed)) LoadAndList(bench, sealed.data(), sealed.size());
    return 0;
}

namespace {

void LoadAndList(Bench& bench, const uint8_t* data, size_t size)
{
    {
        std::ofstream out(bench.root / "Saves" / "Rally", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    StreamRecords::Split split;
    uint8_t block[64] = {};
    uint64_t used = 0;
    PackageInstance instance;
    instance.SetPackage(&bench.packages[0]);
    auto header = std::make_unique<MetadataElementTarget>(bench.table);
    header->SetObject(&split, StreamRecords::Split::GetMetaClass());
    instance.files[0].target = std::move(header);
    auto body = std::make_unique<MemBufferElementTarget>();
    body->SetBuffer(block, sizeof(block), &used);
    instance.files[1].target = std::move(body);
    for (PackageInstanceFile& f : instance.files) {
        f.target->SetFileId(f.descriptor->id);
        f.target->PrepareSize();
    }
    bench.device.Load(instance);

    // Listed as plain items: every stored size gets a buffer of its own.
    bench.device.RefreshInstanceList();
    PackageInstance listing;
    listing.SetPackage(&bench.packages[0]);
    for (PackageInstanceFile& f : listing.files) {
        f.target = std::make_unique<MemBufferElementTarget>();
        f.target->SetFileId(f.descriptor->id);
    }
    SelectableList list;
    OperationStatus status;
    list.Begin(1);
    bench.device.Enumerate(listing, &status, 3, &list, nullptr, nullptr, -1, -1);
    list.End();
}

} // namespace

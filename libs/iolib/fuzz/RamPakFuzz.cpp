// Fuzz target: ".pak" packages loaded into the RAM drive.
#include "libs/iolib/EnFile.h"
#include "libs/iolib/RamDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CEnFile file;
    if (!file.OpenFromBuffer(data, int64_t(size))) return 0;
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    if (drive->LoadFrom("Fuzz.Pak.pak", file, 1)) drive->Unload("Fuzz.Pak.pak");
    drive->UnloadAll();
    return 0;
}

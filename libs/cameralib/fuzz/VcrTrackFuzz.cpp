// Fuzz entry: any bytes as a recorded camera move file, loaded through the file stream and
// played over its whole length. A file the reader refuses adds no track; one it takes holds
// every frame its count names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "cmake/TestTempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        return QelTest::TempFolder() + "qel_vcr_fuzz.vcr";
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    cameralib::CameraContext context;
    cameralib::BaseVcrTrack* track = cameralib::GetOrLoadVcrTrack(context.ownedObjects, path.c_str());
    if (track) {
        const auto* local = static_cast<cameralib::VcrLocalTrack*>(track);
        if (int64_t(12 + 64 * local->GetKeyFrameCount()) > int64_t(size)) __builtin_trap();
        const float length = track->GetLength();
        for (int i = -2; i <= 12; ++i) track->Play(length * float(i) / 10.0f, context);
        track->Record(1.0f, context);
        track->Play(0.5f, context);
    }
    for (auto* object : context.ownedObjects) MemDeleteObject(object);
    context.ownedObjects.Clear();
    return 0;
}

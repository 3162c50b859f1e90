// Fuzz entry: any bytes as a recorded camera move file, loaded through the file stream and
// played over its whole length. Counts and values the bytes do not back must never make
// room for frames that are not there or reach outside the track.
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
        return (std::filesystem::path(QelTest::TempFolder()) / "qel_vcr_fuzz.vcr").string();
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    cameralib::CameraContext context;
    cameralib::BaseVcrTrack* track = cameralib::GetOrLoadVcrTrack(context.ownedObjects, path.c_str());
    if (track) {
        const float length = track->GetLength();
        for (int i = -2; i <= 12; ++i) track->Play(length * float(i) / 10.0f, context);
        track->Record(1.0f, context);
        track->Play(0.5f, context);
    }
    for (auto* object : context.ownedObjects) MemDeleteObject(object);
    context.ownedObjects.Clear();
    return 0;
}

// Fuzz entry: any bytes as the node file of the after-effect time line, read through the
// file stream, completed to the track's ends and sampled along the whole track. A count
// beyond the file never makes room for nodes the file does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/core/CameraContext.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        const std::string f = QelTest::TempFolder();
        cameralib::FileBinaryStream::SetTrackFolder(f.c_str());
        return f;
    }();
    FILE* f = std::fopen((folder + "/FuzzAB.sba").c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    cameralib::CXR_AfxTimeLineBehav::SXR_Params params;
    std::snprintf(params.m_szFileName, sizeof params.m_szFileName, "Fuzz");
    std::snprintf(params.m_szSectorPair, sizeof params.m_szSectorPair, "AB");
    cameralib::CXR_AfxTimeLineBehav behav;
    behav.Init(&params);
    const int64_t body = int64_t(size) > 8 ? int64_t(size) - 8 : 0;
    const int64_t most = (body + cameralib::CXR_AfxTimeLineBehav::kNodeBytes - 1) /
                         cameralib::CXR_AfxTimeLineBehav::kNodeBytes;
    if (int64_t(behav.GetNodes().Count()) > most) __builtin_trap();

    cameralib::CameraContext context;
    context.targetState.track.trackLength = 1000.0f;
    behav.OnActivate(context);
    for (int i = -2; i <= 12; ++i) {
        context.targetState.track.distanceToEnd = 1000.0f - 100.0f * float(i);
        behav.Apply(context);
        if (behav.GetNodes().Count() >= 2 && behav.GetSegment() > behav.GetNodes().Count() - 2) __builtin_trap();
    }
    behav.OnDeactivate(context);
    return 0;
}

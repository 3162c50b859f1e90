// Fuzz entry: any bytes as the text of a scene description file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/zunutils/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SceneFile scene;
    for (const char* key : {"ScnFile0", "EnvFile", "AdjFile", "BufFile", "CamFile"}) scene.AddKey(key, "bin", 0);
    scene.AddKey("CamFile", "cam", 1);
    if (scene.LoadFromText("Tracks\\Stage\\Stage.scn", reinterpret_cast<const char*>(data), size)) {
        for (const char* key : {"ScnFile0", "EnvFile", "AdjFile", "BufFile", "CamFile"})
            if (std::strlen(scene.GetValue(key)) > SceneFile::kMaxPath) __builtin_trap();
    }
    return 0;
}

// Fuzz entry: any bytes as the text of a scene description file. Whatever the values say,
// each resolves inside the data or to nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/zunutils/DataRoot.h"
#include "libs/zunutils/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kKeys[] = {"ScnFile0", "EnvFile", "AdjFile", "BufFile", "SplFile", "CamFile"};
    SceneFile scene;
    for (const char* key : kKeys) scene.AddKey(key, "bin", 0);
    scene.AddKey("CamFile", "cam", 1);
    if (scene.LoadFromText("Tracks\\Stage\\Stage.scn", reinterpret_cast<const char*>(data), size)) {
        for (const char* key : kKeys)
            if (std::strlen(scene.GetValue(key)) > SceneFile::kMaxPath || !IsInsideDataRoot(scene.GetValue(key)))
                __builtin_trap();
    }
    return 0;
}

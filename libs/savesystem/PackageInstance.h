// One instance of a package while a request runs: its name and slot, the display texts of
// its container, and one entry per save file with the target of this request (or none).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/savesystem/ElementTarget.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/savesystem/TextDeviceTarget.h"

namespace SaveSystem {

struct PackageInstanceFile {
    const SaveFileDescriptor* descriptor = nullptr;
    std::unique_ptr<ElementTarget> target;
};

struct PackageInstance {
    // Characters of the container's display name and description, the last one always 0.
    static constexpr size_t kDisplayNameUnits = 128;
    static constexpr size_t kDisplayDescriptionUnits = 1024;

    const PackageDescriptor* package = nullptr;
    std::string name;
    int32_t slot = -1;
    std::u16string displayName;
    std::u16string displayDescription;
    // A staged load: the device reads the display texts into the two texts above and the
    // requester's thread hands them to the text targets with the rest of the load.
    bool stageTexts = false;
    // A save's display texts were taken on the requester's thread already.
    bool textsReady = false;
    std::unique_ptr<TextDeviceTarget> nameTarget;
    std::unique_ptr<TextDeviceTarget> descriptionTarget;
    std::vector<PackageInstanceFile> files;

    // An entry per save file of the package, without targets.
    void SetPackage(const PackageDescriptor* descriptor)
    {
        package = descriptor;
        files.clear();
        if (!descriptor) return;
        files.resize(descriptor->files.size());
        for (size_t i = 0; i < files.size(); ++i) files[i].descriptor = &descriptor->files[i];
    }
};

} // namespace SaveSystem

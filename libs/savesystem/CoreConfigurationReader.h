// Reads the core configuration ("Data/Saves/SaveCore.xml" and the files it names): the
// package descriptors with their save files, the platform properties and the title.
#pragma once
#include <string>
#include <vector>

#include "libs/savesystem/PackageDescriptor.h"

class CXR_XmlElement;

namespace SaveSystem {

class CoreConfigurationReader {
public:
    // False with the reason when the file cannot be loaded; descriptor files that cannot be
    // loaded add nothing (their reason goes to GetWarnings).
    bool Read(const char* path, std::string* error);
    // The children of a package list; false when it stopped at an unknown element (the
    // descriptors read before it stay).
    bool ReadPackageList(const CXR_XmlElement* list);
    void ReadPackageDescriptor(const CXR_XmlElement* element, PackageDescriptor& out);
    void ReadSaveFileDescriptor(const CXR_XmlElement* element, SaveFileDescriptor& out);
    void ReadPlatformProperties(const CXR_XmlElement* element);

    // In document order; the core sorts them by package id.
    std::vector<PackageDescriptor> m_packages;
    PlatformProperties m_properties;
    TextEntryRef m_titleName;
    // What was read and left aside (files that could not be loaded, paths refused).
    std::vector<std::string> m_warnings;

private:
    void ReadPackageFile(const std::string& path);
};

} // namespace SaveSystem

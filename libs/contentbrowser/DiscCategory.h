// A browsable folder of files: where it is and which files it admits.
#pragma once
#include <string>
#include <vector>

#include "libs/contentbrowser/ContentCategory.h"

class DiscCategory : public ContentCategory {
public:
    static constexpr size_t kMaxFolder = 64;
    static constexpr size_t kMaxExtension = 16;
    static constexpr size_t kMaxName = 64;

    // The base keys, then "Folder", "ExtensionFilter", "NameFilter" and "Recursive".
    void LoadConfig(const CXR_XmlElement& element) override;

    const std::string& GetFolder() const { return m_folder; }
    const std::vector<std::string>& GetExtensionFilters() const { return m_extensionFilters; }
    const std::vector<std::string>& GetNameFilters() const { return m_nameFilters; }
    bool IsRecursive() const { return m_bRecursive; }

private:
    std::string m_folder;
    std::vector<std::string> m_extensionFilters;
    std::vector<std::string> m_nameFilters;
    bool m_bRecursive = false;
};

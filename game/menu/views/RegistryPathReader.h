// How a page view reads the values its controller publishes: a path run against the page
// data's registry context ("Controller/CurrentRally", "Controller.StylesList/Style"), and
// one result taken from it. A reader compiles each path once and keeps its results, so
// the reads a page makes every time its data arrives allocate nothing.
//
//   FrontEnd::RegistryPathReader read(pageData);
//   const int32_t focus = read.ResolveRegistryPathInt("Controller/InitialFocus");
//   const char* query = read.ResolveRegistryPathString("Controller/MenuBarQuery");
//   const void* style = query ? read.ResolveRegistryPathItem(query, focus) : nullptr;
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/MetadataObjectList.h"

class MetadataPath;

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace FrontEnd {

class RegistryPathReader {
public:
    // Paths compiled and kept; past that many, a path is compiled for each read.
    static constexpr size_t kKeptPaths = 32;

    explicit RegistryPathReader(ZUN::CXR_MetadataRegistryContext* context = nullptr);
    ~RegistryPathReader();
    RegistryPathReader(const RegistryPathReader&) = delete;
    RegistryPathReader& operator=(const RegistryPathReader&) = delete;

    // Another context: the compiled paths are forgotten.
    void SetContext(ZUN::CXR_MetadataRegistryContext* context);
    ZUN::CXR_MetadataRegistryContext* GetContext() const { return m_pContext; }

    // The 32-bit value of the first result (a float member's value cut to a whole number);
    // 0 when the path reaches nothing.
    int32_t ResolveRegistryPathInt(const char* path);
    // The first result read as a float; 0 when the path reaches nothing.
    float ResolveRegistryPathFloat(const char* path);
    // The address of the first result: a text member's characters (an engine string's
    // too), a record member's record; null when the path reaches nothing.
    const void* ResolveRegistryPathText(const char* path);
    // The same as characters, for text members only (null for a record).
    const char* ResolveRegistryPathString(const char* path);
    // The object at `index` among the results; null past the results (the page then leaves
    // the widgets that item would fill as they are).
    void* ResolveRegistryPathItem(const char* path, size_t index);
    // How many results the path reaches.
    size_t CountRegistryPathResults(const char* path);

    size_t GetKeptPathCount() const { return m_aKept.size(); }

private:
    struct Kept;
    // Runs the path into m_results; false when it did not compile or reached nothing.
    bool Run(const char* path);

    ZUN::CXR_MetadataRegistryContext* m_pContext;
    std::vector<std::unique_ptr<Kept>> m_aKept;
    MetadataObjectList m_results;
};

} // namespace FrontEnd

// How menu views, data-view models and controllers read game data by path: a query holds
// the registry context its paths start in and the results of its last selection; columns
// of a table are read relative to each result row.
//
//   MetadataQuery page(pageContext);
//   MetadataQuery rows;
//   page.Select("Controller/Standings/Row", rows);               // one result per row
//   for (size_t r = 0; r < rows.GetCount(); ++r) {
//       const char* name = rows.GetItemString("DriverName", r);  // relative to row r
//       int32_t position = rows.GetItemInt("Position", r);
//   }
//
// Paths that reach nothing give no results (and false, 0 or null from the readers);
// malformed paths also give none, and MetadataPath reports them (see MetadataPath.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/MetadataObjectList.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
namespace Metadata {
struct Property;
}
} // namespace ZUN

class MetadataQuery {
public:
    // No context (paths then start in the global registry) and no results.
    MetadataQuery() = default;
    explicit MetadataQuery(ZUN::CXR_MetadataRegistryContext* context) : m_pContext(context) {}
    MetadataQuery(const MetadataQuery&) = default;
    MetadataQuery& operator=(const MetadataQuery&) = default;

    ZUN::CXR_MetadataRegistryContext* GetContext() const { return m_pContext; }
    void SetContext(ZUN::CXR_MetadataRegistryContext* context) { m_pContext = context; }

    // Runs a path starting at a published name; `out` takes this query's context and the
    // results (none when the path reaches nothing). False when the path did not compile or
    // its object is not published.
    bool Select(const char* path, MetadataQuery& out) const;
    // Runs a path of members relative to result `index` of this query, compiled against that
    // result's own class; `out` takes this query's context. False when there is no such
    // result, it is not a record, or the path did not compile.
    bool SelectFromItem(const char* path, MetadataQuery& out, size_t index) const;

    // The first value a path reaches, read as its member's kind. False, 0 or null when the
    // path reaches nothing.
    bool GetBool(const char* path) const;
    bool GetItemBool(const char* path, size_t index) const;
    int32_t GetItemInt(const char* path, size_t index) const;
    uint32_t GetItemUInt(const char* path, size_t index) const;
    float GetItemFloat(const char* path, size_t index) const;
    // Text members only: the text held in place, the stored pointer of a pointer member or
    // an engine string's characters; null for anything else.
    const char* GetItemString(const char* path, size_t index) const;
    // The address of the first value relative to result `index`, whatever its kind (a text
    // entry, a record), with the member that holds it. A value computed by a function is
    // kept with this query's results until they are next replaced.
    void* GetItemValue(const char* path, size_t index, const ZUN::Metadata::Property** member = nullptr) const;

    // Whether the name is published in the context (or a parent) with a class that has
    // the member (its own or inherited).
    bool HasRegisteredProperty(const char* name, const char* member) const;

    // The first of a list of results read as a number (its member's kind); 0 when the list
    // is empty or its member holds no single number. For readers that keep their own
    // results.
    static int32_t FirstResultInt(const MetadataObjectList& results);
    static float FirstResultFloat(const MetadataObjectList& results);

    const MetadataObjectList& GetResults() const { return m_results; }
    MetadataObjectList& GetResults() { return m_results; }
    size_t GetCount() const { return m_results.GetCount(); }
    void* GetItem(size_t index) const { return m_results.GetObject(index); }

private:
    ZUN::CXR_MetadataRegistryContext* m_pContext = nullptr;
    MetadataObjectList m_results;
};

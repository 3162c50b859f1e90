// Reads of the page data by path.
#include "game/menu/views/RegistryPathReader.h"

#include <cstring>

#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/genericlib/ObjectId.h"

namespace FrontEnd {

// A compiled path with its source text. The id makes the search quick, and the text settles the
// case of two paths sharing one id.
struct RegistryPathReader::Kept {
    uint64_t id = 0;
    std::string text;
    MetadataPath path;
};

RegistryPathReader::RegistryPathReader(ZUN::CXR_MetadataRegistryContext* context) : m_pContext(context)
{
    m_aKept.reserve(kKeptPaths);
}

// Defined here because deleting the kept entries needs the full Kept type, which the header only
// declares.
RegistryPathReader::~RegistryPathReader() = default;

void RegistryPathReader::SetContext(ZUN::CXR_MetadataRegistryContext* context)
{
    // Returning early keeps the compiled paths when a page passes the same context at each update.
    // For another context the paths and the last results both go, since they belong to the old
    // one.
    if (context == m_pContext) return;
    m_pContext = context;
    m_aKept.clear();
    m_results.Clear();
}

bool RegistryPathReader::Run(const char* path)
{
    // Cleared before anything can fail, so a failed read leaves no results of the path before it.
    m_results.Clear();
    if (!path || !*path) return false;
    const uint64_t id = ZUN::CObjectId(path).Get64();
    // Only the compiling is saved: a kept path is evaluated again at each read, so changed data is
    // seen.
    for (const std::unique_ptr<Kept>& kept : m_aKept)
        if (kept->id == id && kept->text == path) return kept->path.Evaluate(m_results) && !m_results.Empty();
    // A path whose name is not published yet is not kept: it may be once the data arrives.
    if (m_aKept.size() < kKeptPaths) {
        auto kept = std::make_unique<Kept>();
        if (!kept->path.ParseRegistered(path, m_pContext)) return false;
        kept->id = id;
        kept->text = path;
        m_aKept.push_back(std::move(kept));
        return m_aKept.back()->path.Evaluate(m_results) && !m_results.Empty();
    }
    // With 32 paths kept, a 33rd is compiled for this call alone. Its results still go to
    // m_results, where the caller reads them.
    MetadataPath once;
    return once.ParseRegistered(path, m_pContext) && once.Evaluate(m_results) && !m_results.Empty();
}

int32_t RegistryPathReader::ResolveRegistryPathInt(const char* path)
{
    return Run(path) ? MetadataQuery::FirstResultInt(m_results) : 0;
}

float RegistryPathReader::ResolveRegistryPathFloat(const char* path)
{
    return Run(path) ? MetadataQuery::FirstResultFloat(m_results) : 0.0f;
}

const void* RegistryPathReader::ResolveRegistryPathText(const char* path)
{
    if (!Run(path)) return nullptr;
    const void* first = m_results.GetObject(0);
    const ZUN::Metadata::Property* member = m_results.GetProperty();
    // For an engine string the result is the string object, not its characters, so the characters
    // are taken from it. They belong to that string and must not be freed.
    if (member && member->psStruct == ZUN::Metadata::GetStringTypeHandler())
        return static_cast<const ZUN::TString*>(first)->c_str();
    return first;
}

const char* RegistryPathReader::ResolveRegistryPathString(const char* path)
{
    const void* text = ResolveRegistryPathText(path);
    // The property is that of the path just run, because ResolveRegistryPathText leaves its
    // results in place. It tells text from a record, which the bare address cannot.
    const ZUN::Metadata::Property* member = m_results.GetProperty();
    if (!text || !member) return nullptr;
    if (member->eType == ZUN::Metadata::kTypeString || member->psStruct == ZUN::Metadata::GetStringTypeHandler())
        return static_cast<const char*>(text);
    return nullptr;
}

void* RegistryPathReader::ResolveRegistryPathItem(const char* path, size_t index)
{
    return Run(path) ? m_results.GetObject(index) : nullptr;
}

size_t RegistryPathReader::CountRegistryPathResults(const char* path)
{
    return Run(path) ? m_results.GetCount() : 0;
}

} // namespace FrontEnd

// Fuzz entry: the small texts of the description files. The input is split at the first
// newline into a text read every way (type path, lists, count, file path) and key values
// "Name=Value" one per line that fill the request completing it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/ResourceSet.h"
#include "game3d/resources/ResourceTextParsers.h"
#include "game3d/resources/ResourceTypeEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ResourceManagement;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t eol = input.find('\n');
    std::string_view text = input.substr(0, eol);
    std::string_view rest = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);

    ResourceParams request;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        size_t eq = line.find('=');
        if (eq != std::string_view::npos) request.AddParam(ZUN::CObjectId(line.substr(0, eq)), line.substr(eq + 1));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    ResourceInSetMetadata m;
    m.m_szType.assign(text);
    m.m_szMultiplicity.assign(text);
    ResourceSet set;
    set.AddEntry(ResourceInSet(m));
    set.AddEntry(ResourceInSet(m));
    volatile uint64_t sink = set.GetMultiplicity(ParseTypePath(text)).first;
    sink = sink + ParseCommaList(text, false).size() + ParseCommaList(text, true).size();

    std::string path(text);
    if (CompletePath(path, &request) && path.size() > kMaxPathLength) __builtin_trap();
    sink = sink + path.size();
    (void)sink;
    return 0;
}

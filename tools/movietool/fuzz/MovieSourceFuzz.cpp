// Fuzz entry: any bytes as a movie file given back as its XML source. A source given builds
// exactly the bytes it was read from; a refusal says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/xmllib/XmlMng.h"
#include "tools/movietool/MovieSourceListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string text, error;
    if (!MovieSourceListing::Write(bytes, &text, &error)) {
        if (error.empty() || !text.empty()) __builtin_trap();
        return 0;
    }
    if (text.rfind("<?xml", 0) != 0) __builtin_trap();
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open("fuzz.mwf.xml", true);
    if (!doc) __builtin_trap();
    std::vector<uint8_t> back;
    std::string why;
    const bool built = xml->ParseText(doc, text.data(), text.size()) &&
                       MovieXmlSource::Build(doc->GetRootElement(), &back, &why);
    xml->Close(doc);
    if (!built || back != bytes) __builtin_trap();
    return 0;
}

// Fuzz entry point of binding texts: any bytes are read as a page descriptor's binding text;
// what comes back must agree with the text (a decorator only for a braced path, the path a
// piece of the text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "libs/widget/PageFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string path = "untouched";
    bool braced = true;
    auto decorator = Widgets::Descriptors::CPageFactory::ParseBinding(text, &path, &braced);
    if (decorator && !braced) std::abort();
    if (path.size() > text.size() || (!path.empty() && text.find(path) == std::string_view::npos)) std::abort();
    if (braced && text.find('}') == std::string_view::npos) std::abort();
    // A decorator hands a null model on to a missing inner requester: nothing to call.
    if (decorator && decorator->OnModelChanged(nullptr)) std::abort();
    return 0;
}

// Reading binding texts of page descriptors.
#include "libs/widget/PageFactory.h"

#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/ConverterDataRequesterDecorator.h"
#include "libs/widget/NegationDataRequesterDecorator.h"

namespace Widgets::Descriptors {

std::unique_ptr<DataView::DataRequesterDecorator> CPageFactory::ParseBinding(std::string_view text, std::string* path,
                                                                           bool* braced)
{
    bool isBraced = false;
    std::string found;
    const size_t open = text.find('{');
    if (open != std::string_view::npos) {
        std::string_view rest = text.substr(open + 1);
        const size_t close = rest.rfind('}');
        if (close != std::string_view::npos) {
            rest = rest.substr(0, close);
            isBraced = true;
        }
        found.assign(rest);
    }
    if (path) *path = std::move(found);
    if (braced) *braced = isBraced;
    if (!isBraced) return nullptr;
    const size_t bang = text.find('!');
    if (bang != std::string_view::npos) {
        if (bang < open) return std::make_unique<DataView::NegationDataRequesterDecorator>();
        return nullptr;
    }
    const size_t converter = text.find("IntToTextEntry");
    if (converter != std::string_view::npos && converter < open)
        return std::make_unique<DataView::ConverterDataRequesterDecorator<int32_t, TextLib::TextEntry>>();
    return nullptr;
}

} // namespace Widgets::Descriptors

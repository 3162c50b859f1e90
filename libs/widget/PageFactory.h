// The factory that builds a page's widgets from its descriptor. Here its reading of binding
// texts: "{Path/To/Property}" binds a widget's data property to that model plainly,
// "!{Path}" through a negation, "IntToTextEntry{Path}" through a number-to-text converter.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "libs/widget/DataRequesterDecorator.h"

namespace Widgets::Descriptors {

class CPageFactory {
public:
    // `braced` tells whether the text holds a path in braces, `path` the text between the
    // first "{" and the last "}" after it (everything after the "{" when no "}" follows;
    // empty without a "{"). The result is the decorator the text asks for, or null: for a
    // plain path, for a text without a braced path and for a marker that stands after the
    // "{" ("{x}!" binds plainly).
    static std::unique_ptr<DataView::DataRequesterDecorator> ParseBinding(std::string_view text, std::string* path,
                                                                          bool* braced);
};

} // namespace Widgets::Descriptors

// How a dynamic view finds its rows: the queries its descriptor gives for the rows' states,
// images, texts and widgets, read against the page data.
#pragma once
#include <string>

namespace Widgets {

struct DynamicModelDescription {
    std::string stateQuery;
    std::string imageQuery;
    std::string textQuery;
    std::string widgetQuery;
};

} // namespace Widgets

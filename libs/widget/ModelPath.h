// Finding a model below another by a path of property names ("Controller/Standings"): how
// the page factory resolves the paths of binding texts.
#pragma once
#include <string_view>

namespace Widgets::DataView {

class IModel;

// The model itself for an empty path; null as soon as one name is missing.
IModel* FindModelByPath(IModel* model, std::string_view path);
// The same walk through the array look-up (models that wrap others answer for them).
IModel* FindModelByArrayPath(IModel* model, std::string_view path);

} // namespace Widgets::DataView

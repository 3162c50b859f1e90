// Walking a model tree by "/"-separated property names.
#include "libs/widget/ModelPath.h"

#include "libs/widget/Model.h"

namespace Widgets::DataView {

namespace {

// Takes one segment a round. "Controller/Standings" has its slash at 10, so "Controller" is looked
// up first, then "Standings" from 11, where no slash is left and the loop ends. A missing name
// makes the model null and stops the walk. A trailing slash causes a last look-up of the empty
// name.
template <typename Step>
IModel* Walk(IModel* model, std::string_view path, Step step)
{
    if (path.empty()) return model;
    size_t start = 0;
    while (model) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        model = step(model, part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return model;
}

} // namespace

IModel* FindModelByPath(IModel* model, std::string_view path)
{
    return Walk(model, path, [](IModel* m, std::string_view name) { return m->GetPropertyIndex(name); });
}

IModel* FindModelByArrayPath(IModel* model, std::string_view path)
{
    return Walk(model, path, [](IModel* m, std::string_view name) { return m->GetArrayIndex(name); });
}

} // namespace Widgets::DataView

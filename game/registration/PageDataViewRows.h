// The menus' shared data views by class name: their creators, filed with the page factory
// under the id of each class name, from which the layer manager makes each once.
#pragma once

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Registration {

void RegisterPageDataViews(Widgets::Descriptors::CPageFactory& factory);

} // namespace Registration

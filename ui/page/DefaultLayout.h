// The layout of every container that names none: children stay where they are, and the
// container is as big as the largest of them in each direction (measured through the widget
// visitor). One instance serves the whole program.
#pragma once
#include "ui/page/Layout.h"

namespace UI {

class DefaultLayout : public Layout {
public:
    static DefaultLayout& Instance();

    void Arrange(Container& container) override;
    ZUN::GVector3 Measure(const Container& container) const override;
    // The shared instance is never copied: null.
    Layout* Clone() const override { return nullptr; }
};

} // namespace UI

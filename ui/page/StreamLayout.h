// A layout that lines its children up one after the other inside a border, with a gap
// between neighbours: a row or a column.
#pragma once
#include "ui/page/Layout.h"

namespace UI {

class StreamLayout : public Layout {
public:
    // Margin on every side.
    ZUN::GVector3 Border{0.0f, 0.0f, 0.0f};
    // Space between consecutive children.
    ZUN::GVector3 Gap{0.0f, 0.0f, 0.0f};

    ZUN_METADATA_DECLARE(StreamLayout);
};

} // namespace UI

// The time-attack result page: with or without a ghost, and whether the result may be
// uploaded.
#pragma once
#include "game/dataviews/GhostMov.h"
#include "game/dataviews/GlobalDataView.h"
#include "game/dataviews/NoGhostMov.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class TimeAttackResultsDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    TimeAttackResultsDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> HasPhantom;
    Widgets::DataView::WrappedProperty<bool> ShowUploadButton;
    DataView::GhostMov GhostMov;
    DataView::NoGhostMov NoGhostMov;
    // The player's total time in seconds, which no page binds: the page's exit and restart
    // read it.
    float PlayerTotalTime = 0.0f;
};

} // namespace DataView

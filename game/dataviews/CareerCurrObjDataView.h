// What the current-objectives page shows of the event being run: the objectives of the
// signed sponsors (the championship's, the rally's, the stage's) and their pictures.
#pragma once
#include "game/dataviews/CareerObjectivesSummaryDataView.h"

namespace DataView {

class CareerCurrObjDataView : public CareerObjectivesSummaryDataView {
public:
    static const ZUN::CObjectId& ClassId();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }
};

} // namespace DataView

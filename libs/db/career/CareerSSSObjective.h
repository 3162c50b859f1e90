// The objective of the career's super special stage: its id alone.
#pragma once
#include "libs/db/career/CareerBaseObjective.h"

namespace DB {

class CareerSSSObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerSSSObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};

} // namespace DB

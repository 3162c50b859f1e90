// The career records' look-ups over the source their caller set.
#include "libs/db/CareerRecords.h"

namespace DB {

namespace {
const CareerRecordSource* s_source = nullptr;
} // namespace

void SetCareerRecordSource(const CareerRecordSource* source) { s_source = source; }

const CareerEvent* FindCareerEvent(const ZUN::CObjectId& id)
{
    return s_source && s_source->findEvent ? s_source->findEvent(id) : nullptr;
}

const CareerTournament* FindCareerTournament(const ZUN::CObjectId& id)
{
    return s_source && s_source->findTournament ? s_source->findTournament(id) : nullptr;
}

} // namespace DB

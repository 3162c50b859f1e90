// The orders with which the database sorts drivers, data-content packs and id arrays.
#pragma once
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {

class Database;

// Whether driver a sorts before driver b: highest default skill first, drivers without a
// skills record last (their order among themselves is not fixed).
bool CompareDriversBySkill(const ZUN::CObjectId& a, const ZUN::CObjectId& b);
// Whether pack a's "OrderIndex" is below pack b's (a pack the database lacks sorts last).
bool CompareDataContentsByOrder(const ZUN::CObjectId& a, const ZUN::CObjectId& b);

// An id order bound to the database; with none bound every pair answers true.
class IdPredicate {
public:
    using Predicate = ZUN::GRetFunctor2C<Database, bool, ZUN::CObjectId, ZUN::CObjectId>;
    IdPredicate() = default;
    explicit IdPredicate(Predicate* predicate) : m_pPredicate(predicate) {}
    bool operator()(ZUN::CObjectId a, ZUN::CObjectId b) const { return m_pPredicate ? (*m_pPredicate)(a, b) : true; }

private:
    Predicate* m_pPredicate = nullptr; // not owned
};

} // namespace DB

// Season pools: each group-selection row draws its share among the candidates whose
// reputation falls in its band, avoiding members with the same skills while it can.
#include "game/gamedata/career/CareerSeasonPools.h"

#include "libs/db/CareerQueries.h"

namespace GameData {

namespace {

// Where one pool comes from: the getters for its candidates and the rows that share them out.
// Without career settings `rows` is null, which gives a pool of size 0.
struct Source {
    const DB::CareerStaffMember* (*get)(size_t);
    size_t (*count)();
    const DB::GroupSelectionTable* rows;
};

Source MechanicsSource()
{
    const DB::CareerSettings* s = DB::GetCareerSettings();
    return {&DB::GetCareerMechanic, &DB::GetCareerMechanicCount, s ? &s->m_MechanincsSelectionTable : nullptr};
}

Source StaffSource()
{
    const DB::CareerSettings* s = DB::GetCareerSettings();
    return {&DB::GetCareerStaffMember, &DB::GetCareerStaffMemberCount, s ? &s->m_StaffSelectionTable : nullptr};
}

bool SameSkills(const DB::CareerStaffMember* a, const DB::CareerStaffMember* b)
{
    return a->m_iFirstSkill == b->m_iFirstSkill && a->m_iSecondSkill == b->m_iSecondSkill &&
           a->m_iThirdSkill == b->m_iThirdSkill;
}

bool Contains(const ZUN::CGrowableArray<ZUN::CObjectId>& list, const ZUN::CObjectId& id)
{
    for (const ZUN::CObjectId& e : list)
        if (e.IsEqual(id)) return true;
    return false;
}

// Skips null rows and counts of zero or less, for which Generate adds nothing either, so this sum
// equals the length of the list Generate fills.
size_t PoolSize(const Source& source)
{
    size_t total = 0;
    if (source.rows)
        for (size_t i = 0; i < source.rows->GetItemCount(); ++i)
            if (const DB::GroupSelectionItem* row = source.rows->GetItem(i); row && row->m_iNumElements > 0)
                total += size_t(row->m_iNumElements);
    return total;
}

void Generate(const Source& source, uint32_t seed, ZUN::CGrowableArray<ZUN::CObjectId>& out)
{
    out.Clear();
    if (!source.rows) return;
    // Candidates keep the database's order and are not sorted here, so a band is one unbroken run
    // of that order.
    ZUN::CGrowableArray<const DB::CareerStaffMember*> candidates;
    candidates.Reserve(source.count());
    for (size_t i = 0; i < source.count(); ++i)
        if (const DB::CareerStaffMember* m = source.get(i)) candidates.PushBack(m);

    ZUN::CGrowableArray<const DB::CareerStaffMember*> pool;
    ZUN::CGrowableArray<const DB::CareerStaffMember*> removed;
    const size_t rowCount = source.rows->GetItemCount();
    for (size_t r = 0; r < rowCount; ++r) {
        const DB::GroupSelectionItem* row = source.rows->GetItem(r);
        if (!row) continue;
        const DB::GroupSelectionItem* next = r + 1 < rowCount ? source.rows->GetItem(r + 1) : nullptr;
        // The band: from the first candidate reaching this row's reputation up to the first
        // later one reaching the next row's.
        size_t first = 0;
        while (first < candidates.Count() && candidates[first]->m_iMinimumReputation < row->m_iStartReputation) ++first;
        // With rows starting at 0, 20 and 50 and candidates of 5, 15, 20, 35 and 60, the second
        // row gets 20 and 35. The last row, or one followed by a null row, runs to the end of the
        // candidates.
        size_t last = first;
        while (last < candidates.Count() &&
               !(next && candidates[last]->m_iMinimumReputation >= next->m_iStartReputation))
            ++last;
        pool.Clear();
        removed.Clear();
        for (size_t i = first; i < last; ++i) pool.PushBack(candidates[i]);

        // Declared outside the draw loop on purpose: once both lists are used up, the last choice
        // is added again, and in a band without candidates it stays the empty id. The row thus
        // always adds its full number.
        ZUN::CObjectId choice;
        for (int32_t n = 0; n < row->m_iNumElements; ++n) {
            if (!pool.Empty()) {
                // The 15-bit result is also the next state, carried on from row to row. Seed 1
                // gives 2745024, shifted down to 41, which picks index 1 in a pool of five.
                seed = ((seed * 214013u + 2531011u) >> 16) & 0x7FFFu;
                const DB::CareerStaffMember* picked = pool[seed % pool.Count()];
                choice = picked->GetId();
                // The picked member matches its own skills, so it is set aside here with the
                // others like it. The index stays put after a removal because another member then
                // stands there.
                for (size_t i = 0; i < pool.Count();) {
                    if (SameSkills(pool[i], picked)) {
                        removed.PushBack(pool[i]);
                        pool.RemoveAt(i);
                    } else {
                        ++i;
                    }
                }
            } else if (!removed.Empty()) {
                // Members set aside for their skills, most recently removed first.
                do {
                    // The set-aside list also holds members already drawn, hence the check against
                    // the output. An id can still repeat when the list runs out.
                    choice = removed.Back()->GetId();
                    removed.PopBack();
                } while (Contains(out, choice) && !removed.Empty());
            }
            out.PushBack(choice);
        }
    }
}

} // namespace

void GenerateSeasonMechanics(uint32_t seed, ZUN::CGrowableArray<ZUN::CObjectId>& pool)
{
    Generate(MechanicsSource(), seed, pool);
}

void GenerateSeasonStaff(uint32_t seed, ZUN::CGrowableArray<ZUN::CObjectId>& pool)
{
    Generate(StaffSource(), seed, pool);
}

size_t GetSeasonMechanicsPoolSize() { return PoolSize(MechanicsSource()); }
size_t GetSeasonStaffPoolSize() { return PoolSize(StaffSource()); }

} // namespace GameData

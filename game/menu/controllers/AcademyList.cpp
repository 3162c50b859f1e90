/*
 * Turns the database's challenge categories and the saved progress into the records the academy
 * pages show. Fill walks the categories and calls FillChallenges for the ones it finds, which has
 * FillChallenge build a card for each challenge found; FillChallengesOf enters the same path for a
 * single category index. Nothing is kept between calls, and list positions follow the database's
 * order.
 */
#include "game/menu/controllers/AcademyList.h"

#include "game/gamedata/config/AcademyProgress.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

void AcademyList::Fill(DataView::AcademyList& list)
{
    list.Academy.Clear();
    const size_t count = DB::GetChallengeCategoryCount();
    if (!list.Academy.Resize(count)) return;
    for (size_t i = 0; i < count; ++i) {
        const DB::ChallengeCategory* academy = DB::GetChallengeCategory(i);
        // A category that is not found still takes up its slot, so entry i stands for category i.
        // AcademyController relies on this when it uses its selection as an index and hands it on.
        if (!academy) continue;
        DataView::Academy& entry = list.Academy[i];
        entry.Key = academy->GetId();
        entry.Text = academy->m_Name;
        entry.Icon = academy->m_szIcon.c_str();
        FillChallenges(entry.ChallengeList, *academy);
        // The order decides mixed academies: a new challenge wins over open ones without a new
        // one, and the lock shows only when neither test holds. If none of the three holds, the
        // entry's State, New and description are not written.
        if (AcademyProgress::HasNewChallenge(*academy)) {
            entry.State = DataView::DEFAULT;
            entry.New = true;
            entry.MenuBarDescription = academy->m_Description;
        } else if (AcademyProgress::HasUnlockedWithoutNew(*academy)) {
            entry.State = DataView::DEFAULT;
            entry.New = false;
            entry.MenuBarDescription = academy->m_Description;
        } else if (AcademyProgress::HasLockedChallenge(*academy)) {
            entry.State = DataView::LOCKED;
            entry.New = false;
            entry.MenuBarDescription = academy->m_LockedDescription;
        }
    }
}

void AcademyList::FillChallenges(DataView::ChallengeList& list, const DB::ChallengeCategory& academy)
{
    list.Challenge.Clear();
    const size_t count = academy.m_aChallenge.Count();
    if (!list.Challenge.Resize(count)) return;
    for (size_t i = 0; i < count; ++i) {
        const DB::Challenge* challenge = DB::FindChallenge(academy.m_aChallenge[i]);
        if (!challenge) continue;
        FillChallenge(list.Challenge[i], *challenge, academy);
        // Counts from 1 by place in the academy, so a challenge that is not found leaves a gap:
        // with the second of three absent, the filled cards read 1 and 3.
        list.Challenge[i].Index = int32_t(i + 1);
    }
}

void AcademyList::FillChallengesOf(DataView::ChallengeList& list, size_t academyIndex)
{
    list.Challenge.Clear();
    if (academyIndex >= DB::GetChallengeCategoryCount()) return;
    if (const DB::ChallengeCategory* academy = DB::GetChallengeCategory(academyIndex)) FillChallenges(list, *academy);
}

void AcademyList::FillChallenge(DataView::Challenge& card, const DB::Challenge& challenge,
                                const DB::ChallengeCategory& academy)
{
    const DataViewFiller filler;
    const ZUN::CObjectId& id = challenge.GetId();
    card.Key = id;
    card.Name = challenge.m_Name;
    card.Description = challenge.m_Description;
    card.Preview = challenge.m_szImagePreview.c_str();
    card.PreviewSmall = challenge.m_szImagePreviewMenu.c_str();
    card.PreviewSmallIcon = challenge.m_szImagePreviewMenuIcon.c_str();
    card.Index = 0;
    // The car is found through the challenge's roster by its driver; the same id then serves the
    // driver card and the category logo below.
    const ZUN::CObjectId vehicle = DB::FindRosterEntry(challenge.m_oRoster, challenge.m_oDriver).m_oVehicle;
    filler.FillDriver(card.Driver, challenge.m_oDriver, vehicle);
    filler.FillStageById(card.Stage, challenge.m_oTrack);
    // Needs the stage card filled just above, as the rally's id is taken from it.
    if (const DB::Rally* rally = DB::FindRally(card.Stage.OfficialRally)) card.RallyName = rally->m_Name;
    const DB::Vehicle* car = DB::FindVehicle(vehicle);
    if (const DB::Category* category = car ? DB::FindCategory(car->m_oCategory) : nullptr)
        card.Category = category->m_szMainLogo.c_str();
    card.BalloonDescription.SetFromName("BALLOON_CHALLENGE_SELECTION", 0);
    card.MenuBarDescription.SetFromName("SCROLL_BAR_CHALLENGE_SELECTION", 0);
    card.New = false;
    card.Status = kPlain;
    card.State = DataView::DEFAULT;
    card.TimeToBeat = AcademyProgress::GetTimeToBeat(id);
    card.Record = AcademyProgress::GetRecord(id);
    if (AcademyProgress::IsChallengeLocked(id)) {
        card.Status = kLocked;
        card.State = DataView::LOCKED;
        card.BalloonDescription.SetFromName("LOCK_TEXT", 0);
        if (const TextLib::TextEntry* unlock = AcademyProgress::GetUnlockText(academy, id))
            card.MenuBarDescription = *unlock;
    } else if (AcademyProgress::IsChallengeNew(id)) {
        card.New = true;
    } else if (!AcademyProgress::IsChallengeTried(id) && AcademyProgress::IsChallengePassed(id)) {
        // Reached only by a challenge that is neither locked, new nor tried; a tried one stays
        // kPlain unless the test below holds.
        card.Status = kPassed;
    }
    // Stands after the chain so that completion overrides the status chosen there, for example 2
    // becoming 3. State, New and the texts stay as they were set.
    if (AcademyProgress::IsChallengeCompleted(id)) card.Status = kCompleted;
}

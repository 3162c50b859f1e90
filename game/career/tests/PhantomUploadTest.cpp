// The result pages' ghost upload decision: the time bounds, the game data mark, and the
// commit of the race's ghost on every call that gets past the checks.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/menu/controllers/DefaultPhantomUploadFromResultsHelper.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/tests/StoredTrackTimes.h"
#include "libs/iolib/DataIntegrity.h"

namespace {

using ZUN::CObjectId;

const CObjectId kStage("TRACK_TEST_UP");

// The ghost store seen by the helper: slot 0's ghost after the commit.
struct Ghosts : IPhantomModule {
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void SetGhostData(GameData::GhostStore*) override {}
    void SetResultsTarget(GameData::GhostStore*, int32_t) override {}
    void SetResultsMode(int32_t) override {}
    void SelectGhost(uint32_t, bool) override {}
    void HideGhosts() override {}
    void StoreRun(int32_t slot) override
    {
        commits.push_back(slot);
        if (committed) stored = *committed;
    }
    bool HasSecondGhost() override { return false; }
    bool HasRecording(int32_t) const override { return false; }
    const GameData::PhantomDataSlots::Header* GetGhost(int32_t slot) const override
    {
        return slot == 0 && !commits.empty() && committed ? &stored : nullptr;
    }
    const std::vector<uint8_t>* GetRecording(int32_t) const override { return nullptr; }
    uint32_t FirstVisibleSlot() const override { return kNoSlot; }
    void SetSecondGhostTime(uint32_t, uint32_t) override {}
    void AddLoadedGhost(const GameData::PhantomDataSlots::Header&, const std::vector<uint8_t>&, int32_t) override {}
    void ClearSlots() override {}

    // The run the race recorded (null: none).
    const GameData::PhantomDataSlots::Header* committed = nullptr;
    GameData::PhantomDataSlots::Header stored;
    std::vector<int32_t> commits;
};

class PhantomUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDataIntegrityMark();
        choices.GetCurrent().m_oTrackKey = kStage;
        helper.SetModules(&choices, &times, &ghosts);
    }
    void TearDown() override { ClearDataIntegrityMark(); }
    // A valid recorded run of that time.
    void Recorded(float seconds)
    {
        run.m_bUsed = true;
        run.VehicleResults.fRaceTime = seconds;
        ghosts.committed = &run;
    }

    DefaultPlayerChoicesModule choices;
    StoredTrackTimes times;
    Ghosts ghosts;
    GameData::PhantomDataSlots::Header run;
    DefaultPhantomUploadFromResultsHelper helper;
};

TEST_F(PhantomUpload, AGhostUnderEightMinutesAndAThousandthFasterIsWorthUploading)
{
    struct Case {
        float stored;
        float ghost;
        bool upload;
    };
    const Case cases[] = {
        {3600.0f, 480.0f, false},         // eight minutes: never
        {3600.0f, 479.99f, true},         // nothing stored yet: any valid ghost under eight minutes
        {10.0f, 9.999f, true},            // a thousandth faster
        {10.0f, 9.9995f, false},          // half of it
        {10.0f, 10.5f, false},            // slower
        {0.001f, 2e-11f, false},          // a gain above 0.001 but below the float nearest it
    };
    for (const Case& c : cases) {
        times.SetTrackTime(kStage, c.stored);
        Recorded(c.ghost);
        EXPECT_EQ(helper.CanUpload(), c.upload) << c.stored << " against " << c.ghost;
    }
    EXPECT_EQ(times.asked.back(), kStage) << "the stored time of the chosen stage";
    EXPECT_EQ(ghosts.commits, std::vector<int32_t>(std::size(cases), 0)) << "committed to slot 0 every time";
}

TEST_F(PhantomUpload, NoGhostOrAnUnusedOneIsNotUploadedButTheCommitStillHappens)
{
    EXPECT_FALSE(helper.CanUpload());
    Recorded(50.0f);
    run.m_bUsed = false;
    EXPECT_FALSE(helper.CanUpload());
    EXPECT_EQ(ghosts.commits.size(), 2u);
}

TEST_F(PhantomUpload, ModifiedGameDataOrAMissingModuleAnswersNoAndCommitsNothing)
{
    Recorded(50.0f);
    ASSERT_TRUE(OnDataArchiveCheckFailed("data.mix"));
    ASSERT_TRUE(GetDataIntegrityMark());
    EXPECT_FALSE(helper.CanUpload());
    EXPECT_TRUE(ghosts.commits.empty());
    ClearDataIntegrityMark();
    for (int missing = 0; missing < 3; ++missing) {
        helper.SetModules(missing == 0 ? nullptr : &choices, missing == 1 ? nullptr : &times,
                          missing == 2 ? nullptr : &ghosts);
        EXPECT_FALSE(helper.CanUpload()) << missing;
    }
    EXPECT_TRUE(ghosts.commits.empty());
    helper.SetModules(&choices, &times, &ghosts);
    EXPECT_TRUE(helper.CanUpload());
}

} // namespace

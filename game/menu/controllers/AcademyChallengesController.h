// The academy challenges page: the challenges of the academy the academy page handed on
// (or of the challenge last chosen), the highlighted one's details; confirming an open one
// sets the player's choices for it (the first roster, the challenge, its stage's set-up),
// marks a new one seen and fires "CHALLENGE_SELECTED". While cheats are on, cheats 4 to 6
// unlock, complete and master the highlighted challenge. Published as "Controller" and the
// list as "Controller.ChallengeList".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class AcademyChallengesController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kAcademyChallengesControllerType;
    static constexpr const char* kListName = "Controller.ChallengeList";
    static constexpr const char* kMenuBarQuery = "Controller.ChallengeList/Challenge";
    // The debug cheats and the progress each sets on the highlighted challenge.
    struct Cheat {
        int32_t number;
        const char* action;
        int32_t status;
    };
    static constexpr Cheat kCheats[] = {
        {4, "UNLOCK_CHALLENGE_CHEAT", 2}, {5, "COMPLETE_CHALLENGE_CHEAT", 32}, {6, "MASTER_CHALLENGE_CHEAT", 64}};

    AcademyChallengesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    ~AcademyChallengesController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The academy handed on, or the one of the challenge last chosen; the list afresh.
    void ReadInputPackage(DataPackage& package) override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The challenges of academy 0.
    virtual void BuildChallengeList();
    // The cheat's progress on the highlighted challenge, the list afresh and the page refreshed.
    void RunCheat(int32_t number);

    const DataView::ChallengeList& GetChallenges() const { return m_list; }
    int32_t GetCurrentAcademy() const { return m_iCurrentAcademy; }
    int32_t GetSelected() const { return m_iSelected; }

    ZUN_METADATA_DECLARE(AcademyChallengesController);

protected:
    bool SetChoices(const DataView::Challenge& challenge);
    void Rebuild();

    int32_t m_iInitialFocus = -1;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    int32_t m_iSelected = 0;
    int32_t m_iCurrentAcademy = 0;
    DataView::ChallengeList m_list;
    FrontEnd::PublishedNames m_published;
};

// The run-time identity of a polymorphic class: the id of its name and its direct parents.
// Checked down-casts ask IsA; macro controllers file their modules under every interface
// a module's descriptor derives from.
//
// Descriptors are constant data, so they can be defined anywhere without start-up order:
//   class IPhantomModule : public IModule {
//   public:
//       static constexpr ZUN::TypeDescriptor kType{"IPhantomModule", &IModule::kType};
//       const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
//   };
#pragma once
#include <cstddef>

#include "libs/genericlib/ObjectId.h"

namespace ZUN {

// A descriptor holds its own id by value and its parents by address, so the links run from derived
// class to base and IsA climbs them. Nothing points back down: a parent cannot list its children.
class TypeDescriptor {
public:
    // Size of the parent array, matched by the largest constructor. A class with four direct
    // parents needs this raised together with a constructor that fills four slots; GetParent and
    // IsA go by m_parentCount and need no change.
    static constexpr size_t kMaxParents = 3;

    // A root class is given one null parent.
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parent)
        : m_id(name), m_parents{parent, nullptr, nullptr}, m_parentCount(1)
    {
    }
    // The parent order is the search order: IsA goes through parentA and its ancestors before it
    // looks at parentB. The order decides which path finds a match first, not whether there is
    // one.
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parentA, const TypeDescriptor* parentB)
        : m_id(name), m_parents{parentA, parentB, nullptr}, m_parentCount(2)
    {
    }
    // The count is 3 even when an argument is null. IsA passes over a null slot, and a caller
    // looping over GetParent has to do the same.
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parentA, const TypeDescriptor* parentB,
                             const TypeDescriptor* parentC)
        : m_id(name), m_parents{parentA, parentB, parentC}, m_parentCount(3)
    {
    }
    // Takes a ready id instead of a name. The id is copied, so the argument may be a temporary,
    // but the parent is kept as a pointer and must outlive this descriptor.
    constexpr TypeDescriptor(const CObjectId& id, const TypeDescriptor* parent)
        : m_id(id), m_parents{parent, nullptr, nullptr}, m_parentCount(1)
    {
    }
    // Derived descriptors and GetTypeDescriptor callers hold addresses, so a descriptor stays the
    // one object it was defined as and is passed by pointer or reference.
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    // The reference points into the descriptor and is valid as long as the descriptor lives.
    const CObjectId& GetId() const { return m_id; }
    // Counts the slots given to the constructor, not real parents: kIModuleTypeDescriptor reports
    // 1 although its parent is null. A walk towards the root must therefore stop on a null
    // GetParent, not on a count of zero.
    size_t GetParentCount() const { return m_parentCount; }
    // May be null (a root's parent).
    const TypeDescriptor* GetParent(size_t i) const { return i < m_parentCount ? m_parents[i] : nullptr; }

    // True for the class's own id (the two hash words) or any ancestor's, searched depth
    // first in declaration order.
    bool IsA(const CObjectId& id) const;
    // Compares ids, not addresses, so separate descriptors built from the same name match: a
    // class's own kType named "IPhantomModule" answers true for kIPhantomModuleTypeDescriptor. The
    // test runs upwards only: IPhantomModule is an IModule, but IModule is not an IPhantomModule.
    bool IsA(const TypeDescriptor& other) const { return IsA(other.m_id); }

private:
    CObjectId m_id;
    // Not owned. Slots past m_parentCount are null. Pointing at constants with static storage is
    // what lets a descriptor be built at compile time.
    const TypeDescriptor* m_parents[kMaxParents];
    // From 1 to kMaxParents; no constructor sets 0, not even for a root.
    size_t m_parentCount;
};

// The descriptors of the module interfaces that macro controllers register under.
inline constexpr TypeDescriptor kIModuleTypeDescriptor{"IModule", nullptr};
// A parent has to be declared above its children, because their initialisers take its address.
// Being inline, the constant is one object shared by the source files that include this header, so
// that address is the same in them.
inline constexpr TypeDescriptor kIDataQueryModuleTypeDescriptor{"IDataQueryModule", &kIModuleTypeDescriptor};
inline const TypeDescriptor& GetIModuleTypeDescriptor() { return kIModuleTypeDescriptor; }

// The module interfaces the macro controllers file their modules under.
inline constexpr TypeDescriptor kIPlayerChoicesTypeDescriptor{"IPlayerChoices", &kIModuleTypeDescriptor};
// The quoted name gives the id, not the name of the constant. Changing its spelling changes the
// id, and IsA then stops matching descriptors that still use the old one.
inline constexpr TypeDescriptor kICarSettingsTypeDescriptor{"ICarSettings", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kISequenceModuleTypeDescriptor{"ISequenceModule", &kIModuleTypeDescriptor};
// Two levels below IModule. IsA for IModule compares IViewSequenceModule, then ISequenceModule,
// then IModule, and answers true at the third comparison; a module with this descriptor also
// counts as an ISequenceModule.
inline constexpr TypeDescriptor kIViewSequenceModuleTypeDescriptor{"IViewSequenceModule", &kISequenceModuleTypeDescriptor};
inline constexpr TypeDescriptor kIResources3dModuleTypeDescriptor{"IResources3dModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIPlayerStatsModuleTypeDescriptor{"IPlayerStatsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIOnlineModuleTypeDescriptor{"IOnlineModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIOnlineResultsModuleTypeDescriptor{"IOnlineResultsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIOnlinePlayerChoicesTypeDescriptor{"IOnlinePlayerChoices", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIMenuResourcesPreloadTypeDescriptor{"IMenuResourcesPreload", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIProfileChangeModuleTypeDescriptor{"IProfileChangeModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIInviteModuleTypeDescriptor{"IInviteModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIErrorModuleTypeDescriptor{"IErrorModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIGameStatsModuleTypeDescriptor{"IGameStatsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIMusicGameTypeDescriptor{"IMusicGame", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIGameAudioModuleTypeDescriptor{"IGameAudioModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kISoundProviderConfigTypeDescriptor{"ISoundProviderConfig", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIVehicleDamagesTypeDescriptor{"IVehicleDamages", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIVehicleStatusModuleTypeDescriptor{"IVehicleStatusModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIOptionsModuleTypeDescriptor{"IOptionsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIRaceOptionsModuleTypeDescriptor{"IRaceOptionsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIRaceEventModuleTypeDescriptor{"IRaceEventModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIRandomObjectModuleTypeDescriptor{"IRandomObjectModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kISaveSystemModuleTypeDescriptor{"ISaveSystemModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIInRaceResultsTypeDescriptor{"IInRaceResults", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIVehicleBoxSettingsModuleTypeDescriptor{"IVehicleBoxSettingsModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIGlobalDynamicPresetModuleTypeDescriptor{"IGlobalDynamicPresetModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIDynamicGameStyleModuleTypeDescriptor{"IDynamicGameStyleModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIDynamicPhotoAfxPresetModuleTypeDescriptor{"IDynamicPhotoAfxPresetModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIGameModeRaceBehaviourModuleTypeDescriptor{"IGameModeRaceBehaviourModule", &kIModuleTypeDescriptor};
// Derives from IGameModeRaceBehaviourModule, not directly from IModule, so a module with this
// descriptor is found under all three ids. Its parent must stay declared above it.
inline constexpr TypeDescriptor kIChallengeModuleTypeDescriptor{"IChallengeModule", &kIGameModeRaceBehaviourModuleTypeDescriptor};
inline constexpr TypeDescriptor kIPlayerCustomDataModuleTypeDescriptor{"IPlayerCustomDataModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIPhantomModuleTypeDescriptor{"IPhantomModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIReplayModuleTypeDescriptor{"IReplayModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIRewindModuleTypeDescriptor{"IRewindModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIShowRoomModuleTypeDescriptor{"IShowRoomModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kIFreeCameraModuleTypeDescriptor{"IFreeCameraModule", &kIModuleTypeDescriptor};
inline constexpr TypeDescriptor kICamSettingsModuleTypeDescriptor{"ICamSettingsModule", &kIModuleTypeDescriptor};

// The macro controllers of the game flow's levels and game modes.
inline constexpr TypeDescriptor kCMacroControllerTypeDescriptor{"CMacroController", nullptr};
// Macro controllers form a tree of their own: the climb ends at CMacroController, whose parent is
// null, so IsA for IModule is false for this descriptor and those below it.
inline constexpr TypeDescriptor kGameModeMacroControllerTypeDescriptor{"GameModeMacroController", &kCMacroControllerTypeDescriptor};
// Sits beside GameModeMacroController, not under it, as do the main menu, race and result
// generator controllers. IsA for GameModeMacroController is false for these four, while IsA for
// CMacroController is true.
inline constexpr TypeDescriptor kCInitPhaseMacroControllerTypeDescriptor{"CInitPhaseMacroController", &kCMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kCMainMenuMacroControllerTypeDescriptor{"CMainMenuMacroController", &kCMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kRaceMacroControllerTypeDescriptor{"RaceMacroController", &kCMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kResultGeneratorMacroControllerTypeDescriptor{"ResultGeneratorMacroController", &kCMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kAcademyMacroControllerTypeDescriptor{"AcademyMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kBaseChampionshipMacroControllerTypeDescriptor{"BaseChampionshipMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kBaseRallyMacroControllerTypeDescriptor{"BaseRallyMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kCareerMacroControllerTypeDescriptor{"CareerMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kSingleStageMacroControllerTypeDescriptor{"SingleStageMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kSuperSingleStageMacroControllerTypeDescriptor{"SuperSingleStageMacroController", &kGameModeMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kTimeAttackMacroControllerTypeDescriptor{"TimeAttackMacroController", &kGameModeMacroControllerTypeDescriptor};
// The climb to the root takes three steps: BaseChampionshipMacroController,
// GameModeMacroController, CMacroController. A test for any of these ids succeeds, but one for
// BaseRallyMacroController visits the whole chain and answers false.
inline constexpr TypeDescriptor kChampionshipPartyMacroControllerTypeDescriptor{"ChampionshipPartyMacroController", &kBaseChampionshipMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kSinglePlayerChampionshipMacroControllerTypeDescriptor{"SinglePlayerChampionshipMacroController", &kBaseChampionshipMacroControllerTypeDescriptor};
// Mirrors the championship pair on the rally branch. It shares GameModeMacroController with that
// pair but not with SinglePlayerRallyMacroController alone: those two also share
// BaseRallyMacroController, so a test for that id covers both rally forms.
inline constexpr TypeDescriptor kRallyPartyMacroControllerTypeDescriptor{"RallyPartyMacroController", &kBaseRallyMacroControllerTypeDescriptor};
inline constexpr TypeDescriptor kSinglePlayerRallyMacroControllerTypeDescriptor{"SinglePlayerRallyMacroController", &kBaseRallyMacroControllerTypeDescriptor};
inline const TypeDescriptor& GetIDataQueryModuleTypeDescriptor() { return kIDataQueryModuleTypeDescriptor; }

} // namespace ZUN

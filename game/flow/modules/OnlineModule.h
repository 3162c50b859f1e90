// The menus' entry to the online game mode: whether this machine hosts the current session,
// the state of that session, the menus' cycling step (0 to 3), and the online mode
// controller's participation switched off while a save runs and on again after it.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace DB {
class Category;
class Rally;
class Track;
}
namespace ONLINE {
class MatchData;
class OnlineManagerBase;
}

namespace ONLINE {
class OnlineSessionBase;
class UnfinishedRaceRecords;
}

class IOnlineModeHost;

class IOnlineModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIOnlineModuleTypeDescriptor;

    // The options of the match being set up (the online manager's); null without a manager.
    virtual ONLINE::MatchData* GetMatchSettings() = 0;
    // With a session: the session's match attribute (the host only; `flags` other than 0
    // send the description to every player). Without one: the option of that name takes
    // the value, and a new "track" starts the online manager again with the options. False
    // when nothing took the value (a client, no manager, an unknown name or another kind).
    virtual bool SetMatchSetting(std::string_view name, const ZUN::GVariant& value, int32_t flags) = 0;
    // The online manager takes the description as the match set up; its state becomes 2.
    virtual void StartOnline(const ONLINE::MatchData& match) = 0;
    // StartOnline with the match options.
    virtual void RestartOnline() = 0;
    // The local player's record takes the driver and the vehicle his entry of the roster
    // drives, and is sent to the session. 1 when sent; 0 without a session listing the
    // local player or without such a vehicle.
    virtual int32_t SendPlayerCar(const ZUN::CObjectId& driverId, const ZUN::CObjectId& rosterId) = 0;
    // The online mode of the online configuration (101 to 104: the match types), as a byte.
    virtual uint8_t GetOnlineConfigByte() const = 0;
    virtual void SetOnlineConfigByte(uint8_t value) = 0;
    // False without a session.
    virtual bool IsHost() const = 0;
    // The online controller's menus-ready flag; false without a controller.
    virtual bool IsControllerReady() const = 0;
    // The save-system state is entered (leave) and left (rejoin): the online controller
    // holds its error reporting back meanwhile. Nothing without a controller.
    virtual void Leave() = 0;
    virtual void Rejoin() = 0;
    // The online controller preloads the local player's car for the menus; nothing without
    // a controller.
    virtual void PreloadCar() = 0;
    virtual int32_t GetStep() const = 0;
    // The step after (3 wraps to 0) and before (0 wraps to 3) the one given.
    virtual int32_t NextStep(int32_t step) const = 0;
    virtual int32_t PreviousStep(int32_t step) const = 0;
    // The stored step becomes its next one, which is returned.
    virtual int32_t AdvanceStep() = 0;
    // The current session's match-maker state; 0 without a session.
    virtual int32_t GetSessionState() const = 0;
    // The records the online menus chose, by their 32-bit folded ids; each is kept and
    // returned. An unknown track gives the "not installed" placeholder; an unknown rally
    // or category is none.
    virtual const DB::Track* SelectTrack(uint32_t fold) = 0;
    virtual const DB::Rally* SelectRally(uint32_t fold) = 0;
    virtual const DB::Category* SelectCategory(uint32_t fold) = 0;
    virtual const DB::Track* GetSelectedTrack() const = 0;
    virtual const DB::Rally* GetSelectedRally() const = 0;
    virtual const DB::Category* GetSelectedCategory() const = 0;
    // The online controller's records of the races the player left unfinished (the malus
    // of the experience gains reads them); null without a controller.
    virtual ONLINE::UnfinishedRaceRecords* GetUnfinishedRaceRecords() { return nullptr; }
};

class OnlineModule : public IOnlineModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"OnlineModule", &IOnlineModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The controller served and its manager (both not owned; null: none).
    void Bind(IOnlineModeHost* controller, ONLINE::OnlineManagerBase* manager)
    {
        m_pController = controller;
        m_pManager = manager;
    }

    ONLINE::MatchData* GetMatchSettings() override;
    bool SetMatchSetting(std::string_view name, const ZUN::GVariant& value, int32_t flags) override;
    void StartOnline(const ONLINE::MatchData& match) override;
    void RestartOnline() override;
    int32_t SendPlayerCar(const ZUN::CObjectId& driverId, const ZUN::CObjectId& rosterId) override;
    // The same on a given session (null: none); the one way the local record takes a car.
    static int32_t SendPlayerCar(ONLINE::OnlineSessionBase* session, const ZUN::CObjectId& driverId,
                                 const ZUN::CObjectId& rosterId);
    uint8_t GetOnlineConfigByte() const override;
    void SetOnlineConfigByte(uint8_t value) override;
    bool IsHost() const override;
    bool IsControllerReady() const override;
    void Leave() override;
    void Rejoin() override;
    void PreloadCar() override;
    int32_t GetStep() const override { return m_iStep; }
    int32_t NextStep(int32_t step) const override { return step >= 3 ? 0 : step + 1; }
    int32_t PreviousStep(int32_t step) const override { return step <= 0 ? 3 : step - 1; }
    int32_t AdvanceStep() override { return m_iStep = NextStep(m_iStep); }
    int32_t GetSessionState() const override;
    const DB::Track* SelectTrack(uint32_t fold) override;
    const DB::Rally* SelectRally(uint32_t fold) override;
    const DB::Category* SelectCategory(uint32_t fold) override;
    const DB::Track* GetSelectedTrack() const override { return m_pTrack; }
    const DB::Rally* GetSelectedRally() const override { return m_pRally; }
    const DB::Category* GetSelectedCategory() const override { return m_pCategory; }
    ONLINE::UnfinishedRaceRecords* GetUnfinishedRaceRecords() override;

private:
    IOnlineModeHost* m_pController = nullptr;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    int32_t m_iStep = 0;
    // Database records, not owned.
    const DB::Track* m_pTrack = nullptr;
    const DB::Rally* m_pRally = nullptr;
    const DB::Category* m_pCategory = nullptr;
};

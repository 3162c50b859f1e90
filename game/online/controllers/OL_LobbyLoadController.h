// The controller of the page shown while the player gets into a lobby: once the match's
// session exists it fires "GT_LOBBY_AF_IN" (once); "GO_BACK" leaves the session or calls
// off the match maker's operation, and a search that found nothing ("MATCH_NOT_FOUND")
// leaves too; the page then returns, once the match maker is idle, to where the player came
// from ("GOTO_SEARCH", "GOTO_CREATE", "GOTO_FRIENDS", else "GOTO_MAIN").
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "libs/genericlib/IObject.h"

namespace ONLINE {
class OnlineManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOL_LobbyLoadControllerTypeDescriptor{"OL_LobbyLoadController",
                                                                           &ViewController::kType};

class OL_LobbyLoadController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LobbyLoadControllerTypeDescriptor;
    static constexpr const char* kInLobbyLabel = "GT_LOBBY_AF_IN";
    // The manager's event of a search's end, and its argument when nothing was found.
    static constexpr int32_t kEventSearchEnded = 4;
    static constexpr uintptr_t kNothingFound = 1;

    OL_LobbyLoadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_LobbyLoadController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager followed (none: the process's, followed from construction).
    void SetManager(ONLINE::OnlineManagerBase* manager);

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void Update(float dt) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    void Cancel();

    bool IsLeaving() const { return m_bLeaving; }
    bool HasEnteredLobby() const { return m_bLobbyFired; }
    // The label the return takes for a lobby-entry code.
    static const char* ReturnLabel(int32_t lobbyRoute);


private:
    ONLINE::OnlineManagerBase* Manager() const;
    void Follow(ONLINE::OnlineManagerBase* manager);

    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    IObject* m_pFollowed = nullptr;
    bool m_bLeaving = false;
    bool m_bLobbyFired = false;
};

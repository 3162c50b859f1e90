// One loaded UI movie (".mwf"): its parser and main timeline, display list, characters,
// texts, textures, sounds, navigation, transitions, view and the script actions waiting
// for its next frame. The player creates, orders, updates and draws movies; a movie turns
// application time into whole frames at its own rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/ActionValue.h"
#include "libs/plixplayer/SoundInfo.h"

class CXR_ZPlayer;
class CXR_ZTextDictionary;
class CXR_ZBinParser;
class CXR_ZCharacterMng;
class CXR_ZDisplayList;
class CXR_ZSoundMng;
class CXR_ZNavigationMng;
class CXR_ZTransitionMng;
class CXR_ZView;
class CXR_ZPlayerPools;
class CXR_ZAction;
class CXR_ZActionGoToFrame;
class CXR_ZActionGoToLabel;
class CXR_ZActionNextFrame;
class CXR_ZActionPrevFrame;
class CXR_ZActionReference;
class CXR_ZActionPlay;
class CXR_ZActionStop;
class CXR_ZActionStopSounds;
class CXR_ZActionGetURL;
class CXR_ZActionGetVariable;
class CXR_ZActionGetMember;
class CXR_ZActionCallMethod;
class CXR_ZActionPop;
class CXR_ZActionPush;
class CXR_ZBookMark;
class CXR_ZPlacedObj;
class CXR_ZFontMng;
namespace UI {
class TextureManager;
class MT_Renderer;
}

// Something the 2D manager's layers draw.
class IDrawable2D {
public:
    virtual ~IDrawable2D() = default;
    virtual bool Draw(float dt) = 0;
};

class CXR_ZFlashFile : public IDrawable2D {
public:
    // The longest application step a movie turns into frames (0.2 s at most per update).
    static constexpr float kMaxStep = 0.2f;
    // Values a script may hold on its stack at once.
    static constexpr size_t kStackCapacity = 64;
    // Frames one update runs at most, whatever the movie's rate (at 30 frames a second
    // 0.2 s earns 6).
    static constexpr int kMaxFramesPerUpdate = 64;
    // Script actions one pass over the pending list runs at most.
    static constexpr size_t kMaxActionsPerPass = 1024;

    CXR_ZFlashFile(CXR_ZPlayer* player, int32_t key);
    ~CXR_ZFlashFile() override;
    CXR_ZFlashFile(const CXR_ZFlashFile&) = delete;
    CXR_ZFlashFile& operator=(const CXR_ZFlashFile&) = delete;

    // Opens the movie (with `image`, those bytes under that name). False with GetError().
    bool Open(const char* name, const void* image = nullptr, size_t imageSize = 0);
    void Close();
    // Destroys the movie, or resets it for reuse when it is in memory.
    void Release();
    void Shutdown();
    void Rewind();

    // False asks the player to close and release the movie.
    bool Update(float dt);
    bool Draw(float dt) override;
    // Shows the next frame of the main timeline; false when it ended and nobody took the end.
    bool StepTimeline();

    int32_t SetView(CXR_ZView* view, int32_t attachArg);
    void SetNavigationEnabled(bool on);
    bool IsNavigationEnabled() const;
    void Pause();
    void Resume();

    CXR_ZActionGoToFrame* NewGoToFrameAction(CXR_ZBookMark* target);
    CXR_ZActionGoToLabel* NewGoToLabelAction(CXR_ZBookMark* target);
    CXR_ZActionNextFrame* NewNextFrameAction(CXR_ZBookMark* target);
    CXR_ZActionPrevFrame* NewPrevFrameAction(CXR_ZBookMark* target);
    CXR_ZActionReference* NewReferenceAction(CXR_ZBookMark* target);
    CXR_ZActionPlay* NewPlayAction(CXR_ZBookMark* target);
    CXR_ZActionStop* NewStopAction(CXR_ZBookMark* target);
    CXR_ZActionStopSounds* NewStopSoundsAction(CXR_ZBookMark* target);
    CXR_ZActionGetURL* NewGetURLAction(CXR_ZBookMark* target);
    CXR_ZActionGetVariable* NewGetVariableAction(CXR_ZBookMark* target);
    CXR_ZActionGetMember* NewGetMemberAction(CXR_ZBookMark* target);
    CXR_ZActionCallMethod* NewCallMethodAction(CXR_ZBookMark* target);
    CXR_ZActionPop* NewPopAction(CXR_ZBookMark* target);
    CXR_ZActionPush* NewPushAction(CXR_ZBookMark* target);
    void ReleaseAction(CXR_ZAction* action);
    void QueueAction(CXR_ZAction* action);
    // Gives back every pending action that targets the bookmark (its object is going).
    void PurgeActionsFor(const CXR_ZBookMark* target);
    CXR_ZAction* GetPendingActions() const { return m_pPending; }
    // A byte the menu pages keep on their movie: set when a page with a panel animation is
    // shown, cleared when the panel's clip reaches its end label. The player only keeps it.
    void SetEndFlag(uint8_t flag) { m_uiEndFlag = flag; }
    uint8_t GetEndFlag() const { return m_uiEndFlag; }

    // The script value stack: bounded, emptied after each pass over the pending actions.
    bool PushValue(const CXR_ZActionValue& v);
    bool PopValue(CXR_ZActionValue* out);
    size_t GetStackCount() const { return m_uiStackCount; }

    // Placed objects and bookmarks from the player's pools.
    CXR_ZPlacedObj* NewPlacedObject(bool navigation, uint16_t depth, CXR_ZPlacedObj* parent);
    void ReleasePlacedObject(CXR_ZPlacedObj* placed);
    CXR_ZBookMark* NewBookMark();
    void ReleaseBookMark(CXR_ZBookMark* mark);

    bool LoadTexture(const char* name);
    bool LoadTextureSet(const char* name, bool asynchronous);

    CXR_ZFlashFile* GetImportedMovie(const char* name);
    void ReleaseImportedMovies();
    const std::vector<CXR_ZFlashFile*>& GetImportedMovies() const { return m_aImported; }
    int32_t AddShareReference() { return ++m_iShareCount; }
    int32_t DropShareReference() { return --m_iShareCount; }
    int32_t GetShareCount() const { return m_iShareCount; }

    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    int32_t GetKey() const { return m_iKey; }
    void SetKey(int32_t key) { m_iKey = key; }
    const char* GetFileName() const { return m_sFileName.c_str(); }
    float GetFrameRate() const { return m_fFrameRate; }
    void SetFrameRate(float rate) { m_fFrameRate = rate; }
    uint16_t GetFrameCount() const { return m_uiFrameCount; }
    void SetFrameCount(uint16_t count) { m_uiFrameCount = count; }
    void ClearTimeAccumulator() { m_fAccumulator = 0.0f; }
    float GetTimeAccumulator() const { return m_fAccumulator; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool on) { m_bVisible = on; }
    bool IsPaused() const { return m_bPaused; }
    bool IsInMemory() const { return m_bInMemory; }
    void SetInMemory(bool on) { m_bInMemory = on; }
    void SetReleaseCharactersOnReset(bool on) { m_bReleaseCharactersOnReset = on; }
    void SetAdvanceAtLeastOneFrame(bool on) { m_bAdvanceOne = on; }
    int32_t GetLayer() const { return m_iLayer; }
    void SetLayer(int32_t layer) { m_iLayer = layer; }
    int32_t GetPosition() const { return m_iPosition; }
    void SetPosition(int32_t position) { m_iPosition = position; }
    // The place of the movie's page among the menu layers of one screen: within a layer type
    // and position a higher place draws over a lower, whichever movie was opened first.
    int32_t GetStack() const { return m_iStack; }
    void SetStack(int32_t stack) { m_iStack = stack; }
    const ZUN::CObjectId& GetRenderSection() const { return m_oRenderSection; }
    void SetRenderSection(const ZUN::CObjectId& id) { m_oRenderSection.Assign(id); }
    bool WantsFocus() const { return m_bWantsFocus; }
    void SetWantsFocus(bool on) { m_bWantsFocus = on; }
    // Whether the movie draws its stage background (a page's root shows it, nested pages
    // do not).
    bool IsBackgroundVisible() const { return m_bBackgroundVisible; }
    void SetBackgroundVisible(bool on) { m_bBackgroundVisible = on; }
    bool GetSkinSwitch() const { return m_bSkinSwitch; }
    void SetSkinSwitch(bool on) { m_bSkinSwitch = on; }
    void RequestClose() { m_bCloseRequested = true; }
    // The timeline ends at the next frame step, as if it had played to its end.
    void EndTimeline() { m_bEndTimeline = true; }
    const std::string& GetError() const { return m_sError; }

    CXR_ZBinParser* GetParser() const { return m_pParser.get(); }
    CXR_ZCharacterMng* GetCharacterMng() const { return m_pCharacters.get(); }
    CXR_ZDisplayList* GetDisplayList() const { return m_pDisplayList.get(); }
    CXR_ZSoundMng* GetSoundMng() const { return m_pSounds.get(); }
    CXR_ZNavigationMng* GetNavigationMng() const { return m_pNavigation.get(); }
    CXR_ZTransitionMng* GetTransitionMng() const { return m_pTransitions.get(); }
    UI::TextureManager* GetTextureManager() const { return m_pTextures.get(); }
    CXR_ZView* GetView() const { return m_pView; }
    CXR_ZPlayerPools* GetPools() const { return m_pPools; }
    CXR_ZFontMng* GetFontMng() const;
    UI::MT_Renderer* GetRenderer() const;
    CXR_ZStreamSound& GetStreamSound() { return m_oStreamSound; }
    // The movie's texture library and text dictionary, as opening named them.
    const std::string& GetTextureLibraryName() const { return m_sLibrary; }
    const std::string& GetTextDictionaryName() const { return m_sDictionary; }
    // The movie's dictionary in the player's set; null while none of that name is loaded.
    CXR_ZTextDictionary* GetTextDictionary() const;
    // What the parser refused while reading (file name and offset first).
    const std::vector<std::string>& GetReports() const;

private:
    bool OnTimelineEnd();
    void RunPendingActions();
    void ReleasePendingActions();
    template <typename T>
    T* NewAction(CXR_ZBookMark* target);

    bool m_bAdvanceOne = false;
    bool m_bEndTimeline = false;
    uint8_t m_uiEndFlag = 0;
    int32_t m_iKey;
    std::string m_sFileName;
    float m_fFrameRate = 30.0f;
    uint16_t m_uiFrameCount = 0;
    bool m_bVisible = true;
    bool m_bPaused = false;
    bool m_bSavedNavigation = true;
    CXR_ZPlayer* m_pPlayer;
    std::unique_ptr<CXR_ZBinParser> m_pParser;
    std::string m_sDictionary;
    bool m_bOwnsDictionary = false;
    std::unique_ptr<CXR_ZCharacterMng> m_pCharacters;
    std::unique_ptr<CXR_ZDisplayList> m_pDisplayList;
    std::unique_ptr<CXR_ZSoundMng> m_pSounds;
    std::unique_ptr<CXR_ZNavigationMng> m_pNavigation;
    std::unique_ptr<CXR_ZTransitionMng> m_pTransitions;
    CXR_ZView* m_pView = nullptr;
    bool m_bViewAttached = false;
    CXR_ZPlayerPools* m_pPools;
    float m_fAccumulator = 0.0f;
    bool m_bFirstUpdate = true;
    CXR_ZAction* m_pPending = nullptr;
    // The last of the pending actions while there are any.
    CXR_ZAction* m_pPendingLast = nullptr;
    CXR_ZAction* m_pRunning = nullptr;
    bool m_bCloseRequested = false;
    bool m_bInMemory = false;
    bool m_bReleaseCharactersOnReset = true;
    int32_t m_iLayer = 1;
    ZUN::CObjectId m_oRenderSection;
    int32_t m_iPosition = 1;
    int32_t m_iStack = 0;
    bool m_bWantsFocus = false;
    bool m_bSkinSwitch = true;
    bool m_bBackgroundVisible = true;
    int32_t m_iShareCount = 0;
    std::vector<CXR_ZFlashFile*> m_aImported;
    std::unique_ptr<UI::TextureManager> m_pTextures;
    CXR_ZStreamSound m_oStreamSound;
    CXR_ZActionValue m_aStack[kStackCapacity];
    size_t m_uiStackCount = 0;
    std::string m_sLibrary;
    std::string m_sError;
};

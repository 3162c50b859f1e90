// The UI movie player: owns every loaded movie, keeps the open ones in the order that
// decides drawing and input (layer, then position, then key), chooses the focus movie, and
// runs the UI's two frame halves. It holds what movies share: the object pools, the text
// dictionaries, the fonts, the texture manager and the renderer the movies record into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/DrawnTextLog.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/I3dWorld.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationInputConfiguration.h"
#include "libs/plixplayer/PlayerPools.h"
#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/text/TextDictionarySet.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerAsyncLoader.h"

class CXR_ZFlashFile;
class CXR_Z2dManager;
class ISkinManager;
class CXR_ZView;

namespace ZUN {
class CEngine;
}
class CXR_ZDefaultTransitionBehaviour;
class CXR_ZNavigationMng;

// Makes the program-side view of a movie from the movie and its file name (or null).
using CXR_ZViewFactory = std::function<CXR_ZView*(CXR_ZFlashFile* movie, const char* name)>;

class CXR_ZPlayer {
public:
    // The player reads the UI pads through the engine's input manager (none: no pad gives
    // input).
    // Names of the player's own texture manager and of the loader every movie's manager
    // loads through.
    static constexpr const char* kTextureManagerName = "ZPlayer";
    static constexpr const char* kAsyncLoaderName = "ZPlayer Async Texture Loader";

    // Whether players made from now on load textures on the worker thread (off until the
    // application's UI set-up turns it on, before it makes the player).
    static void SetAsyncTextureLoading(bool on) { s_bAsyncTextureLoading = on; }
    static bool IsAsyncTextureLoading() { return s_bAsyncTextureLoading; }

    explicit CXR_ZPlayer(ZUN::CInputManager* input = nullptr);
    ~CXR_ZPlayer();
    // The application's player (the last one made that still lives), for the menu flows
    // that hold and resume the movies' input; null without one.
    static CXR_ZPlayer* GetInstance() { return s_pInstance; }
    CXR_ZPlayer(const CXR_ZPlayer&) = delete;
    CXR_ZPlayer& operator=(const CXR_ZPlayer&) = delete;

    void AttachCBView(CXR_ZViewFactory factory) { m_oViewFactory = std::move(factory); }
    void SetTransitionBehaviour(CXR_ZDefaultTransitionBehaviour* b) { m_pTransitionBehaviour = b; }
    CXR_ZDefaultTransitionBehaviour* GetTransitionBehaviour() const { return m_pTransitionBehaviour; }

    // The movie's key, or 0 with GetLastError() saying why it could not open.
    int32_t OpenMovie(const char* name, bool wantsFocus, int32_t attachArg = 0, const CXR_ZViewFactory& factory = {},
                      int32_t layer = 1, int32_t position = 1, const ZUN::CObjectId& renderSection = ZUN::CObjectId());
    // The same for a movie given as bytes (still read through the file layer).
    int32_t OpenMovieImage(const char* name, const void* image, size_t size, bool wantsFocus,
                           const CXR_ZViewFactory& factory = {});
    CXR_ZFlashFile* FindMovie(int32_t key) const;
    CXR_ZFlashFile* GetMovieAt(size_t index) const;
    size_t GetMovieCount() const { return m_aOpen.size(); }
    void CloseMovie(int32_t key);
    void SetMovieOrder(CXR_ZFlashFile* movie, int32_t layer, int32_t position);
    // The movie's place among the menu layers (CXR_ZFlashFile::GetStack), re-sorted at once.
    void SetMovieStack(CXR_ZFlashFile* movie, int32_t stack);
    void SetMovieRenderSection(CXR_ZFlashFile* movie, const ZUN::CObjectId& section);
    int32_t LoadInMemory(const char* name, bool releaseCharactersOnReset);
    bool UnloadFromMemory(int32_t inMemoryKey);
    CXR_ZFlashFile* AcquireSharedMovie(const char* name);
    bool ReleaseSharedMovie(const char* name);
    const std::vector<CXR_ZFlashFile*>& GetSharedMovies() const { return m_aShared; }
    void RemoveMovie(CXR_ZFlashFile* movie);

    void Hold();
    void ResumeAfterHold();
    // Between Hold and ResumeAfterHold.
    bool IsHolding() const { return m_bHold; }
    bool HasInputFocus(const CXR_ZFlashFile* movie) const { return m_pFocus == movie || m_pFocus == nullptr; }
    CXR_ZFlashFile* GetFocusMovie() const { return m_pFocus; }
    // A movie lends the input to another for a while (a panel over its page): `from` is held,
    // `to` goes back to how it was before it was held and takes the input focus when `from`
    // had it; PassInput(to, from) gives it back. A movie wanting the focus that opens while
    // the borrower has it (a question the panel asks) takes the input whatever its rank
    // against the borrower, and gives it back to the borrower when it closes.
    void PassInput(CXR_ZFlashFile* from, CXR_ZFlashFile* to);
    // The input moves for good from the movie holding it to `to` (a page beside it given the
    // focus): the holder is held, `to` goes back to how it was before it was held. Nothing is
    // lent, so nothing is given back when either closes.
    void MoveInput(CXR_ZFlashFile* to);
    // The movie that borrowed the input and has it or lent it on to a movie opened over it.
    CXR_ZFlashFile* GetInputBorrower() const { return m_pBorrower; }

    // The two frame halves: early (movies' clocks, actions, stages) and late (drawing).
    void Update(float dt);
    void Draw(float dt);

    static std::string NormalizeMovieName(const char* name);

    CXR_ZPlayerPools& GetPools() { return *m_pPools; }
    CXR_ZInputMng& GetInputMng() { return m_oInput; }
    ColorsDictionary& GetColorsDictionary() { return m_oColors; }

    // The pad-button tables of the screens ("Data\UI\NavigationInputConfigurations.xml").
    bool LoadNavigationConfig(const char* fileName, std::string* error = nullptr)
    {
        return m_oNavigationConfig.Load(fileName, error);
    }
    NavigationInputConfiguration& GetNavigationConfig() { return m_oNavigationConfig; }
    // The manager's table becomes the configuration's (empty for an unknown id).
    void ApplyNavigationConfig(CXR_ZNavigationMng& navigation, const ZUN::CObjectId& id) const;

    // The named 3D worlds. The player keeps a registered world from then on; false when the
    // id is taken (the first world stays, the new one is dropped).
    bool RegisterWorldInterface(const ZUN::CObjectId& id, std::unique_ptr<I3dWorld> world);
    I3dWorld* FindNamedObject(const ZUN::CObjectId& id) const;
    size_t GetWorldCount() const { return m_aWorlds.size(); }
    // The UI set-up makes the menu world's and the navigator's interfaces and files them
    // under their names; each answers the world filed under the id (null when the world
    // could not be made). A world made for an id already filed is destroyed.
    I3dWorld* CreateMenuWorld(const ZUN::CObjectId& id);
    I3dWorld* CreateGPSWorld(const ZUN::CObjectId& id);

    CXR_ZPlayerSndMng& GetSoundMng() { return m_oSounds; }
    TextDictionarySet& GetTextDictionarySet() { return m_oTexts; }
    CXR_ZFontMng& GetFontMng() { return m_oFonts; }
    UI::MT_Renderer& GetRenderer() { return m_oRenderer; }
    // The texts drawn in the last frame drawn (kept while its recording is on).
    CXR_ZDrawnTextLog& GetDrawnTexts() { return m_oDrawnTexts; }
    // Creates the 2D manager world on the engine (its layers, vertex pools and camera) and
    // from then on draws every movie into the layer its render section names (the front
    // layer for a section without a layer). False when the world could not be made; the
    // reason is in GetLastError().
    bool InitRendering(ZUN::CEngine* engine);
    CXR_Z2dManager* Get2dManager() const { return m_p2dManager; }
    // Where a movie's drawing goes now: the 2D manager's current layer, or the player's
    // own renderer without a manager.
    UI::MT_Renderer* GetDrawRenderer();
    UI::TextureManager& GetTextureManager() { return *m_pTextures; }
    // Null when the player was made with asynchronous texture loading off.
    UI::TextureManagerAsyncLoader* GetAsyncLoader() const { return m_pAsyncLoader.get(); }
    // The application's UI skin (not owned; null until stored): skinned objects let it
    // recolour them before they draw.
    void SetSkinManager(ISkinManager* skin) { m_pSkinManager = skin; }
    ISkinManager* GetSkinManager() const { return m_pSkinManager; }
    // Folders and extension of movies' companion files ("Text\", "GfxPak\", ".lib").
    const std::string& GetTextFolder() const { return m_sTextFolder; }
    const std::string& GetGraphicsFolder() const { return m_sGraphicsFolder; }
    const std::string& GetGraphicsExtension() const { return m_sGraphicsExtension; }
    float GetLastTimeStep() const { return m_fLastStep; }
    const std::string& GetLastError() const { return m_sLastError; }

private:
    struct InMemoryNode {
        CXR_ZFlashFile* movie; // owned
        int32_t key;
    };
    struct HeldMovie {
        CXR_ZFlashFile* movie;
        bool hold;
    };
    // A movie opened over the input's borrower, and the borrower it gives the input back to.
    struct OverBorrower {
        CXR_ZFlashFile* movie;
        CXR_ZFlashFile* borrower;
    };

    int32_t Open(const std::string& name, const void* image, size_t size, bool wantsFocus, int32_t attachArg,
                 const CXR_ZViewFactory& factory, int32_t layer, int32_t position, const ZUN::CObjectId& section);
    void AddMovie(CXR_ZFlashFile* movie);
    bool IsOpen(const CXR_ZFlashFile* movie) const;
    void HoldMovie(CXR_ZFlashFile* movie);
    void ReleaseHeldMovie(CXR_ZFlashFile* movie);
    void HoldAllExcept(CXR_ZFlashFile* movie);
    void ReleaseAllHeld();
    void ForgetHeldMovie(CXR_ZFlashFile* movie);
    void ForgetBorrowing(CXR_ZFlashFile* movie);
    // The borrower the movie opened over gives the input back to (null: none, or it is gone).
    CXR_ZFlashFile* TakeBorrowerBack(CXR_ZFlashFile* movie);
    CXR_ZFlashFile* FindNextFocusMovie(CXR_ZFlashFile* except) const;
    void OnMovieOpened(CXR_ZFlashFile* movie);
    void OnMovieClosing(CXR_ZFlashFile* movie);

    static inline CXR_ZPlayer* s_pInstance = nullptr;
    static inline bool s_bAsyncTextureLoading = false;
    CXR_ZPlayer* m_pPreviousInstance;

    CXR_ZInputMng m_oInput;
    CXR_ZPlayerSndMng m_oSounds;
    // Declared before the texture manager: every manager that loads through it, the
    // player's own and the movies', is gone before it is.
    std::unique_ptr<UI::TextureManagerAsyncLoader> m_pAsyncLoader;
    std::unique_ptr<UI::TextureManager> m_pTextures;
    TextDictionarySet m_oTexts;
    CXR_ZFontMng m_oFonts;
    ColorsDictionary m_oColors;
    NavigationInputConfiguration m_oNavigationConfig;
    std::vector<std::pair<uint64_t, std::unique_ptr<I3dWorld>>> m_aWorlds;
    CXR_ZDefaultTransitionBehaviour* m_pTransitionBehaviour = nullptr;
    std::vector<CXR_ZFlashFile*> m_aOpen;
    std::vector<CXR_ZFlashFile*> m_aShared;
    std::vector<CXR_ZFlashFile*> m_aFinished;
    std::vector<CXR_ZFlashFile*> m_aUpdating;
    float m_fLastStep = 0.0f;
    int32_t m_iNextKey = 1;
    CXR_ZViewFactory m_oViewFactory;
    std::vector<InMemoryNode> m_aInMemory;
    int32_t m_iNextInMemoryKey = 1;
    std::unique_ptr<CXR_ZPlayerPools> m_pPools;
    UI::MT_Renderer m_oRenderer;
    CXR_ZDrawnTextLog m_oDrawnTexts;
    CXR_Z2dManager* m_p2dManager = nullptr; // one counted reference
    CXR_ZFlashFile* m_pFocus = nullptr;
    std::vector<HeldMovie> m_aHeld;
    CXR_ZFlashFile* m_pBorrower = nullptr;
    std::vector<OverBorrower> m_aOverBorrower;
    bool m_bHold = false;
    bool m_bClosing = false; // the player is going: shared movies go all at once
    std::string m_sTextFolder = "Text\\";
    std::string m_sGraphicsFolder = "GfxPak\\";
    std::string m_sGraphicsExtension = ".lib";
    std::string m_sLastError;
    ISkinManager* m_pSkinManager = nullptr;
};

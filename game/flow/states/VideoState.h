// A full-screen movie: on entry one movie of the list, picked at random, plays on the
// display with bars that keep its 16:9 shape; the state fires its "ExitTransition" when the
// movie ends by itself (unless it loops) or the player presses the skip action.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "fsm/DefaultState.h"
#include "platform/engine/String.h"

namespace ZUN {
class IVideoPlayer;
class ITexture;
} // namespace ZUN

inline constexpr ZUN::TypeDescriptor kVideoStateTypeDescriptor{"VideoState", &kStateTypeDescriptor};

class VideoState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kVideoStateTypeDescriptor;
    // Every movie is taken to be this shape.
    static constexpr int32_t kMovieWidth = 1280;
    static constexpr int32_t kMovieHeight = 720;
    // The menus' action map the skip action is read from.
    static constexpr const char* kSkipActionMap = "PLIX_MENU_SCRIPT";
    using MovieName = ZUN::TFixedStringA<32>;

    VideoState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~VideoState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor properties.
    void AddMovie(const char* name);
    void SetExitTransition(const char* label) { SetExitLabel(label); }
    void SetSkipAction(const char* action) { m_skipAction = std::string_view(action ? action : ""); }
    void SetLoop(bool loop) { m_bLoop = loop; }
    void SetAudio(bool audio) { m_bAudio = audio; }

    // The part of a target (fractions: left, top, right, bottom) a 16:9 movie fills when
    // kept in shape: bars at the sides for a wider target, above and below for a narrower
    // one. `halveAspect`: the target's pixels are twice as wide as high.
    static void ComputeOutputRect(uint32_t targetWidth, uint32_t targetHeight, bool halveAspect, float o_rect[4]);
    // The index a draw picks in a list of `count` movies.
    static size_t PickIndex(uint32_t seed, size_t count);

    ZUN::IVideoPlayer* GetPlayer() const { return m_pPlayer; }
    const std::vector<MovieName>& GetMovies() const { return m_movies; }
    uint64_t GetCurrentMovieId() const { return m_uiCurrentMovie; }
    bool IsSkipHeldAtEntry() const { return m_bSkipHeldAtEntry; }
    bool IsLooping() const { return m_bLoop; }
    bool HasAudio() const { return m_bAudio; }
    const char* GetSkipAction() const { return m_skipAction.c_str(); }
    // The target the output goes to when the state opens a movie (tests; null: the
    // application's display).
    void SetTarget(ZUN::ITexture* target) { m_pTargetOverride = target; }

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;

private:
    void OpenMovie();
    void Finish();
    bool IsSkipPressed() const;
    void ReleasePlayer();

    ZUN::IVideoPlayer* m_pPlayer = nullptr;
    ZUN::ITexture* m_pTarget = nullptr;
    ZUN::ITexture* m_pTargetOverride = nullptr;
    bool m_bSkipHeldAtEntry = false;
    bool m_bPlayerCreated = false;
    bool m_bLoop = false;
    uint64_t m_uiCurrentMovie = 0;
    uint32_t m_uiRenderSync = 0;
    std::vector<MovieName> m_movies;
    ZUN::TFixedStringA<32> m_skipAction;
    bool m_bAudio = true;
};

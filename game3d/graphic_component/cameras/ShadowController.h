// Hands the shadow-map settings from the game thread to the render thread. The game writes
// the record at the second buffer position; at every synchronisation point the controller
// copies it over the record at the first position, which the render side reads and passes
// to the materials. Records 0..3 are plain slots (the world set-up keeps its copy in 3).
// kWorldRecord names that slot.
#pragma once
#include <array>

#include "libs/renderlib/settings/ShadowHandOver.h"
#include "libs/renderlib/settings/ShadowMapSettings.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CThreadManager;
}
namespace RenderLib {
class MaterialManager;
}

class CXR_ShadowController : public ZUN::ThreadSync, public RenderLib::ShadowHandOver {
public:
    static constexpr int kRecordCount = 6;
    static constexpr int kBufferBase = 4;
    static constexpr int kWorldRecord = 3;

    CXR_ShadowController() = default;
    ~CXR_ShadowController() override;

    // Copies the game side's record over the render side's; never asks to be removed.
    bool Synchronize();

    // The render side's fade values to the materials; nothing without a manager.
    void ApplyToMaterials(RenderLib::MaterialManager* materials) const override;
    // The world set-up's settings go to the plain slot 3.
    void TakeWorldSettings(const RenderLib::ShadowMapSettings& settings) override;

    // The record at `position` (0..5, clamped into that range).
    RenderLib::ShadowMapSettings& GetSettings(int position);
    const RenderLib::ShadowMapSettings& GetSettings(int position) const;
    // The record the game writes and the one the render side reads.
    RenderLib::ShadowMapSettings& GetGameSideSettings() { return GetSettings(kBufferBase + m_iSecond); }
    const RenderLib::ShadowMapSettings& GetRenderSideSettings() const
    {
        return GetSettings(kBufferBase + m_iFirst);
    }

    // Buffer indices from the thread manager's identity words; only each word's low bit is
    // an index, so a record outside the double buffer can never be named.
    void TakeIndicesFrom(const ZUN::CThreadManager& threads);
    int GetFirstIndex() const { return m_iFirst; }
    int GetSecondIndex() const { return m_iSecond; }

protected:
    // The synchronisation point, the one hook the controller uses.
    bool ThirdHook() override { return Synchronize(); }

private:
    std::array<RenderLib::ShadowMapSettings, kRecordCount> m_settings{};
    int m_iFirst = 0;
    int m_iSecond = 1;
};

// The program's controller: made on the first call that gives a thread manager and added to
// it; null when it cannot be made. The manager owns it from then on; when the manager frees
// it, the next call makes a new one.
CXR_ShadowController* GetShadowController(ZUN::CThreadManager* threads);

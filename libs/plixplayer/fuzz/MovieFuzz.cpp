// Fuzz entry point of the movie parser: opens the bytes as a movie, plays its main timeline
// and every sprite timeline it places, focuses, presses and releases every button it
// places, jumps back to the first frames and plays again; then builds every shape it
// defines and records them into a UI frame, whose vertices must all be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Shape.h"
#include "libs/plixplayer/ZBinParser.h"
#include "platform/render/Engine.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

namespace {

// One engine and one ring for the whole run: a frame is recorded per input.
struct Frame {
    ZUN::CEngine engine{ZUN::SEngineParams()};
    UI::VertexManager pools[3];
    UI::MT_Renderer ring;
    Frame()
    {
        const uint32_t sizes[2] = {5000, 13000};
        for (UI::VertexManager& vm : pools) vm.Initialize(&engine, "fuzz", sizes, 2, 1);
        ring.Initialize(&engine, "PlixFronRenderer", sizes, 2, 1, pools);
    }
};

void RecordShapes(CXR_ZCharacterMng* characters)
{
    static Frame frame;
    UI::VertexManager& pool = frame.pools[frame.ring.GetFillIndex()];
    pool.BeginFrame();
    frame.ring.BeginFrame();
    const uint32_t last = uint32_t(characters->GetNFlashDefinedChars()) + CXR_ZCharacterMng::GetExtraCount();
    CXR_ZColorTransform half;
    half.mul[3] = 128;
    for (uint32_t id = 1; id <= last && id <= 0xFFFF; ++id) {
        CXR_ZCharacter* c = characters->GetCharacter(uint16_t(id));
        if (!c || c->GetType() != CXR_ZCharacter::kShape) continue;
        auto* shape = static_cast<CXR_ZShape*>(c);
        shape->Build();
        for (CXR_ZMesh mesh : shape->GetFillMeshes()) mesh.Draw(&frame.ring, true, half, nullptr);
        for (CXR_ZMesh mesh : shape->GetLineMeshes()) mesh.Draw(&frame.ring, false, half, nullptr);
    }
    frame.ring.EndFrame();
    pool.EndFrame();
    UI::Renderer* recorded = frame.ring.GetRenderer(frame.ring.GetFillIndex());
    for (const UI::Renderer::Command& command : recorded->GetCommands()) {
        if (!command.pVertexBuffer) continue;
        const uint8_t* data = command.pVertexBuffer->GetData();
        for (uint32_t v = 0; v < command.vertexCount; ++v) {
            float xyz[3];
            std::memcpy(xyz, data + (size_t(command.firstVertex) + v) * UI::VertexManager::kVertexSize, sizeof xyz);
            if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) std::abort();
        }
    }
    frame.engine.GetThreadManager()->RunThirdHooks();
}

// Every button of the stage changes to the state, as the navigation would change it; one
// frame.
void SetButtons(CXR_ZPlayer& player, int32_t key, uint8_t state)
{
    CXR_ZFlashFile* movie = player.FindMovie(key);
    if (!movie || !movie->GetDisplayList()) return;
    for (CXR_ZPlacedObj* o = movie->GetDisplayList()->GetFirstObject(); o; o = o->NextInTree())
        if (o->IsNavigationObject()) static_cast<CXR_ZNavigationObj*>(o)->ChangeState(state);
    player.Update(1.0f / 30.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Fuzz\\Movie.mwf", data, size, true);
    if (!key) return 0;
    for (int i = 0; i < 40 && player.FindMovie(key); ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    for (uint8_t state : {2, 4, 2, 4, 1}) SetButtons(player, key, state);
    if (CXR_ZFlashFile* movie = player.FindMovie(key)) {
        movie->GetParser()->GoToFrame(1, nullptr);
        movie->GetParser()->GoToFrame(0, nullptr);
        for (int i = 0; i < 10 && player.FindMovie(key); ++i) player.Update(0.05f);
    }
    if (CXR_ZFlashFile* movie = player.FindMovie(key))
        if (movie->GetCharacterMng()) RecordShapes(movie->GetCharacterMng());
    return 0;
}

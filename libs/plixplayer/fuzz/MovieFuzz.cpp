// Fuzz entry point of the movie parser: opens the bytes as a movie, plays its main timeline
// and every sprite timeline it places, jumps back to the first frames and plays again.
#include <cstddef>
#include <cstdint>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Fuzz\\Movie.mwf", data, size, true);
    if (!key) return 0;
    for (int i = 0; i < 40 && player.FindMovie(key); ++i) {
        player.Update(1.0f / 30.0f);
        player.Draw(1.0f / 30.0f);
    }
    if (CXR_ZFlashFile* movie = player.FindMovie(key)) {
        movie->GetParser()->GoToFrame(1, nullptr);
        movie->GetParser()->GoToFrame(0, nullptr);
        for (int i = 0; i < 10 && player.FindMovie(key); ++i) player.Update(0.05f);
    }
    return 0;
}

// The texture detail the run loaded its pictures at, printed in the run's report: how many
// textures the archives gave, how many of them lost their first level (the launcher's
// "Hi-Res Textures" off drops it from textures 512 texels on), and the size of the largest
// made with smaller levels ("Qel2 textures from archives: 36 built, 1 with their first level
// dropped, the largest with mip levels 256 x 256"). Nothing for a run that loaded no
// archive's textures.
#include <cstdio>

#include "game/flow/program/ProgramReportLines.h"
#include "platform/render/Archive.h"

namespace {

void PrintTextureDetail(std::FILE* out)
{
    const ZUN::CDX9Archive::STextureCounts counts = ZUN::CDX9Archive::GetTextureCounts();
    if (counts.built == 0) return;
    std::fprintf(out,
                 "Qel2 textures from archives: %u built, %u with their first level dropped, the largest with mip "
                 "levels %u x %u\n",
                 counts.built, counts.dropped, counts.largestWidth, counts.largestHeight);
}

const bool s_textureDetailReportAdded = ProgramReportLines::Add(&PrintTextureDetail);

} // namespace

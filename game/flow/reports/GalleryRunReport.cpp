// The picture gallery's line of the program's run report: the gallery pages the run opened,
// the most photos one listed, the photos shown full size and the photos deleted. Nothing is
// printed when no gallery page opened.
#include <cstdio>

#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/PictureGalleryController.h"

namespace {

void PrintGallery(std::FILE* out)
{
    const PictureGalleryController::Tally& t = PictureGalleryController::GetTally();
    if (t.pages == 0) return;
    std::fprintf(out, "Qel2 gallery: %u pages, %u photos listed, %u shown full size, %u deleted\n", unsigned(t.pages),
                 unsigned(t.listed), unsigned(t.shownFullSize), unsigned(t.deleted));
}

const bool s_galleryReportAdded = ProgramReportLines::Add(&PrintGallery);

} // namespace

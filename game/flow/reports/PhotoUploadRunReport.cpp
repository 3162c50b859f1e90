// The photo upload dialog's line of the program's run report: the dialogs shown, the logins
// they made or failed, the uploads that reached the sending steps, how the dialogs closed,
// the last photo named, the last step the list stood at and the last error reported, then the
// steps the last dialog's list came to, in order. Nothing is printed when no upload dialog
// was shown. Last, what the gallery chose the upload to do: "Qel2 photo upload target: a new
// photo", or "replace with NAME" once the full storage's question was answered to replace one.
#include <cstdio>
#include <string>

#include "game/flow/director/ImageUpload.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/db/OnlineConfig.h"

namespace {

void PrintPhotoUpload(std::FILE* out)
{
    const ImageUpload::Tally& t = ImageUpload::GetTally();
    if (t.shown == 0) return;
    std::fprintf(out,
                 "Qel2 photo upload: %u shown, %u logged in, %u login failed, %u sending, %u OK, %u OVERWRITE_IMAGE, "
                 "%u ABORTED, last photo %s, last step %s, last error %s\n",
                 unsigned(t.shown), unsigned(t.loggedIn), unsigned(t.loginFailed), unsigned(t.sending), unsigned(t.ok),
                 unsigned(t.overwrite), unsigned(t.aborted), t.lastFile.empty() ? "none" : t.lastFile.c_str(),
                 t.lastStep.empty() ? "none" : t.lastStep.c_str(),
                 t.lastError.empty() ? "none" : t.lastError.c_str());
    if (!t.steps.empty()) {
        std::string steps;
        for (const std::string& step : t.steps) steps += (steps.empty() ? "" : ", ") + step;
        std::fprintf(out, "Qel2 photo upload steps: %s\n", steps.c_str());
    }
    const DB::PhotoRecord& photos = DB::GetOnlineConfig().m_PhotoRecord;
    if (!photos.IsOverwrite())
        std::fprintf(out, "Qel2 photo upload target: a new photo\n");
    else
        std::fprintf(out, "Qel2 photo upload target: replace with %s\n",
                     photos.GetUploadImageName().empty() ? "none" : photos.GetUploadImageName().c_str());
}

const bool s_photoUploadReportAdded = ProgramReportLines::Add(&PrintPhotoUpload);

} // namespace

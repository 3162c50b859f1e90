// The online photo page's line of the program's run report, once it was opened: "Qel2 online
// pictures: page opened N time(s), photos P, list read R time(s), connected yes|no, rows: 1
// DRIVER, ..., selected S: TRACK / DRIVER / CAR / DATE, downloads D, held file F (B bytes),
// picture shown yes|no", the rows and the photo's texts as the page shows them. Once a page
// was opened, "Qel2 online picture changes: deletes asked A, deleted D, overwrites asked O,
// uploads opened U, last replaced record R|none, last upload answer X|none"; and "Qel2 online
// picture view: made M time(s), brought up B time(s), back to the list K time(s), pictures
// registered P". Once a page told an error, "Qel2 online picture errors: login failed F,
// login lost L, answered A, last told TEXT".
#include <cstdio>
#include <string>

#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/online/controllers/OL_RemoteImageController.h"
#include "game/online/views/OL_PictureView.h"
#include "game/online/views/OL_RemoteImageView.h"
#include "libs/network/service/SakeRecordSet.h"
#include "libs/widget/Label.h"

namespace {

std::string PictureLabelText(const OL_RemoteImageView& page, Widgets::Widget* widget)
{
    const auto* label = dynamic_cast<const Widgets::Label*>(widget);
    return label ? InRacePagesWatch::Shown(label->GetText(), page.GetPlayer()) : "-";
}

void PrintPictures(std::FILE* out)
{
    if (OL_RemoteImageController::GetOpenCount() == 0) return;
    std::string line = "Qel2 online pictures: page opened " + std::to_string(OL_RemoteImageController::GetOpenCount()) +
                       " time(s)";
    const OL_RemoteImageController* controller = OL_RemoteImageController::GetOpen();
    if (!controller) {
        std::fprintf(out, "%s, page closed\n", line.c_str());
        return;
    }
    line += ", photos " + std::to_string(controller->GetRecords().GetRecordCount()) + ", list read " +
            std::to_string(controller->GetListReads()) + " time(s), connected " +
            (controller->IsConnected() ? "yes" : "no");
    if (const OL_RemoteImageView* page = OL_RemoteImageView::GetShown()) {
        std::string rows;
        for (int32_t i = 0; i < OL_RemoteImageView::kRowCount; ++i) {
            Widgets::Widget* row = page->GetRow(i);
            if (!row || !row->IsVisible()) continue;
            rows += (rows.empty() ? "" : ", ") + PictureLabelText(*page, row->FindChild("TXT_num")) + " " +
                    PictureLabelText(*page, row->FindChild("TXT_op_value"));
        }
        line += ", rows: " + (rows.empty() ? std::string("none") : rows);
        line += ", selected " + std::to_string(page->GetSelected() + 1) + ": " +
                PictureLabelText(*page, page->FindLabel("TXT_track")) + " / " +
                PictureLabelText(*page, page->FindLabel("TXT_driver_name")) + " / " +
                PictureLabelText(*page, page->FindLabel("TXT_car")) + " / " + PictureLabelText(*page, page->FindLabel("TXT_data"));
    }
    line += ", downloads " + std::to_string(controller->GetDownloadCount()) + ", held file " +
            std::to_string(controller->GetHeldFile()) + " (" + std::to_string(controller->GetHeldBytes()) +
            " bytes), picture shown " + (controller->IsViewingBigPhoto() ? "yes" : "no");
    std::fprintf(out, "%s\n", line.c_str());
}

void PrintPictureChanges(std::FILE* out)
{
    if (OL_RemoteImageController::GetOpenCount() == 0) return;
    const OL_RemoteImageController::Changes& c = OL_RemoteImageController::GetChanges();
    std::fprintf(out,
                 "Qel2 online picture changes: deletes asked %d, deleted %d, overwrites asked %d, uploads opened %d, "
                 "last replaced record %s, last upload answer %s\n",
                 int(c.deletesAsked), int(c.deleted), int(c.overwritesAsked), int(c.uploadsOpened),
                 c.lastReplacedRecord < 0 ? "none" : std::to_string(c.lastReplacedRecord).c_str(),
                 c.lastUploadAnswer.empty() ? "none" : c.lastUploadAnswer.c_str());
}

void PrintPictureErrors(std::FILE* out)
{
    const OL_RemoteImageController::Errors& e = OL_RemoteImageController::GetErrors();
    if (e.loginFailed == 0 && e.loginLost == 0) return;
    std::fprintf(out, "Qel2 online picture errors: login failed %d, login lost %d, answered %d, last told %s\n",
                 int(e.loginFailed), int(e.loginLost), int(e.answered), e.lastText.empty() ? "none" : e.lastText.c_str());
}

void PrintPictureView(std::FILE* out)
{
    if (OL_PictureView::GetShownCount() == 0) return;
    const OL_PictureView* view = OL_PictureView::GetShown();
    std::fprintf(out,
                 "Qel2 online picture view: made %d time(s), brought up %d time(s), back to the list %d time(s), "
                 "pictures registered %d\n",
                 int(OL_PictureView::GetShownCount()), int(OL_RemoteImageView::GetPictureViewShows()),
                 int(OL_PictureView::GetBackCount()), view ? int(view->GetPicturesRegistered()) : 0);
}

const bool s_picturesReportAdded = ProgramReportLines::Add(&PrintPictures);
const bool s_pictureChangesReportAdded = ProgramReportLines::Add(&PrintPictureChanges);
const bool s_pictureErrorsReportAdded = ProgramReportLines::Add(&PrintPictureErrors);
const bool s_pictureViewReportAdded = ProgramReportLines::Add(&PrintPictureView);

} // namespace

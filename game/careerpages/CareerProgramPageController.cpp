/*
 * Gathers preview names, either the selected programme's alone or one for each collected
 * programme, and hands them to ShowPictures with the first in focus.
 */
#include "game/careerpages/CareerProgramPageController.h"

#include <string>
#include <vector>

#include "game/career/ICareerProgram.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/genericlib/GrowableArray.h"

void CareerProgramPageController::OnActivate()
{
    std::vector<std::string> pictures;
    ZUN::GVariant recap;
    if (GetParameter("IsSeasonRecapPage", recap) && recap.GetBool()) {
        const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
        const DB::CareerRaceProgram* record = program ? DB::FindCareerRaceProgram(program->GetSelectedProgram()) : nullptr;
        if (!record) return;
        pictures.emplace_back(record->m_szPreview.c_str());
    } else {
        ZUN::CGrowableArray<ZUN::CObjectId> programmes;
        DB::CollectCareerRacePrograms(programmes);
        for (size_t i = 0; i < programmes.Count(); ++i) {
            const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(programmes[i]);
            // A programme without a record still takes a place, with an empty name, so picture i
            // stays with programme i: if the second of three is missing, the third keeps index 2.
            pictures.emplace_back(record ? record->m_szPreview.c_str() : "");
        }
    }
    ShowPictures(std::move(pictures), 0);
}

// The career's palmares: the results of one race programme, the cup of each podium place
// and the place of every other finished event. As a list it offers every programme of the
// database but those the career settings leave out on its menu bar; as the season recap it
// shows the career's current programme alone.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"

namespace DataView {
class CareerOfficePalmaresDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerOfficePalmaresControllerType{"CareerOfficePalmaresController",
                                                                         &ViewController::kType};

class CareerOfficePalmaresController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficePalmaresControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Needs the unlockables and programme modules; the mode from "IsSeasonRecapPage".
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" shows programme n (the list only); "BACK" fires "BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The programme's results into the page's data view.
    void FillProgram(DataView::CareerOfficePalmaresDataView& data, const ZUN::CObjectId& program) const;

    bool IsSeasonRecapPage() const { return m_bIsSeasonRecapPage; }
    const std::vector<ZUN::CObjectId>& GetPrograms() const { return m_aPrograms; }

private:
    void ShowProgram(int32_t index);

    bool m_bIsSeasonRecapPage = false;
    std::vector<ZUN::CObjectId> m_aPrograms;
};

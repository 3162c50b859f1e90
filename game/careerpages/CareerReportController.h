// What the career's two report pages share: the report's data view, the navigation icons
// loaded when the page opens, the table's exit played on "CONFIRM", the empty line and the
// completion events the achievements hear.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"

class CFSMFactory;
class ICareerOffice;
namespace DataView {
class CareerReportDataView;
}
namespace GameData {
struct CareerResearchInfo;
}
namespace ZUN {
template <typename T>
class CGrowableArray;
}

inline constexpr ZUN::TypeDescriptor kCareerReportControllerType{"CareerReportController", &ViewController::kType};

class CareerReportController : public ViewController {
public:
    CareerReportController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                           CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kCareerReportControllerType; }
    // "CONFIRM": the report table plays its exit ("MOV_table", "FRM_exit_start") and the
    // flow is told "CONFIRM", whose state goes on once the page's exit has played. Other
    // events change nothing.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // Both report pages' creators, filed under their class names.
    static void RegisterPages(CFSMFactory& factory);

protected:
    // The shared report view (null: none to write).
    static DataView::CareerReportDataView* FindDataView();
    // The page's navigation icons are loaded.
    void LoadNavigationIcons() const;
    ICareerOffice* FindOffice() const;
    // Line `line` shows nothing.
    static void ClearLine(DataView::CareerReportDataView& view, size_t line);
    // The achievements hear the event (their queries asked again).
    static void Report(const char* event);
    // The department's completed work and how much of it there is to report (0 and null
    // without an office).
    static const ZUN::CGrowableArray<GameData::CareerResearchInfo>* ReportList(const ICareerOffice* office,
                                                                              const ZUN::CObjectId& department,
                                                                              int32_t& count);
};

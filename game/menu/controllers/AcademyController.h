// The academy page: the academies with the state of their first challenges; the
// highlighted one is remembered, and confirming an open one fires "ACADEMY_SELECTED_N"
// (N from 1) and hands it on to the challenges page as "CurrentAcademy". Published as
// "Controller" and the list as "Controller.AcademyList".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class AcademyController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kAcademyControllerType;
    static constexpr const char* kListName = "Controller.AcademyList";
    static constexpr const char* kContentQuery = "Controller.AcademyList/Academy";
    static constexpr const char* kContentSubQuery = "ChallengeList/Challenge";
    static constexpr const char* kPackageMember = "CurrentAcademy";

    AcademyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The academies afresh.
    virtual void BuildAcademyList();

    const DataView::AcademyList& GetAcademies() const { return m_list; }
    int32_t GetAcademySelection() const { return m_iAcademySelection; }

    ZUN_METADATA_DECLARE(AcademyController);

protected:
    const char* m_szContentQuery = kContentQuery;
    const char* m_szContentSubQuery = kContentSubQuery;
    const char* m_szMenuBarQuery = kContentQuery;
    int32_t m_iAcademySelection = 0;
    int32_t m_iInitialFocus = -1;
    DataView::AcademyList m_list;
    FrontEnd::PublishedNames m_published;
};

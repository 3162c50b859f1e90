/*
 * Fills the academy list at construction, publishes it along with the controller, and then answers
 * page events against one index, the highlighted academy. UPDATE_SELECTED_BUTTON moves that index,
 * MenuBarItemSelected checks it against the list and turns it into a transition label, and the
 * output package carries it onward. The internal package writes and reads the same member, so a
 * page can take up the highlight it had.
 */
#include "game/menu/controllers/AcademyController.h"

#include <cstdio>

#include "game/menu/controllers/AcademyList.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"

ZUN_METADATA_DEFINE(AcademyController, "AcademyController")
{
    c.Member("ContentQuery", &AcademyController::m_szContentQuery);
    c.Member("ContentSubQuery", &AcademyController::m_szContentSubQuery);
    c.Member("MenuBarQuery", &AcademyController::m_szMenuBarQuery);
    c.Member("AcademySelection", &AcademyController::m_iAcademySelection);
    c.Member("InitialFocus", &AcademyController::m_iInitialFocus);
}

AcademyController::AcademyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // During construction this virtual call runs this class's own version, even when a derived
    // controller is being built.
    BuildAcademyList();
    m_published.Publish(kListName, &m_list);
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void AcademyController::BuildAcademyList() { AcademyList::Fill(m_list); }

void AcademyController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    builder.AddMember(ZUN::Metadata::Declare<int32_t>(kPackageMember));
}

void AcademyController::FillOutputPackage(DataPackage& package) { package.SetValue(kPackageMember, &m_iAcademySelection); }

void AcademyController::DeclareInternalPackage(DataPackageBuilder& builder) { DeclareOutputPackage(builder); }

void AcademyController::FillInternalPackage(DataPackage& package) { FillOutputPackage(package); }

void AcademyController::ReadInternalPackage(DataPackage& package)
{
    // A package without the member changes nothing, so a fresh controller keeps selection 0 and
    // focus -1. The index is compared with the list later, when MenuBarItemSelected uses it.
    if (const auto* academy = static_cast<const int32_t*>(package.GetProperty(kPackageMember))) {
        m_iAcademySelection = *academy;
        m_iInitialFocus = *academy;
    }
}

void AcademyController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // The page's previews show the highlighted academy.
        m_iAcademySelection = value.GetInt();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "MenuBarItemSelected")) {
        if (m_iAcademySelection < 0 || size_t(m_iAcademySelection) >= m_list.Academy.Count() ||
            m_list.Academy[size_t(m_iAcademySelection)].State == DataView::LOCKED)
            return;
        char label[32];
        // Selection 0 fires ACADEMY_SELECTED_1. The longest label fits: 17 characters, ten digits
        // and the terminator take 28 of the 32 bytes.
        std::snprintf(label, sizeof label, "ACADEMY_SELECTED_%d", m_iAcademySelection + 1);
        FrontEnd::FireLabel(*this, label);
    } else if (EventIs(name, "BACK")) {
        // The page's back button: the flow goes back.
        FrontEnd::FireLabel(*this, "BACK");
    }
    FrontEnd::HandleDescriptionRequest(name, value);
}

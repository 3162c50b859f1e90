/*
 * Package pointers set beforehand are held until OnEnterLayeredState, where the controller and
 * page read them. On leaving, the same two objects declare members and then fill them. Without a
 * controller nothing is read, declared or filled, even if a page is known.
 */
#include "fsm/ViewStateDataPackageHandler.h"

#include "fsm/ViewController.h"
#include "libs/widget/View.h"

void ViewStateDataPackageHandler::Reset()
{
    m_pController = nullptr;
    m_pPage = nullptr;
    m_pInputToRead = nullptr;
    m_pInternalToRead = nullptr;
}

void ViewStateDataPackageHandler::OnEnterLayeredState(Widgets::View* page, ViewController* controller)
{
    // A page kept from the previous state was made before this state knew it.
    if (controller) m_pController = controller;
    if (page) m_pPage = page;
    if (!m_pController) return;
    if (m_pInternalToRead) {
        DataPackage internal(m_pInternalToRead);
        m_pController->ReadInternalPackage(internal);
        if (m_pPage) m_pPage->ReadInternalPackage(m_pInternalToRead);
    }
    if (m_pInputToRead) {
        DataPackage input(m_pInputToRead);
        m_pController->ReadInputPackage(input);
    }
}

void ViewStateDataPackageHandler::DeclareOutputPackage(DataPackageBuilder& builder)
{
    if (m_pController) m_pController->DeclareOutputPackage(builder);
}

void ViewStateDataPackageHandler::FillOutputPackage(DataPackage& package)
{
    if (m_pController) m_pController->FillOutputPackage(package);
}

void ViewStateDataPackageHandler::DeclareInternalPackage(DataPackageBuilder& builder)
{
    if (!m_pController) return;
    m_pController->DeclareInternalPackage(builder);
    if (m_pPage) m_pPage->DeclareInternalPackage(builder.GetClass());
}

void ViewStateDataPackageHandler::FillInternalPackage(DataPackage& package)
{
    // The conditions match those of DeclareInternalPackage, so the page fills only when it also
    // had its turn to declare.
    if (!m_pController) return;
    m_pController->FillInternalPackage(package);
    if (m_pPage) m_pPage->FillInternalPackage(package.GetClass());
}

/*
 * Rebuilds a state's packages when it is left and hands them over for reading when it is entered.
 * Both builds follow one order: declare through the builder, allocate, then fill through a
 * DataPackage made after the allocation. Subclasses supply the declare and fill steps.
 */
#include "fsm/StateDataPackageHandler.h"

void StateDataPackageHandler::Empty(ZUN::Metadata::DataPackageClass& package) { package.ClearMembers(); }

void StateDataPackageHandler::AllocateAfterDeclarations(ZUN::Metadata::DataPackageClass& package)
{
    // Nothing declared means no storage is made, and storage already there is kept.
    if (package.GetRunningSize() != 0 && !package.GetStorage()) package.AllocateStorage();
}

void StateDataPackageHandler::BuildOutputPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (!package) return;
    DataPackageBuilder builder(package);
    DeclareOutputPackage(builder);
    AllocateAfterDeclarations(*package);
    DataPackage filled(package);
    FillOutputPackage(filled);
}

void StateDataPackageHandler::BuildInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (!package) return;
    DataPackageBuilder builder(package);
    DeclareInternalPackage(builder);
    AllocateAfterDeclarations(*package);
    DataPackage filled(package);
    FillInternalPackage(filled);
}

void StateDataPackageHandler::PrepareReading()
{
    if (internalPackage && internalPackage->GetRunningSize() != 0) SetInternalForReading(internalPackage);
    if (inputPackage && inputPackage->GetRunningSize() != 0) SetInputForReading(inputPackage);
}

void StateDataPackageHandler::BuildPackages()
{
    if (internalPackage) {
        Empty(*internalPackage);
        BuildInternalPackage(internalPackage);
    }
    if (outputPackage) {
        Empty(*outputPackage);
        BuildOutputPackage(outputPackage);
    }
    // Comes last, so the fill steps can still use what was set for reading on entry.
    Reset();
}

// Immediate answers of the disc source.
#include "libs/contentbrowser/DiscContentSource.h"

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/DiscCategory.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/LoadingOperation.h"

void DiscContentSource::CountAndCreate(const ZUN::CObjectId&, CountAndCreateOperation* operation)
{
    if (operation) operation->Finish(BrowserResults::kProceed);
}

void DiscContentSource::Enumerate(const ZUN::CObjectId&, const IndexedItems&, EnumerationOperation* operation)
{
    // Never asked: a disc session holds no items. Answered all the same, so nothing waits.
    if (operation) operation->Finish(BrowserResults::kProceed);
}

void DiscContentSource::Load(const ZUN::CObjectId&, ContentItem*, LoadingOperation* operation)
{
    Reset();
    if (operation) operation->Finish(BrowserResults::kProceed);
}

void DiscContentSource::Delete(const ZUN::CObjectId&, ContentItem*, DeleteOperation* operation)
{
    Reset();
    if (operation) operation->Finish(BrowserResults::kProceed);
}

std::unique_ptr<ContentCategory> DiscContentSource::CreateCategory() { return std::make_unique<DiscCategory>(); }

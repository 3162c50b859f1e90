// Shared by the photo page tests: a content browser over one source the test answers by
// hand, with one category of pictures (window 5, step 5).
#pragma once
#include <memory>
#include <string>

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/LoadingOperation.h"
#include "libs/xmllib/XmlMng.h"

namespace PhotoBrowsingTest {

// Keeps the operation it is given; the test ends it.
struct HandSource : ContentSource {
    static constexpr ZUN::TypeDescriptor kType{"ManagePhotoHandSource", nullptr};
    BrowserOperation* running = nullptr;
    using ContentSource::ContentSource;
    void Start(BrowserOperation* operation)
    {
        SetBusy(true);
        running = operation;
    }
    void CountAndCreate(const ZUN::CObjectId&, CountAndCreateOperation* op) override { Start(op); }
    void Enumerate(const ZUN::CObjectId&, const IndexedItems&, EnumerationOperation* op) override { Start(op); }
    void Load(const ZUN::CObjectId&, ContentItem*, LoadingOperation* op) override { Start(op); }
    void Delete(const ZUN::CObjectId&, ContentItem*, DeleteOperation* op) override { Start(op); }
    std::unique_ptr<ContentCategory> CreateCategory() override { return std::make_unique<ContentCategory>(); }
    void End(const ZUN::CObjectId& result)
    {
        BrowserOperation* op = running;
        running = nullptr;
        Reset();
        if (op) op->Finish(result);
    }
};

inline std::unique_ptr<ContentBrowser> MakeBrowser(const char* category)
{
    auto browser = std::make_unique<ContentBrowser>();
    browser->RegisterSourceCreator(HandSource::kType.GetId(), [](IContentCreator* creator, ZUN::CEngine* e) {
        return std::make_unique<HandSource>(creator, e);
    });
    browser->LoadConfiguration(nullptr, "NoSuchFile.xml");
    const std::string text = std::string("<ContentBrowser><ContentSource key=\"ManagePhotoHandSource\">"
                                         "<Category key=\"") +
                             category +
                             "\" content=\"PictureContent\"><PoolConfig>"
                             "<WindowSize>5</WindowSize><StepSize>5</StepSize></PoolConfig></Category>"
                             "</ContentSource></ContentBrowser>";
    CXR_XmlDoc* doc = GetXmlManager()->Open("PhotoBrowsingTest.xml", true);
    if (doc && GetXmlManager()->ParseText(doc, text.data(), text.size()) && doc->GetRootElement())
        browser->ReadConfiguration(*doc->GetRootElement());
    GetXmlManager()->Close(doc);
    return browser;
}

inline HandSource* SourceOf(ContentBrowser& browser)
{
    return static_cast<HandSource*>(browser.GetSource(HandSource::kType.GetId()));
}

// Runs the browser until the source has nothing left to do, ending each operation (the
// previews the window asks for, a delete, a full-size load) with `result`.
inline void Drain(ContentBrowser& browser, HandSource& source,
                  const ZUN::CObjectId& result = BrowserResults::kProceed)
{
    for (int i = 0; i < 50; ++i) {
        browser.Update(0.f);
        if (source.running) source.End(result);
    }
}

} // namespace PhotoBrowsingTest

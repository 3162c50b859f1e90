// The content browser tests' recording page, manual source and configurations.
#include "libs/contentbrowser/tests/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/LoadingOperation.h"

namespace BrowserTest {

// Results outside the three known ones are written as OTHER, so a comparison of the calls shows
// them instead of losing them. The operation id is not recorded.
void RecordingUser::OnOperationFinished(uint64_t, const ZUN::CObjectId& result)
{
    const char* name = result == BrowserResults::kProceed   ? "PROCEED"
                       : result == BrowserResults::kStop    ? "STOP"
                       : result == BrowserResults::kDeleted ? "DELETED"
                                                            : "OTHER";
    calls.push_back(std::string("finished ") + name);
}

void ManualSource::CountAndCreate(const ZUN::CObjectId&, CountAndCreateOperation* op) { Start(op); }
// Keeps a copy of the requested items, so a test can check which ones were asked for after the
// call has returned.
void ManualSource::Enumerate(const ZUN::CObjectId&, const IndexedItems& items, EnumerationOperation* op)
{
    enumerated = items;
    Start(op);
}
void ManualSource::Load(const ZUN::CObjectId&, ContentItem*, LoadingOperation* op) { Start(op); }
void ManualSource::Delete(const ZUN::CObjectId&, ContentItem*, DeleteOperation* op) { Start(op); }

void ManualSource::End(const ZUN::CObjectId& result)
{
    // The pointer is cleared and the source reset before Finish, so an operation started from
    // inside Finish would stay in place instead of being wiped afterwards.
    BrowserOperation* op = running;
    running = nullptr;
    Reset();
    if (op) op->Finish(result);
}

// A parse error fails the running test but still returns the document, so callers check for a root
// element and close it in either case.
CXR_XmlDoc* ParseDocument(const std::string& text)
{
    CXR_XmlDoc* doc = GetXmlManager()->Open("ContentBrowserTest.xml", true);
    if (doc && !GetXmlManager()->ParseText(doc, text.data(), text.size())) {
        ADD_FAILURE() << "configuration text does not parse";
    }
    return doc;
}

std::unique_ptr<ContentBrowser> MakeBrowser(const char* pool)
{
    // The source and item creators are registered first, because the configuration text refers to
    // both by key.
    auto browser = std::make_unique<ContentBrowser>();
    browser->RegisterSourceCreator(ManualSource::kType.GetId(), [](IContentCreator* creator, ZUN::CEngine* engine) {
        return std::make_unique<ManualSource>(creator, engine);
    });
    browser->RegisterContentCreator(ZUN::CObjectId("TestItem"),
                                    [](std::string_view name) { return std::make_unique<TestItem>(name); });
    // A missing file leaves the sources without categories; the text read next adds Photos.
    browser->LoadConfiguration(nullptr, "NoSuchFile.xml");
    // The pool text is pasted in as it is, so it must be well-formed elements.
    CXR_XmlDoc* doc = ParseDocument(std::string("<ContentBrowser><ContentSource key=\"ManualSource\">"
                                                "<Category key=\"Photos\" content=\"TestItem\"><PoolConfig>") +
                                    pool + "</PoolConfig></Category></ContentSource></ContentBrowser>");
    if (doc && doc->GetRootElement()) browser->ReadConfiguration(*doc->GetRootElement());
    GetXmlManager()->Close(doc);
    return browser;
}

ManualSource* SourceOf(ContentBrowser& browser)
{
    // The cast is unchecked: it relies on MakeBrowser having registered a ManualSource under this
    // id.
    return static_cast<ManualSource*>(browser.GetSource(ManualSource::kType.GetId()));
}

} // namespace BrowserTest

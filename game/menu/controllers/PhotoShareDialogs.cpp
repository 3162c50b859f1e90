/*
 * Runs the photo sharing dialogs through a message dispatcher, with one request id per slot. Ask
 * fills the question slot for all the questions and reports, while the upload and please-wait
 * dialogs are posted on their own. The question and upload slots each have a response object, made
 * once in the constructor, reset whenever its dialog is closed and released in the destructor.
 * Callers poll these answers through the getters; nothing here calls back.
 */
#include "game/menu/controllers/PhotoShareDialogs.h"

#include "game/dialogs/MessageDispatcher.h"
#include "libs/network/base/OnlineTaskResult.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/String.h"

namespace {

constexpr const char* kShareHomePageText = "PICT_HOMEPAGE";
// A failed task's result: a service code (source 0) or a local failure with its reason.
constexpr int32_t kShareLocalFailure = 2;

// A null response, as when there was no dispatcher at construction, counts as no answer.
bool ShareAnswerIs(const IMessageDispatcher::IMessageResponse* response, const char* id)
{
    return response && response->GetResponseId() == ZUN::CObjectId(id);
}

// A dictionary text as the dialogs' parameters take it; the name when there is no text.
std::string ShareDictionaryText(const char* name)
{
    if (PlixTextsManager* texts = GetPlixTextsManager(); texts && texts->HasText(name, 0))
        if (const char16_t* text = texts->GetText(name, 0)) return ZUN::Utf16ToUtf8(text);
    return name;
}

} // namespace

PhotoShareDialogs::PhotoShareDialogs(IMessageDispatcher* dispatcher) : m_pDispatcher(dispatcher)
{
    if (IMessageDispatcher* d = Dispatcher()) {
        m_pQuestion = d->CreateAsyncResponse();
        m_pUpload = d->CreateAsyncResponse();
    }
}

PhotoShareDialogs::~PhotoShareDialogs()
{
    // The dialogs are closed before the responses are released, because Close still resets those
    // responses.
    CloseQuestion();
    ClosePleaseWait();
    CloseUpload();
    if (IMessageDispatcher* d = Dispatcher()) {
        d->Release(m_pQuestion);
        d->Release(m_pUpload);
    }
}

IMessageDispatcher* PhotoShareDialogs::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

// Clears the caller's id even without a dispatcher, so the slot always ends up empty. The reset
// comes after the closing, so no answer from the old dialog can be read as the next one's.
void PhotoShareDialogs::Close(uint64_t& request, IMessageDispatcher::IMessageResponse* response)
{
    if (request == IMessageDispatcher::kNoRequest) return;
    if (IMessageDispatcher* d = Dispatcher()) d->CloseMessage(request, nullptr, true);
    request = IMessageDispatcher::kNoRequest;
    if (response) response->Reset();
}

void PhotoShareDialogs::CloseQuestion()
{
    Close(m_uiQuestion, m_pQuestion);
    // Done even when no question was open, so this also clears the kUpload state left by
    // ShowUpload.
    m_iState = kNone;
}

void PhotoShareDialogs::CloseUpload() { Close(m_uiUpload, m_pUpload); }

void PhotoShareDialogs::ClosePleaseWait() { Close(m_uiPleaseWait, nullptr); }

// The page text is looked up in the dictionary, while the error text goes in as given. Without a
// dispatcher the state stays kNone.
void PhotoShareDialogs::Ask(const char* dialog, int32_t state, const char* pageText, const char* errorText)
{
    CloseQuestion();
    IMessageDispatcher* d = Dispatcher();
    if (!d) return;
    IMessageDispatcher::IMessageParams* params = d->CreateParams();
    IMessageDispatcher::IExpectedResponses* expected = nullptr;
    if (params && pageText) params->Add("page", ZUN::GVariant::FromText(ShareDictionaryText(pageText).c_str()));
    if (params && errorText) params->Add("errortext", ZUN::GVariant::FromText(errorText));
    // Tests the pointer, not the content: an empty error text still makes a report that expects
    // "OK".
    if (errorText) {
        expected = d->CreateExpectedResponses();
        if (expected) expected->Add(ZUN::CObjectId("OK"));
    }
    m_uiQuestion = d->PostMessage(ZUN::CObjectId(dialog), m_pQuestion, expected, params, 0);
    // Set after CloseQuestion above, which would have put it back to kNone.
    m_iState = state;
    d->Release(params);
    d->Release(expected);
}

void PhotoShareDialogs::AskUpload() { Ask("DIALOG_IMG_UPLOAD_REQUEST", kUploadRequest, kShareHomePageText, nullptr); }
void PhotoShareDialogs::AskDelete() { Ask("DIALOG_IMG_DELETE_REQUEST", kDeleteRequest, nullptr, nullptr); }
void PhotoShareDialogs::AskOverwrite() { Ask("DIALOG_IMG_OVERWRITE_REQUEST", kOverwriteRequest, nullptr, nullptr); }
void PhotoShareDialogs::AskStorageFull() { Ask("DIALOG_IMG_FULL_REQUEST", kFullRequest, nullptr, nullptr); }
void PhotoShareDialogs::ShowUploadDone() { Ask("DIALOG_IMG_UPL_DONE", kUploadDone, kShareHomePageText, nullptr); }

void PhotoShareDialogs::ShowLoginError(const char* errorText)
{
    // Null becomes an empty string so that Ask still treats this as an error report.
    Ask("DIALOG_IMG_LOGIN_ERROR", kLoginError, nullptr, errorText ? errorText : "");
}

void PhotoShareDialogs::ShowResultError(const OnlineTaskResult& result)
{
    Ask("DIALOG_IMG_ERROR", kError, nullptr, ResultErrorText(result));
}

void PhotoShareDialogs::ShowError(const char* errorText) { Ask("OL_DIALOG_ERROR", kError, nullptr, errorText ? errorText : ""); }

void PhotoShareDialogs::ShowUpload(const char* fileName, int32_t recordId)
{
    CloseUpload();
    IMessageDispatcher* d = Dispatcher();
    if (!d) return;
    IMessageDispatcher::IMessageParams* params = d->CreateParams();
    if (params) {
        if (recordId != -1) params->Add("recordid", ZUN::GVariant::FromInt(recordId));
        params->Add("filename", ZUN::GVariant::FromText(fileName ? fileName : ""));
    }
    m_uiUpload = d->PostMessage(ZUN::CObjectId("DIALOG_IMG_UPLOAD"), m_pUpload, nullptr, params, 0);
    m_iState = kUpload;
    d->Release(params);
}

void PhotoShareDialogs::ShowPleaseWait()
{
    ClosePleaseWait();
    // Posted without a response object: this dialog gives no answer to read and ends through
    // ClosePleaseWait.
    if (IMessageDispatcher* d = Dispatcher())
        m_uiPleaseWait = d->ShowMessageWithResponses(ZUN::CObjectId("ONLINE_PLEASE_WAIT"), nullptr, nullptr, 0);
}

// After AskDelete, "YES" gives 2 here and 0 from GetStateIfNo; while unanswered, both give 0.
// Reading does not use the answer up, so it is repeated until the question is closed.
int32_t PhotoShareDialogs::GetStateIfYes() const
{
    return ShareAnswerIs(m_pQuestion, "YES") || ShareAnswerIs(m_pQuestion, "OK") ? m_iState : kNone;
}

int32_t PhotoShareDialogs::GetStateIfNo() const
{
    return ShareAnswerIs(m_pQuestion, "NO") || ShareAnswerIs(m_pQuestion, "CANCEL") || ShareAnswerIs(m_pQuestion, "CLOSED_RESPONSE")
               ? m_iState
               : kNone;
}

ZUN::CObjectId PhotoShareDialogs::GetUploadAnswer() const
{
    return m_pUpload ? m_pUpload->GetResponseId() : ZUN::CObjectId();
}

const char* PhotoShareDialogs::GetPictureErrorTextId(int32_t code)
{
    switch (code) {
    case 10: return "DIALOG_OL_PICT_FULL";
    case 12: return "DIALOG_OL_PICT_TWICE";
    case 14:
    case 15: return "DIALOG_OL_CLIP_NO_LOGIN";
    case 16: return "DIALOG_PICTURE_NO_PRIV";
    case 18: return "DIALOG_OL_PICT_UPLOAD_TIMEOUT";
    default: return "DIALOG_OL_PICT_UPLOAD_ERROR";
    }
}

// The source picks the table, since the codes overlap: code 10 is "DIALOG_OL_PICT_FULL" from the
// service, but "DIALOG_OL_PICT_ERROR" as a local failure (source 2). Any source other than 2 is
// read as a service code.
const char* PhotoShareDialogs::ResultErrorText(const OnlineTaskResult& result)
{
    if (result.GetSource() != kShareLocalFailure) return GetPictureErrorTextId(result.GetCode());
    switch (result.GetCode()) {
    case 0: return "DIALOG_OL_PICT_LOAD_ERROR";
    case 1: return "DIALOG_OL_PICT_QUALITY";
    case 2: return "DIALOG_PHOTO_UPLOAD_ERROR_CHECKSUM";
    case 3: return "DIALOG_PHOTO_ERROR_OFFENSIVE_CONTENT";
    default: return "DIALOG_OL_PICT_ERROR";
    }
}

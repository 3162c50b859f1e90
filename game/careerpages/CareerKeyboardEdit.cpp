/*
 * Carries one text request at a time through the message dispatcher. Opening posts the request and
 * keeps its response object, and polling reads that object until an answer other than waiting ends
 * the edit. Dispatcher and response are set and cleared together, so a response held always has
 * the dispatcher to give it back to.
 */
#include "game/careerpages/CareerKeyboardEdit.h"

#include "game/dialogs/MessageDispatcher.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace {

const ZUN::CObjectId kKeyboard("VirtualKeyboard");
const ZUN::CObjectId kTextEntered("Text_Entered");
const ZUN::CObjectId kWaiting("WAITING_RESPONSE");

} // namespace

CareerKeyboardEdit::~CareerKeyboardEdit() { Release(); }

void CareerKeyboardEdit::Release()
{
    // Clearing the pointers makes a repeated call do nothing, as when the destructor runs after a
    // finished poll.
    if (m_pDispatcher && m_pResponse) m_pDispatcher->Release(m_pResponse);
    m_pResponse = nullptr;
    m_pDispatcher = nullptr;
    m_field.clear();
}

std::u16string CareerKeyboardEdit::MenuText(const char* name)
{
    if (!name || !*name) return {};
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* text = texts ? texts->GetText(name, 0) : nullptr;
    return text ? std::u16string(text) : ZUN::Utf8ToUtf16(name);
}

bool CareerKeyboardEdit::Open(std::string_view field, const char* titleName, std::u16string_view text,
                              const char* descriptionName, size_t maxLength)
{
    // A pending edit is dropped even when this call then fails, and its answer is no longer handed
    // back.
    Release();
    IMessageDispatcher* dispatcher = GetMessageDispatcher();
    if (!dispatcher) return false;
    IMessageDispatcher::IMessageParams* params = dispatcher->CreateParams();
    IMessageDispatcher::IMessageResponse* response = dispatcher->CreateAsyncResponse();
    // With only one of the two objects created, that one is given back before failing.
    if (!params || !response) {
        if (params) dispatcher->Release(params);
        if (response) dispatcher->Release(response);
        return false;
    }
    params->Add("Title", ZUN::GVariant::FromWideText(MenuText(titleName)));
    params->Add("Text", ZUN::GVariant::FromWideText(std::u16string(text)));
    params->Add("Desc", ZUN::GVariant::FromWideText(MenuText(descriptionName)));
    params->Add("MaxLenText", ZUN::GVariant::FromInt(int32_t(maxLength)));
    dispatcher->PostMessage(kKeyboard, response, nullptr, params, 0);
    dispatcher->Release(params);
    m_pDispatcher = dispatcher;
    m_pResponse = response;
    m_field = std::string(field);
    m_maxLength = maxLength;
    return true;
}

std::optional<std::u16string> CareerKeyboardEdit::Poll()
{
    if (!m_pResponse) return std::nullopt;
    const ZUN::CObjectId answer = m_pResponse->GetResponseId();
    // Not answered yet.
    if (answer.IsEmpty() || answer.IsEqual(kWaiting)) return std::nullopt;
    std::optional<std::u16string> entered;
    if (answer.IsEqual(kTextEntered)) {
        std::u16string value = m_pResponse->GetResponseValue().GetWString();
        // Counts UTF-16 units: with a length of 3, "ABCDE" becomes "ABC". A length of 0 leaves an
        // empty text, which counts as no entry.
        if (value.size() > m_maxLength) value.resize(m_maxLength);
        if (!value.empty()) entered = std::move(value);
    }
    // This clears the field name too, so a caller needing it must read GetField before polling.
    Release();
    return entered;
}

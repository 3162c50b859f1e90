#include "game/careerpages/CareerKeyboardEdit.h"

#include "game/dialogs/MessageDispatcher.h"
#include "libs/text/TextEntry.h"

namespace {

const ZUN::CObjectId kKeyboard("VirtualKeyboard");
const ZUN::CObjectId kTextEntered("Text_Entered");
const ZUN::CObjectId kWaiting("WAITING_RESPONSE");

} // namespace

CareerKeyboardEdit::~CareerKeyboardEdit() { Release(); }

void CareerKeyboardEdit::Release()
{
    if (m_pDispatcher && m_pResponse) m_pDispatcher->Release(m_pResponse);
    m_pResponse = nullptr;
    m_pDispatcher = nullptr;
    m_field.clear();
}

bool CareerKeyboardEdit::Open(std::string_view field, const char* title, std::u16string_view text,
                              const char* description, size_t maxLength)
{
    Release();
    IMessageDispatcher* dispatcher = GetMessageDispatcher();
    if (!dispatcher) return false;
    IMessageDispatcher::IMessageParams* params = dispatcher->CreateParams();
    IMessageDispatcher::IMessageResponse* response = dispatcher->CreateAsyncResponse();
    if (!params || !response) {
        if (params) dispatcher->Release(params);
        if (response) dispatcher->Release(response);
        return false;
    }
    params->Add("Title", ZUN::GVariant::FromText(title ? title : ""));
    params->Add("Text", ZUN::GVariant::FromWideText(std::u16string(text)));
    params->Add("Desc", ZUN::GVariant::FromText(description ? description : ""));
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
        if (value.size() > m_maxLength) value.resize(m_maxLength);
        if (!value.empty()) entered = std::move(value);
    }
    Release();
    return entered;
}

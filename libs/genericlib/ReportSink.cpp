// The receiver of the menus' libraries' reports.
#include "libs/genericlib/ReportSink.h"

namespace {

ReportSink::Receiver s_receiver = nullptr;

} // namespace

void ReportSink::SetReceiver(Receiver receiver) { s_receiver = receiver; }

ReportSink::Receiver ReportSink::GetReceiver() { return s_receiver; }

void ReportSink::Send(const char* source, const std::string& text)
{
    if (s_receiver) s_receiver(source ? source : "", text);
}

// Text made safe to stand inside an XML attribute or element, for the tools that write the
// sources our XML readers take back.
#pragma once
#include <string>

// The text with XML's five special characters written as their entities.
std::string XmlEscaped(const std::string& text);

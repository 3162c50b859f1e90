// What a report object prints, read back as text: its Print(FILE*) written to a temporary
// file and read whole.
#pragma once
#include <cstdio>
#include <string>

template <typename Report>
std::string PrintedReport(const Report& report)
{
    std::FILE* file = std::tmpfile();
    if (!file) return "no temporary file";
    report.Print(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

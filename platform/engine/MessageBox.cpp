/*
 * Formats each message as caption and text, prints it to the error output and returns a preset
 * answer without waiting. One lock covers the answer, the count and the last message, so readers
 * on other threads see them whole.
 */
#include "platform/engine/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace ZUN {

namespace {
std::mutex g_lock;
int g_answer = IDOK;
uint32_t g_count = 0;
std::string g_last;
} // namespace

int MessageBox(const char* text, const char* caption, uint32_t flags)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Kept without the error prefix, which goes to the output alone.
    g_last = std::string(caption ? caption : "") + ": " + (text ? text : "");
    ++g_count;
    std::fprintf(stderr, "%s%s\n", (flags & MB_ICONERROR) ? "error: " : "", g_last.c_str());
    return g_answer;
}

void SetMessageBoxAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_answer = answer;
}

uint32_t GetMessageBoxCount()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_count;
}

std::string GetLastMessageBox()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_last;
}

} // namespace ZUN

// Message boxes of a program without a display: the text goes to the error output with its
// caption, and the answer is the one a script chose (OK unless told otherwise).
#pragma once
#include <cstdint>
#include <string>

namespace ZUN {

enum EMessageBoxFlags : uint32_t { MB_OK = 0x0, MB_ICONERROR = 0x10 };
enum EMessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int MessageBox(const char* text, const char* caption, uint32_t flags);
// The answer every later box gives.
void SetMessageBoxAnswer(int answer);
// The boxes shown so far and the last one's caption and text (tests).
uint32_t GetMessageBoxCount();
std::string GetLastMessageBox();

} // namespace ZUN

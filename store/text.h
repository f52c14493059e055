// Small routines on zero-terminated 8-bit texts. None of them allocates:
// the caller supplies every output buffer, large enough for the result.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t TextLength(const char* text);
// Position (from 1) of pattern in text at or after start; 0 when absent,
// -1 when the pattern is not shorter than the text, -2 for a bad start.
// An empty pattern is never found (0, or -2 for a start below 1).
int32_t FindText(int32_t start, const char* text, const char* pattern);
uint32_t ParseDecimal(const char* text);
void FormatDecimal(uint32_t value, char* buffer);  // value taken as signed; 12 bytes
void LowerCase(char* text);
void CopyBytes(const char* source, char* target, uint32_t count);  // count + 1 bytes
void MidText(const char* source, char* target, uint32_t start, uint32_t count);
void RightText(const char* source, char* target, uint32_t count);
// Copies at most size - 1 characters and always terminates (size >= 1).
void CopyTextCut(char* target, const char* source, uint32_t size);
// part after what text (of the given size) holds, cut there, never overrun.
void AppendText(char* text, size_t size, const char* part);
// value in decimal after what text holds, the same way.
void AppendDecimal(char* text, size_t size, uint32_t value);

/*
 * Holds the bracketed section and key names that the puzzle file's reader and writer share, the
 * number of picture values the writer puts on one line, an ASCII case-insensitive comparison and
 * the size check against kMaxWidth and kMaxHeight.
 */
#pragma once

// The puzzle file's section and key names and the few rules its reader and its writer share.
#include "model/Limits.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tg::puzzle_file {

inline constexpr std::string_view kSizeHorizontal = "[SIZE HORIZONTAL]";
inline constexpr std::string_view kSizeVertical = "[SIZE VERTICAL]";
inline constexpr std::string_view kDigitMono = "[DIGIT MONO]";
inline constexpr std::string_view kPictureMono = "[PICTURE MONO]";
inline constexpr std::string_view kGameTask = "[GAME TASK]";
inline constexpr std::string_view kClosed = "[CLOSED]";
inline constexpr std::string_view kCurRun = "[CURRUN]";
inline constexpr std::string_view kResultRun = "[RESULTRUN]";
inline constexpr std::string_view kLevel = "[LEVEL]";
inline constexpr std::string_view kType = "[TYPE]";
inline constexpr std::string_view kSymbol = "[SYMBOL]";
inline constexpr std::string_view kComment = "[COMMENT]";
// The writer ends a picture line after this many values, so 19 values are written as a line of 10
// and a line of 9.
inline constexpr int kPictureValuesPerLine = 10;

// Only ASCII A to Z are folded, so any other byte must match exactly, and strings of different
// length never match.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The 64-bit parameters let a value read from a file be checked before it is narrowed to int.
inline bool ValidSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight;
}

} // namespace tg::puzzle_file

#pragma once

namespace tg {

// The numbered messages that puzzle files and typed clues report; the texts are in the message table.
inline constexpr int kMessageLineTooLong = 270; // sum of numbers and symbols exceeds the line
inline constexpr int kMessageLineTooLongTitle = 271;
inline constexpr int kMessageWrongEntry = 272; // followed by the refused piece of text
inline constexpr int kMessageWrongEntryTitle = 273;
inline constexpr int kMessageUnreadableFile = 288;

} // namespace tg

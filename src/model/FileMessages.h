#pragma once

#include <string_view>

namespace tg {

// The numbered texts that puzzle files and typed clues report, until the language table serves
// every number. Unknown numbers give an empty text.
inline constexpr int kMessageLineTooLong = 270; // sum of numbers and symbols exceeds the line
inline constexpr int kMessageLineTooLongTitle = 271;
inline constexpr int kMessageWrongEntry = 272; // followed by the refused piece of text
inline constexpr int kMessageWrongEntryTitle = 273;
inline constexpr int kMessageUnreadableFile = 288;

constexpr std::string_view BuiltinMessageText(int number) {
    switch (number) {
    case kMessageLineTooLong:
        return "Сумма чисел и символов превышает длину ряда";
    case kMessageLineTooLongTitle:
        return "Превышение длины ряда";
    case kMessageWrongEntry:
        return "Неверная запись:";
    case kMessageWrongEntryTitle:
        return "Ошибка ввода символа";
    case kMessageUnreadableFile:
        return "Не удается прочитать файл. Возможно несовместимый формат.";
    default:
        return {};
    }
}

} // namespace tg

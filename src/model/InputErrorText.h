#pragma once

#include "model/MessageTable.h"
#include "model/Result.h"

#include <string>
#include <vector>

namespace tg {

// What the user is told about a file that was not taken: the error's numbered message in the
// current language, then the file, the line where the reader stopped and what it found there:
//   Не удается прочитать файл. Возможно несовместимый формат.
//   /home/ann/house.tsz:7: clue that is not a number
// Without a line the file is followed by the reason alone; an error without a message number is
// only the second line.
std::string UnreadableFileText(const MessageTable& messages, const std::string& path,
                               const InputError& error);

// The same on one line, for a note about a file that was taken all the same (a saved game that
// was cut or dropped): the message, then where and why.
//   Сохранённая игра в файле ... обрезана по нему. house.tsz:16: the saved game runs past ...
std::string FileNoteText(const MessageTable& messages, const std::string& path, const InputError& note);

// All notes of one read, a line each in file order; empty when there are none.
std::string FileNotesText(const MessageTable& messages, const std::string& path,
                          const std::vector<InputError>& notes);

} // namespace tg

#pragma once

#include <QString>
#include <QStringList>

namespace tg {

// The puzzle file named on the command line, or an empty text. The arguments after the program
// name are taken as one path (a path with blanks may reach us split by a careless launcher);
// blanks around it and quotes left around it by a launcher that quoted twice are removed. The
// path counts only if it names an existing file whose extension names a puzzle format (".tsz",
// ".nin", ...) in any letter case.
// Letter case inside the path is kept: unlike the platform the format comes from, our file
// names are case-sensitive.
QString StartFileFromArguments(const QStringList& arguments);

} // namespace tg

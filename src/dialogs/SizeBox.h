#pragma once

#include <QComboBox>
#include <QString>

namespace tg {

// An editable box for one side of a picture, listing `first`, `first` + 5, ... 60 and taking any
// number typed in (the list does not complete "5" into "50").
QComboBox* SizeBox(QWidget* parent, const char* name, const QString& hint, int first);

} // namespace tg

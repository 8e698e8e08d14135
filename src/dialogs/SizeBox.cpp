/*
 * Builds an editable size box listing first, first+5, ... up to 60; first 5 gives 5, 10, ..., 60,
 * and a first above 60 gives an empty list. With no completer and NoInsert, the typed text stays
 * as typed and is never added to the list.
 */
#include "dialogs/SizeBox.h"

namespace tg {

QComboBox* SizeBox(QWidget* parent, const char* name, const QString& hint, int first) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int side = first; side <= 60; side += 5)
        box->addItem(QString::number(side));
    box->setMinimumContentsLength(4);
    return box;
}

} // namespace tg

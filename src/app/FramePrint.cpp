// The frame's print command: the print window for the active puzzle window.
#include "app/Commands.h"
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "dialogs/TPrint1.h"
#include "model/MessageNumbers.h"
#include "view/TDigitForm.h"

namespace tg {

void TMainForm::PrintClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window) return;
    // A running worker owns the grids: the copy would catch them half written.
    if (ContextOf(window).running) {
        Ask(QMessageBox::Warning, Message(msg::kActionCancelled), Message(msg::kSolvingTryLater));
        return;
    }
    PrintRequest request;
    request.doc = PrintCopy(window->document());
    request.windowTheme = window->form()->theme();
    request.caption = window->caption();
    request.settingsFile = env_.folders.File("printer.ini");
    request.messages = &messages_;
    request.dialogs = env_.dialogs;
    TPrint1 print(std::move(request), this);
    env_.dialogs.exec(print);
    print.SaveSettings();
}

} // namespace tg

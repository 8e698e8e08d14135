// A new game in a puzzle window of its own: the window waits in the busy mode while the game is
// made elsewhere, then takes the game over and enters game mode.
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "session/PuzzleSession.h"

#include <memory>

namespace tg {

SessionOutcome PuzzleSession::StartNewGame(int width, int height) {
    SessionOutcome out;
    PuzzleDocument& doc = *doc_;
    if (doc.mode == ModeBusy || gameLive_ || Running()) return out;
    doc.mode = ModeBusy;
    doc.width = static_cast<std::int16_t>(width);
    doc.height = static_cast<std::int16_t>(height);
    doc.WorkGrid.fill(0);
    newGameRunning_ = true;
    view_.status = {StatusRequest::Kind::Message, msg::kNewGameBuilding};
    view_.status.picture = StatusPicture::Running;
    out.newGame = WorkerRequest::Start;
    out.statusChanged = true;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
    return out;
}

SessionOutcome PuzzleSession::OnNewGameEnded(NewGameStatus status, const PuzzleDocument& built) {
    SessionOutcome out;
    if (!newGameRunning_) return out;
    newGameRunning_ = false;
    out.commandsChanged = true;
    switch (status) {
    case NewGameStatus::Ready: {
        // Through the record, as a file would bring it: the window keeps its name.
        auto record = std::make_unique<PuzzleRecord>();
        MakeFileRecord(built, *record);
        record->name = doc_->filePath;
        record->type = ModeTable;
        LoadRecord(*doc_, *record, doc_->cellSize);
        view_.status = {};
        out.statusChanged = true;
        out.RedrawAtLeast(Redraw::All);
        EnterGameMode(out);
        break;
    }
    case NewGameStatus::ClueError:
        // The window stays busy: there is no game to play.
        view_.status = {StatusRequest::Kind::Message, msg::kCluesError};
        view_.status.picture = StatusPicture::Error;
        out.statusChanged = true;
        break;
    case NewGameStatus::Stopped:
        out.closeWindow = true;
        break;
    }
    return out;
}

} // namespace tg

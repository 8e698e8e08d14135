/*
 * Runs the game of one puzzle window from the interface thread: a `GSTREAM` worker and a
 * `NewGameWorker` each live in a `WorkerHost` and are started or stopped as the session outcomes
 * arriving in `Carried` ask. The nested `Events` class turns the game worker's callbacks into
 * calls on the window. Calls that draw are sent and wait for the window; calls that clear are
 * posted. `NewGameProgress` posts build counters into the status line. Outcomes that touch the
 * session go back out through `run_->Carry`. `Finish` undoes everything a running game put on the
 * form and reports the end to the session.
 */
#include "app/WindowGame.h"

#include "app/WindowRun.h"
#include "app/WorkerThreads.h"
#include "game/GameTexts.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "session/NewGameSymbols.h"
#include "solver/Build.h"
#include "view/TDigitForm.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

namespace tg {

// The worker's messages. Those that change what the window shows are sent, so that the worker's
// idea of the display stays in step; the clearing ones are posted. Nothing here waits for the
// worker.
class WindowGame::Events : public GameEvents {
  public:
    explicit Events(WindowGame* owner) : calls(owner), owner_(owner) {}

    void CluesMarked() override {
        calls.Send([o = owner_] { o->ShowMarks(); });
    }
    void BoardChanged() override {
        calls.Post([o = owner_] { o->form_->RedrawAll(); });
    }
    // The flags are built from the game's clue copies and the layout's clue depths as they stand
    // when the call runs on the interface thread, not when the worker raised it; the middle
    // argument is not used.
    void FlagsReady(int line, int, const FlagsDisplay& display) override {
        calls.Send([o = owner_, line, display] {
            const PuzzleDocument& doc = o->form_->document();
            const ViewLayout& l = o->form_->layout();
            o->form_->AddGameAids(FlagsMarks(doc.GameRowClueCopy, doc.GameColumnClueCopy, doc.height,
                                             l.rowDepth, l.columnDepth, line, display));
        });
    }
    void PointerMoved(const GamePointer& pointer) override {
        calls.Send([o = owner_, pointer] { o->PointerShown(pointer); });
    }
    void ErrorLine(int line, bool aidShown) override {
        calls.Send([o = owner_, line, aidShown] { o->ShowError(line, aidShown); });
    }
    // `column` indexes `GameColumnClueCopy` directly, so it must be a valid column; `false` tells
    // `PositionMarks` the line is a column, and the row callback below passes `true` with the row
    // depth.
    void ColumnPosition(int column, const std::vector<BlockFrame>& frames) override {
        calls.Send([o = owner_, column, frames] {
            const PuzzleDocument& doc = o->form_->document();
            o->form_->AddGameAids(PositionMarks(doc.GameColumnClueCopy[static_cast<std::size_t>(column)],
                                                false, column, o->form_->layout().columnDepth, frames));
        });
    }
    void RowPosition(int row, const std::vector<BlockFrame>& frames) override {
        calls.Send([o = owner_, row, frames] {
            const PuzzleDocument& doc = o->form_->document();
            o->form_->AddGameAids(PositionMarks(doc.GameRowClueCopy[static_cast<std::size_t>(row)], true, row,
                                                o->form_->layout().rowDepth, frames));
        });
    }
    void ClearPosition() override {
        calls.Post([o = owner_] { o->form_->ClearGameAids(); });
    }
    // Posted, so the worker does not wait. The tick stops first and the clock is shown once more,
    // so the label keeps the final time until `Finish` invalidates the clock. Then the session
    // records the solve, and `InfoText` and `GameSolved` follow in that order.
    void Solved() override {
        calls.Post([o = owner_] {
            o->tick_->stop();
            o->ShowClock();
            o->run_->Carry(o->form_->session().OnGameSolved());
            emit o->run_->InfoText(o->Text(msg::kSolvedOk));
            emit o->GameSolved();
        });
    }
    // The three hint callbacks ignore the cells they receive and only tell the session which kind
    // of hint came back.
    void HintNothing() override { Hinted(HintKind::NotFound); }
    void HintSearchCell(const HintCell&) override { Hinted(HintKind::Search); }
    void HintLogicCells(int, const std::vector<HintCell>&) override { Hinted(HintKind::Logic); }
    void RowFragment(int row, int column, const Fragment& fragment) override {
        calls.Send([o = owner_, row, column, fragment] { o->ShowFragment(true, row, column, fragment); });
    }
    void ColumnFragment(int row, int column, const Fragment& fragment) override {
        calls.Send([o = owner_, row, column, fragment] { o->ShowFragment(false, row, column, fragment); });
    }
    void ClearFragments() override {
        calls.Post([o = owner_] { o->HideFragments(); });
    }
    void BusyCursor(bool on) override {
        calls.Post([o = owner_, on] { o->form_->setBusyCursor(on); });
    }
    // The busy cursor already tells that a hint is being served.
    void HintButton(bool) override {}
    // Posted: the session's undo/redo state may trail the worker by one event loop turn.
    void UndoRedo(bool canUndo, bool canRedo) override {
        calls.Post([o = owner_, canUndo, canRedo] {
            o->run_->Carry(o->form_->session().OnGameUndoRedo(canUndo, canRedo));
        });
    }

    WindowCalls calls;

  private:
    // Sent, so the worker waits until the session has taken the hint. The information bar is
    // refreshed only when the outcome reports a changed status.
    void Hinted(HintKind kind) {
        calls.Send([o = owner_, kind] {
            const SessionOutcome out = o->form_->session().OnGameHint(kind);
            o->run_->Carry(out);
            if (out.statusChanged) emit o->run_->InfoText(o->form_->statusText());
        });
    }

    WindowGame* owner_;
};

// The new game's progress, posted into the window's status line while the game is being made.
class WindowGame::NewGameProgress : public BuildEvents {
  public:
    explicit NewGameProgress(WindowGame* owner) : calls(owner), owner_(owner) {}
    void Progress(const BuildCounters& counters) override {
        // The build may have ended before this posted call runs; the running check keeps stale
        // counters from overwriting the status that the end of the build left.
        calls.Post([o = owner_, counters] {
            if (!o->newGame_.Running()) return;
            o->form_->setStatus(QString::fromStdString(BuildProgressText(o->messages_, counters, true)),
                                StatusPicture::Running);
        });
    }
    // Shapes and the end of the build are ignored here; the end is handled by the callback that
    // `Carried` gives to `newGame_.Start`.
    void ShapesDrawn(const CellGrid&, int, int) override {}
    void Ended(const BuildOutcome&) override {}

    WindowCalls calls;

  private:
    WindowGame* owner_;
};

// `events_` and `newGameProgress_` are built before `worker_` and `newGame_` take pointers to
// their `calls`, because members are initialised in header order.
WindowGame::WindowGame(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent)
    : QObject(parent), form_(form), run_(run), messages_(messages), events_(std::make_unique<Events>(this)),
      newGameProgress_(std::make_unique<NewGameProgress>(this)), worker_(this, &events_->calls),
      newGame_(this, &newGameProgress_->calls) {
    connect(run_, &WindowRun::Carried, this, &WindowGame::Carried);
    // Called directly: the command that leaves the game is applied right after.
    connect(run_, &WindowRun::GameEnding, this, &WindowGame::StopNow, Qt::DirectConnection);
    // A one-second tick refreshes the minutes:seconds label while a game runs.
    tick_ = new QTimer(this);
    tick_->setInterval(1000);
    connect(tick_, &QTimer::timeout, this, &WindowGame::ShowClock);
    // Two hidden tool-tip labels, one for row fragments and one for column fragments, are made
    // once; `ShowFragment` only fills, moves and shows them.
    for (QLabel** label : {&rowFragment_, &columnFragment_}) {
        *label = new QLabel(form_, Qt::ToolTip | Qt::FramelessWindowHint);
        (*label)->setTextFormat(Qt::RichText);
        (*label)->setFrameShape(QFrame::Box);
        (*label)->setMargin(3);
        (*label)->setAutoFillBackground(true);
        (*label)->hide();
    }
}

WindowGame::~WindowGame() = default;

// The options are kept even when no worker exists, so `Start` can give them to the next worker.
// The marks are redrawn only while a game runs.
void WindowGame::setOptions(const AidOptions& options) {
    options_ = options;
    if (worker_.get()) worker_->SetOptions(options);
    if (Running()) ShowMarks();
}

GameStatus WindowGame::status() const {
    return form_->session().gameStatus();
}

// Requests are read in a fixed order: new game, window close, game start/stop, then the per-worker
// requests. The per-worker requests are skipped when no worker exists. Because `Start` runs before
// them, an outcome that both starts a game and asks for a hint reaches the new worker.
void WindowGame::Carried(const SessionOutcome& out) {
    // `newRequest_` is moved out here, so only the first Start request after `NewGame` launches a
    // build; later ones find it null.
    if (out.newGame == WorkerRequest::Start && !newGame_.Running() && newRequest_)
        newGame_.Start(std::move(newRequest_), QStringLiteral("new game"), QThread::LowPriority,
                       [this](NewGameWorker& made) {
                           // The made game goes to the session before `RunEnded` is emitted, so
                           // listeners that resync on `RunEnded` see the new state.
                           run_->Carry(form_->session().OnNewGameEnded(made.status(), made.made()));
                           emit run_->RunEnded();
                       });
    if (out.newGame == WorkerRequest::Stop) newGame_.RequestStop();
    if (out.closeWindow) {
        // Nothing was made: the window goes once this outcome has been shown.
        for (QWidget* w = form_->parentWidget(); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                // Queued so the subwindow closes after this outcome is handled, not while
                // `Carried` is still running; the loop stops at the first `QMdiSubWindow`
                // ancestor.
                QMetaObject::invokeMethod(sub, &QWidget::close, Qt::QueuedConnection);
                break;
            }
    }
    if (out.game == WorkerRequest::Start && !worker_.Running()) Start();
    if (out.game == WorkerRequest::Stop) StopNow();
    if (!worker_.get()) return;
    if (out.wakeGameWorker) PointerMoved();
    if (out.gameRestart) worker_->Restart();
    if (out.gameBoardMoved) worker_->BoardMoved();
    if (out.gameHint) worker_->RequestHint();
    // After the board's move: the worker looks at the board once the stroke is over.
    if (out.gameStroke != HoldRequest::Keep) worker_->SetStroke(out.gameStroke == HoldRequest::Begin);
    if (out.gameLeftButton != HoldRequest::Keep)
        worker_->SetLeftButton(out.gameLeftButton == HoldRequest::Begin);
}

void WindowGame::NewGame(const ConversionRecord& record, bool symbols, GameSize size, int level,
                         std::uint64_t seed) {
    // Refused while either worker runs. Otherwise the worker is only stored; `Carried` starts it
    // when the session's outcome asks for `WorkerRequest::Start`.
    if (newGame_.Running() || worker_.Running()) return;
    newRequest_ = std::make_unique<NewGameWorker>(size, level, seed,
                                                  symbols ? ConversionSymbolStep(record, seed) : SymbolStep{},
                                                  newGameProgress_.get());
    run_->Carry(form_->session().StartNewGame(size.width, size.height));
}

// Options are applied before the thread starts, so the first judgement uses them. The clock is
// shown at once, so "00:00" appears before the first tick.
void WindowGame::Start() {
    PuzzleSession& session = form_->session();
    auto worker = std::make_unique<GSTREAM>(session.document(), session.game(), *events_,
                                            session.gameAidsActive(), timing_);
    worker->SetOptions(options_);
    worker_.Start(std::move(worker), QStringLiteral("GSTREAM"), QThread::NormalPriority,
                  [this](GSTREAM&) { Finish(); });
    clock_.start();
    tick_->start();
    ShowClock();
    emit GameRunning(true);
}

void WindowGame::StopNow() {
    // Does nothing when no game worker runs, so a `GameEnding` that arrives after the game ended
    // changes nothing.
    if (!worker_.Running()) return;
    worker_.Stop();
    Finish();
}

void WindowGame::ShowClock() {
    if (!clock_.isValid()) return;
    // For example, 125 400 ms gives 125 s, shown as "02:05". Minutes are padded to two digits but
    // not capped, so 6000 s shows "100:00".
    const qint64 seconds = clock_.elapsed() / 1000;
    form_->setStepLabel(QStringLiteral("%1:%2")
                            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0')),
                        false);
}

// Clears the label, aids, fragment labels, clue marks, shown clue tables and busy cursor before
// the session hears of the end, so its outcome is applied to a bare form.
void WindowGame::Finish() {
    tick_->stop();
    clock_.invalidate();
    form_->setStepLabel(QString(), false);
    form_->ClearGameAids();
    HideFragments();
    form_->setClueMarks({});
    form_->setShownClueTables(nullptr, nullptr);
    form_->setBusyCursor(false);
    run_->Carry(form_->session().OnGameEnded());
    emit GameRunning(false);
}

// --- The player's strokes ----------------------------------------------------------------------------

void WindowGame::PointerMoved() {
    if (!worker_.get()) return;
    const HitResult& hit = form_->pointer();
    GamePointer pointer;
    // Only the grid and the two clue areas give a place; elsewhere a default-constructed
    // `GamePointer` is sent.
    if (hit.area == HitGrid || hit.area == HitRowClues || hit.area == HitColumnClues)
        pointer = {static_cast<HitArea>(hit.area), hit.column, hit.row};
    worker_->SetPointer(pointer);
}

// --- What the worker shows ---------------------------------------------------------------------------

void WindowGame::ShowMarks() {
    PuzzleSession& session = form_->session();
    const PuzzleDocument& doc = session.document();
    ClueMarkView view;
    view.show = options_.marking;
    view.green = options_.markGreen;
    view.red = options_.markRed;
    view.replace = options_.markReplace;
    // The view keeps pointers into the document's token states, so the form reads them live on
    // each redraw rather than a copy.
    view.rowMarks = &doc.GameRowTokenState;
    view.columnMarks = &doc.GameColumnTokenState;
    // Rows come first and columns follow them. With height 10, column 3 is replacement index 13.
    // Entry 0 is the count, entry 1 the indefinite flag, and the rest are values copied up to the
    // capacity of `values`. Fewer than two entries gives null. The returned pointer is to
    // `shownList_`, which the next call overwrites.
    view.replacement = [this, &session](bool rows, int line, int block) -> const ReplacementList* {
        const int index = rows ? line : session.document().height + line;
        const Replacement* found = session.game().replacements.Find(index, block);
        if (!found || found->entries.size() < 2) return nullptr;
        shownList_ = {};
        shownList_.count = found->entries[0];
        shownList_.indefinite = found->entries[1] != 0;
        for (std::size_t k = 2; k < found->entries.size() && k - 2 < shownList_.values.size(); ++k)
            shownList_.values[k - 2] = found->entries[k];
        return &shownList_;
    };
    form_->setClueMarks(view);
    form_->setShownClueTables(&doc.GameRowClueCopy, &doc.GameColumnClueCopy);
    form_->RedrawClues();
}

void WindowGame::PointerShown(const GamePointer& pointer) {
    // Every pointer move clears the game aids; the pointer's text is shown only while playing and
    // over a place.
    form_->ClearGameAids();
    if (status().state == GameState::Playing && pointer.place != HitNone)
        emit run_->InfoText(QString::fromStdString(GamePointerText(pointer)));
}

void WindowGame::ShowError(int line, bool aidShown) {
    PuzzleSession& session = form_->session();
    if (!options_.flags && !options_.marking && !options_.position) {
        // With every aid off, errors are not announced: the bar keeps the pointer's place.
        session.ForgetGameError();
        PointerShown({});
        return;
    }
    // In the window's status line, under the board the player looks at; the information bar keeps
    // what it shows (a note about the file just opened stays readable).
    run_->Carry(session.OnGameError(line));
    if (!aidShown || line < 0) return;
    const PuzzleDocument& doc = session.document();
    const bool row = line < doc.height;
    const int index = row ? line : line - doc.height;
    std::vector<AidMark> marks;
    for (int cell = 0; cell < (row ? doc.width : doc.height); ++cell)
        marks.push_back({ViewArea::Main, row ? index : cell, row ? cell : index, AidPicture::Error});
    form_->AddGameAids(marks);
}

void WindowGame::ShowFragment(bool row, int r, int c, const Fragment& fragment) {
    const PuzzleDocument& doc = form_->document();
    const ClueLine& clues = row ? doc.GameRowClueCopy[static_cast<std::size_t>(r)]
                                : doc.GameColumnClueCopy[static_cast<std::size_t>(c)];
    QStringList parts;
    // Clues that can cover the fragment are bold and others grey. The text is escaped because the
    // label is rich text.
    for (const FragmentClue& clue : FragmentClues(clues, fragment)) {
        const QString text = QString::fromStdString(clue.text).toHtmlEscaped();
        parts << (clue.canCover ? QStringLiteral("<b>%1</b>").arg(text)
                                : QStringLiteral("<span style=\"color:#a0a0a0\">%1</span>").arg(text));
    }
    // With no clue to show, the label keeps whatever it showed before.
    if (parts.isEmpty()) return;
    QLabel* label = row ? rowFragment_ : columnFragment_;
    // A row reads across with non-breaking spaces; a column stacks its clues with line breaks.
    label->setText(parts.join(row ? QStringLiteral("&nbsp;") : QStringLiteral("<br>")));
    label->adjustSize();
    // Right of the cell for a row, below it for a column; the other side when it would leave the
    // window.
    const GridMetrics& m = form_->layout().metrics;
    QWidget* grid = form_->areaBox(0);
    // Global coordinates are used because the label is a top-level tool-tip window. `c` gives x
    // and `r` gives y. The label sits 4 px off the cell and flips to the left or top when it would
    // pass the window's right or bottom edge.
    const QRect cell(grid->mapToGlobal(QPoint(CellStart(m, c), CellStart(m, r))), QSize(m.cell, m.cell));
    const QRect window(form_->mapToGlobal(QPoint(0, 0)), form_->size());
    QPoint at = row ? QPoint(cell.right() + 4, cell.top()) : QPoint(cell.left(), cell.bottom() + 4);
    if (row && at.x() + label->width() > window.right()) at.setX(cell.left() - 4 - label->width());
    if (!row && at.y() + label->height() > window.bottom()) at.setY(cell.top() - 4 - label->height());
    label->move(at);
    label->show();
}

void WindowGame::HideFragments() {
    rowFragment_->hide();
    columnFragment_->hide();
}

QString WindowGame::Text(int number) const {
    return QString::fromStdString(messages_.Message(number));
}

} // namespace tg

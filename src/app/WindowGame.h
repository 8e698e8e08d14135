#pragma once

#include "app/WorkerThreads.h"
#include "convert/ConversionRecord.h"
#include "game/GameStream.h"
#include "game/NewGame.h"
#include "session/SessionCommand.h"
#include "view/Renderer.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>

class QLabel;
class QTimer;
class QThread;

namespace tg {

class MessageTable;
class TDigitForm;
class WindowRun;

// The game of one puzzle window: `GSTREAM` on its own QThread, the strokes of the player on the
// board, and what the worker reports (clue marks, errors, the aids' pictures, the fragment
// windows, hints, the solved board). It starts and ends as the session's outcomes ask.
class WindowGame : public QObject {
    Q_OBJECT

  public:
    WindowGame(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent = nullptr);
    // Ends a running game worker and waits for it.
    ~WindowGame() override;

    bool Running() const { return worker_.Running(); }
    // The worker is judging the board or has a move (or hint) still to judge.
    bool Busy() const { return worker_.get() && !worker_->Settled(); }
    void setOptions(const AidOptions& options);
    const AidOptions& options() const { return options_; }
    // The tests shorten the worker's times before the game starts.
    void setTiming(const GameTiming& timing) { timing_ = timing; }
    // A new game in this window: made on a thread of lower priority into a document of its own,
    // with symbols by `record` when `symbols`; the window then plays it, or closes when nothing
    // was made. "Отмена" stops the making.
    void NewGame(const ConversionRecord& record, bool symbols, GameSize size, int level, std::uint64_t seed);
    bool MakingNewGame() const { return newGame_.Running(); }
    // Ends the worker now and waits for it; the game ends with it (the board is kept).
    void StopNow();
    // Where the game stands, for the tests and the status.
    GameStatus status() const;

  signals:
    // The game started or ended; the board was solved.
    void GameRunning(bool running);
    void GameSolved();

  private:
    class Events;
    class NewGameProgress;

    void Carried(const SessionOutcome& outcome);
    void Start();
    void PointerMoved();
    void Finish();
    void ShowMarks();
    void PointerShown(const GamePointer& pointer);
    void ShowError(int line, bool aidShown);
    void ShowFragment(bool row, int r, int c, const Fragment& fragment);
    void HideFragments();
    QString Text(int number) const;

    TDigitForm* form_;
    WindowRun* run_;
    const MessageTable& messages_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<NewGameProgress> newGameProgress_;
    WorkerHost<GSTREAM> worker_;
    WorkerHost<NewGameWorker> newGame_; // the new game being made
    AidOptions options_;
    GameTiming timing_;
    ReplacementList shownList_; // the list the clue areas asked for last
    void ShowClock();
    // What the next new game is made of, until the session asks for it to be made.
    std::unique_ptr<NewGameWorker> newRequest_;
    // The stop watch: the time since the game started, until it is solved.
    QElapsedTimer clock_;
    QTimer* tick_ = nullptr;
    QLabel* rowFragment_ = nullptr;
    QLabel* columnFragment_ = nullptr;
};

} // namespace tg

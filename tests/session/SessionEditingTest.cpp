// Table mode in the session: the clue editor's clicks and keys, the clue undo history and who
// may use them, and how they meet the solving runs.
#include "../solver/PuzzleFixture.h"

#include "edit/BoxText.h"
#include "model/DocumentOps.h"
#include "session/PuzzleSession.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

using K = CommandKind;

const std::vector<std::string> kHouse{"..#..", ".###.", "#####", "#...#", "#.#.#"};

struct Direct : WorkerEvents {
    PuzzleSession* session = nullptr;
    void Post(const WorkerEvent& e) override { session->OnWorkerEvent(e, false); }
    void Send(const WorkerEvent& e) override { session->OnWorkerEvent(e, true); }
};

void Solve(PuzzleSession& session) {
    ASSERT_EQ(session.Apply(K::Logic).worker, WorkerRequest::Start);
    Direct events;
    events.session = &session;
    TSTREAM worker(session.solveState(), &events);
    worker.Execute();
    ASSERT_TRUE(session.ResultShown());
}

std::unique_ptr<PuzzleSession> House() {
    auto doc = test::PuzzleFromPicture(kHouse);
    doc->mode = ModeTable;
    return std::make_unique<PuzzleSession>(std::move(doc));
}

std::unique_ptr<PuzzleSession> EmptyTable(int size) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = doc->height = static_cast<std::int16_t>(size);
    doc->mode = ModeTable;
    return std::make_unique<PuzzleSession>(std::move(doc));
}

SessionOutcome Key(PuzzleSession& s, BoxKey key) {
    return s.EditorKey(BoxKeyPress{key, false, CharCount(s.editState().text), {}});
}

SessionOutcome Type(PuzzleSession& s, const std::string& text) {
    s.SetEditText(text);
    return Key(s, BoxKey::Down);
}

TEST(SessionEditing, AnEmptyTableOpensWithTheEditorAndABaseRecord) {
    auto empty = EmptyTable(5);
    EXPECT_TRUE(empty->EditorShown());
    EXPECT_EQ(empty->undoHistory().count(), 1);
    EXPECT_FALSE(empty->commandState().canUndo);
    // A puzzle with clues opens without it.
    EXPECT_FALSE(House()->EditorShown());
}

TEST(SessionEditing, ClueClicksAreRoutedOnlyWhileTheEditorMayWork) {
    struct Case {
        RunState state;
        bool routed;
    };
    for (const Case c : {Case{RunState::Idle, true}, Case{RunState::ResultShown, true},
                         Case{RunState::Running, false}, Case{RunState::StepMode, false}}) {
        auto s = House();
        s->SetRunState(c.state);
        const HitResult rows{HitRowClues, 2, 1, EdgeNone};
        const SessionOutcome out = s->Input(SessionInput::Press(rows, 0));
        bool routed = false;
        for (int i = 0; i < out.commandCount; ++i)
            routed |= out.commands[static_cast<std::size_t>(i)].kind == K::ClueClick;
        EXPECT_EQ(routed, c.routed) << static_cast<int>(c.state);
    }
}

TEST(SessionEditing, AClueClickPullsTheLineAndShowsTheEditor) {
    auto s = House();
    // Row 2 of the house is "5": the row clue area is one cell deep.
    const SessionOutcome out =
        s->Apply(Command{K::ClueClick, {HitRowClues, s->document().rowClueDepth - 1, 2}});
    EXPECT_TRUE(s->EditorShown());
    EXPECT_TRUE(out.editorChanged);
    EXPECT_TRUE(out.edited);
    EXPECT_EQ(s->editState().editLine, 2);
    EXPECT_EQ(s->editState().text, " 5, ");
    ASSERT_TRUE(out.edit.selection.has_value());
}

TEST(SessionEditing, CommittedLinesAreUndoneAndRedone) {
    auto s = EmptyTable(5);
    PuzzleDocument& doc = s->document();
    EXPECT_TRUE(Type(*s, "1 1").edit.ok);
    EXPECT_TRUE(Type(*s, "3").edit.ok);
    EXPECT_EQ(s->undoHistory().count(), 3);
    EXPECT_TRUE(s->commandState().canUndo);

    s->SetEditText(" 4, "); // a line pulled into the box goes with the tables it came from
    const SessionOutcome undone = s->Apply(K::Undo);
    EXPECT_EQ(undone.redraw, Redraw::All);
    EXPECT_EQ(LineTokenCount(doc.RowClues[1]), 0);
    EXPECT_EQ(LineTokenCount(doc.RowClues[0]), 2);
    EXPECT_EQ(s->editState().text, "");
    EXPECT_TRUE(s->commandState().canRedo);

    s->Apply(K::Redo);
    EXPECT_EQ(LineTokenCount(doc.RowClues[1]), 1);
    EXPECT_FALSE(s->commandState().canRedo);
}

// The editor never works on a line a resize removed: it moves to the last line of its table, and
// what is typed then goes there.
TEST(SessionEditing, AResizeMovesTheEditorOffARemovedLine) {
    auto s = EmptyTable(20);
    PuzzleDocument& doc = s->document();
    for (int i = 0; i < 7; ++i)
        Key(*s, BoxKey::Down);
    EXPECT_TRUE(Type(*s, "1 1").edit.ok);
    s->Apply(Command{K::ClueClick, {HitRowClues, doc.rowClueDepth - 1, 7}});
    ASSERT_EQ(s->editState().editLine, 7);
    const SessionOutcome out = s->ResizeTable(10, 5);
    EXPECT_TRUE(out.editorChanged);
    EXPECT_TRUE(s->editState().editIsRow);
    EXPECT_EQ(s->editState().editLine, 4);
    EXPECT_TRUE(Type(*s, "2").edit.ok);
    EXPECT_EQ(LineTokenCount(doc.RowClues[4]), 1);
    s->ResizeTable(20, 20);
    EXPECT_EQ(LineTokenCount(doc.RowClues[7]), 2); // the removed row kept what it had
}

TEST(SessionEditing, AWrongLineIsRefusedWithItsMessageAndNoRecord) {
    auto s = EmptyTable(5);
    const SessionOutcome out = Type(*s, "3 3");
    EXPECT_FALSE(out.edit.ok);
    EXPECT_NE(out.edit.error.message, 0);
    EXPECT_EQ(s->editState().text, "3 3");
    EXPECT_EQ(s->undoHistory().count(), 1);
}

// A click on the first clue cell of row 0, which pulls the row's "1" into the box.
void PullRow0(PuzzleSession& s) {
    s.Apply(Command{K::ClueClick, {HitRowClues, s.document().rowClueDepth - 1, 0}});
    ASSERT_EQ(s.editState().text, " 1, ");
    ASSERT_EQ(LineTokenCount(s.document().RowClues[0]), 0);
}

TEST(SessionEditing, RunsHideTheEditorAndTheHistoryWaitsForThem) {
    auto s = House();
    PullRow0(*s);
    // What the box holds goes back into the tables before the run reads them.
    const SessionOutcome started = s->Apply(K::Logic);
    EXPECT_EQ(started.worker, WorkerRequest::Start);
    EXPECT_EQ(LineTokenCount(s->document().RowClues[0]), 1);
    EXPECT_FALSE(s->EditorShown());
    EXPECT_EQ(s->undoHistory().count(), 1);

    // While the run owns the tables nothing is recorded, undone or edited.
    EXPECT_EQ(s->Apply(K::Undo).redraw, Redraw::None);
    EXPECT_FALSE(s->PushClueUndo().commandsChanged);
    s->Apply(K::ShowEditor);
    EXPECT_FALSE(s->EditorShown());
}

TEST(SessionEditing, UndoAfterARunClearsTheResultFirst) {
    auto s = House();
    PullRow0(*s);
    EXPECT_TRUE(Type(*s, "X").edit.ok); // row 0: 1 becomes X
    EXPECT_EQ(s->undoHistory().count(), 2);
    Solve(*s);
    // The end of the run records nothing new for unchanged tables.
    EXPECT_EQ(s->undoHistory().count(), 2);

    const SessionOutcome out = s->Apply(K::Undo);
    EXPECT_FALSE(s->ResultShown());
    EXPECT_TRUE(out.statusChanged);
    EXPECT_EQ(s->document().RowClues[0][0], 1);
}

} // namespace
} // namespace tg

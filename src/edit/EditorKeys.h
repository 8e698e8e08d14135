#pragma once

#include "edit/ClueLineEdit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tg {

// The keys the clue editor's box treats specially, as the window maps them:
//   X        the X key in either case, and the key that carries the Cyrillic Ha on a Russian
//            keyboard (the "[" key position), so that X is typed without switching layouts
//   Star     Shift+8, the "*" of the main keyboard
//   Q .. P   the top letter row, each a two-digit number
// Everything else is Other and goes to the box as usual.
enum class BoxKey : std::uint8_t {
    Other,
    Down,
    Up,
    Left,
    Right,
    PageUp,
    PageDown,
    Tab,
    Enter,
    Escape,
    Space,
    X,
    Star,
    Q,
    W,
    E,
    R,
    T,
    Y,
    U,
    I,
    O,
    P,
};

// The line a navigation key leads to.
struct LineTarget {
    bool isRow = true;
    int line = 0;
    bool operator==(const LineTarget&) const = default;
};

// Down and Up walk the rows and then the columns as one ring (after the last row the first
// column, after the last column the first row); Page Up and Page Down go to the first and last
// line of the same table, Tab to the first line of the other. Other keys stay on the line.
LineTarget NextLine(LineTarget from, BoxKey key, int width, int height);

// The box's text after a quick-entry key, and where the caret goes.
struct BoxEdit {
    std::string text;
    int caret = 0;
    bool operator==(const BoxEdit&) const = default;
};

// A quick-entry key typed into `text` with the caret at `caret` and `selection` (characters): the
// inserted text replaces the selection, or goes in at the caret, and the caret follows it. None
// for keys that insert nothing here (Space away from the end, keys that are not quick keys).
std::optional<BoxEdit> QuickEntry(BoxKey key, std::string_view text, int caret, TextRange selection);

// The characters a user may type into the box: control characters, blank, digits and
// "%&+,-.<=>"; X and "*" come through QuickEntry. After a key pressed with Ctrl the next
// character passes whatever it is, so that the box's own Ctrl shortcuts keep working.
class TypedFilter {
  public:
    void KeyDown(bool ctrl) { afterCtrl_ = ctrl; }
    bool Passes(char32_t ch);

  private:
    bool afterCtrl_ = false;
};

// One key-down in the box.
struct BoxKeyPress {
    BoxKey key = BoxKey::Other;
    bool ctrlOrAlt = false; // with an arrow key: move the panel
    int caret = 0;          // characters
    TextRange selection;    // length 0: none
};

// Panel step of Ctrl or Alt with an arrow key, in pixels.
inline constexpr int kPanelStep = 20;

// The editor's key-down: moves the panel, commits and moves between lines, pulls the line for
// editing (Left at the start, Enter), inserts the quick-entry texts, closes (Escape: commits a
// full box; the panel stays open when that fails). `consumed` is false for keys the box handles
// itself. With Ctrl or Alt only the arrows are the editor's: the rest belong to the window.
// Refusing the editor in step mode or while a solver or conversion runs is the caller's job: the
// panel is hidden then and gets no keys.
EditOutcome BoxKeyDown(PuzzleDocument& doc, ClueEditState& state, const BoxKeyPress& press);

} // namespace tg

#include "solver/RandomShapes.h"

#include "solver/BuildRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tg {

namespace {

// All geometry is done in doubled coordinates, so that the centre of a box with an even side lies
// on the grid: the pixel (x, y) sits at (2x, 2y), the box's centre at (2 left + width - 1, ...).
struct Ellipse {
    std::int64_t cx, cy; // doubled centre
    std::int64_t rx, ry; // doubled radii: the outline passes through the box's outer edges

    explicit Ellipse(const ShapeBox& b)
        : cx(2 * b.left + b.width - 1), cy(2 * b.top + b.height - 1), rx(b.width), ry(b.height) {}

    bool Inside(int x, int y) const {
        const std::int64_t dx = 2 * x - cx, dy = 2 * y - cy;
        return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    }
    // Inside with a 4-neighbour outside: a thin, 8-connected outline.
    bool OnOutline(int x, int y) const {
        return Inside(x, y) &&
               (!Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) || !Inside(x, y + 1));
    }
};

struct Vec {
    std::int64_t x, y; // mathematical orientation: y grows upwards
};

std::int64_t Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
std::int64_t Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

// Orders directions by their counterclockwise angle from `from`: 0 for the first half turn
// (including `from` itself), 1 for the second.
int HalfTurn(Vec from, Vec v) {
    const std::int64_t c = Cross(from, v);
    return c > 0 || (c == 0 && Dot(from, v) >= 0) ? 0 : 1;
}
// True when `a` comes no later than `b` going counterclockwise from `from`.
bool NoLater(Vec from, Vec a, Vec b) {
    const int ha = HalfTurn(from, a), hb = HalfTurn(from, b);
    return ha != hb ? ha < hb : Cross(a, b) >= 0;
}

class Sweep {
  public:
    Sweep(const Ellipse& e, int fromX, int fromY, int toX, int toY)
        : e_(e), from_(Direction(fromX, fromY)), to_(Direction(toX, toY)) {
        whole_ = Cross(from_, to_) == 0 && Dot(from_, to_) >= 0;
    }
    Vec Direction(int x, int y) const { return {2 * x - e_.cx, e_.cy - 2 * y}; }
    bool Contains(int x, int y) const {
        const Vec v = Direction(x, y);
        return whole_ || (v.x == 0 && v.y == 0) || NoLater(from_, v, to_);
    }
    Vec from() const { return from_; }

  private:
    const Ellipse& e_;
    Vec from_, to_;
    bool whole_ = false;
};

void Plot(ShapeCanvas& canvas, int width, int height, int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) canvas[static_cast<std::size_t>(CellIndex(y, x))] = 1;
}

int FloorHalf(std::int64_t v) {
    return static_cast<int>(v >= 0 ? v / 2 : -((-v + 1) / 2));
}

void Line(ShapeCanvas& canvas, int width, int height, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(canvas, width, height, x0, y0);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Draws the swept part of the outline; with `radii`, also the lines from the centre to the two
// outline pixels where the sweep begins and ends.
void DrawSwept(ShapeCanvas& canvas, int width, int height, const ShapeBox& box, int fromX, int fromY, int toX,
               int toY, bool radii) {
    if (box.width <= 0 || box.height <= 0) return;
    const Ellipse e(box);
    const Sweep sweep(e, fromX, fromY, toX, toY);
    bool any = false;
    int firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            if (!e.OnOutline(x, y) || !sweep.Contains(x, y)) continue;
            Plot(canvas, width, height, x, y);
            if (!radii) continue;
            const Vec v = sweep.Direction(x, y);
            if (!any || !NoLater(sweep.from(), sweep.Direction(firstX, firstY), v)) firstX = x, firstY = y;
            if (!any || NoLater(sweep.from(), sweep.Direction(lastX, lastY), v)) lastX = x, lastY = y;
            any = true;
        }
    if (!radii || !any) return;
    const int cx = FloorHalf(e.cx), cy = FloorHalf(e.cy);
    Line(canvas, width, height, cx, cy, firstX, firstY);
    Line(canvas, width, height, cx, cy, lastX, lastY);
}

int FilledAround(const CellGrid& picture, int width, int height, int r, int c, int& inside) {
    int filled = 0;
    inside = 0;
    for (int y = std::max(0, r - 1); y <= std::min(height - 1, r + 1); ++y)
        for (int x = std::max(0, c - 1); x <= std::min(width - 1, c + 1); ++x) {
            ++inside;
            if (picture[static_cast<std::size_t>(CellIndex(y, x))]) ++filled;
        }
    return filled;
}

// A box side: at least half the picture's side and less than all of it.
int Side(BuildRandom& random, int pictureSide) {
    const int half = pictureSide / 2;
    return std::max(1, half + random.Below(half));
}

// Moves the two points of an arc apart inside the box until they are `gap` apart in x or in y
// (or cannot move further).
void PushApart(const ShapeBox& box, int gap, int& ax, int& ay, int& bx, int& by) {
    const auto widen = [](int& low, int& high, int first, int last) {
        if (low > high) std::swap(low, high);
        if (high < last) {
            ++high;
            return true;
        }
        if (low > first) {
            --low;
            return true;
        }
        return false;
    };
    while (std::abs(ax - bx) < gap && std::abs(ay - by) < gap) {
        bool moved = ax <= bx ? widen(ax, bx, box.left, box.left + box.width - 1)
                              : widen(bx, ax, box.left, box.left + box.width - 1);
        if (!moved)
            moved = ay <= by ? widen(ay, by, box.top, box.top + box.height - 1)
                             : widen(by, ay, box.top, box.top + box.height - 1);
        if (!moved) return;
    }
}

enum class ShapeKind { Ellipse, Arc, Pie };

} // namespace

void DrawEllipse(ShapeCanvas& canvas, int width, int height, const ShapeBox& box) {
    DrawSwept(canvas, width, height, box, 0, 0, 0, 0, false);
}

void DrawArc(ShapeCanvas& canvas, int width, int height, const ShapeBox& box, int fromX, int fromY, int toX,
             int toY) {
    DrawSwept(canvas, width, height, box, fromX, fromY, toX, toY, false);
}

void DrawPie(ShapeCanvas& canvas, int width, int height, const ShapeBox& box, int fromX, int fromY, int toX,
             int toY) {
    DrawSwept(canvas, width, height, box, fromX, fromY, toX, toY, true);
}

void EraseLongRuns(ShapeCanvas& canvas, int width, int height) {
    // A run is long past a third of its line, but never at three cells or fewer: on a line of 5 a
    // third is under 2 cells, and every shape of a small picture was erased whole.
    const auto isLong = [](int run, int length) { return 3 * run > length && run > 3; };
    // Doomed pixels become 2 (still black) until both directions have been looked at.
    const auto mark = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            int run = 0;
            for (int i = 0; i <= length; ++i) {
                if (i < length && at(line, i)) {
                    ++run;
                    continue;
                }
                if (isLong(run, length))
                    for (int j = i - run; j < i; ++j)
                        at(line, j) = 2;
                run = 0;
            }
        }
    };
    mark(height, width,
         [&](int r, int c) -> std::uint8_t& { return canvas[static_cast<std::size_t>(CellIndex(r, c))]; });
    mark(width, height,
         [&](int c, int r) -> std::uint8_t& { return canvas[static_cast<std::size_t>(CellIndex(r, c))]; });
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t& pixel = canvas[static_cast<std::size_t>(CellIndex(r, c))];
            if (pixel == 2) pixel = 0;
        }
}

void DrawRandomShapes(CellGrid& picture, const CellGrid& start, int width, int height, int mode,
                      BuildRandom& random, ShapeCanvas& canvas) {
    // A shape may come out empty (a tiny picture whose runs are all erased): the tries are
    // bounded so that such a picture still ends.
    constexpr int kMaxShapesPerKind = 500;
    const int area = width * height;
    const struct {
        ShapeKind kind;
        int share;
    } kinds[] = {{ShapeKind::Ellipse, area * 8 / 100},
                 {ShapeKind::Arc, area * 8 / 100},
                 {ShapeKind::Pie, area * 15 / 100}};
    const int gap = (width + height) / 5;

    for (const auto& [kind, share] : kinds) {
        int drawn = 0;
        for (int tries = 0; drawn < share && tries < kMaxShapesPerKind; ++tries) {
            ShapeBox box;
            box.width = Side(random, width);
            box.height = Side(random, height);
            while (2 * box.width > 3 * box.height)
                --box.width;
            while (2 * box.height > 3 * box.width)
                --box.height;
            const int centreX = random.Below(width), centreY = random.Below(height);
            box.left = centreX - box.width / 2;
            box.top = centreY - box.height / 2;

            canvas.fill(0);
            if (kind == ShapeKind::Ellipse) {
                DrawEllipse(canvas, width, height, box);
            } else {
                int ax = box.left + random.Below(box.width), ay = box.top + random.Below(box.height);
                int bx = box.left + random.Below(box.width), by = box.top + random.Below(box.height);
                PushApart(box, gap, ax, ay, bx, by);
                if (kind == ShapeKind::Arc)
                    DrawArc(canvas, width, height, box, ax, ay, bx, by);
                else
                    DrawPie(canvas, width, height, box, ax, ay, bx, by);
            }
            if (mode > 1) EraseLongRuns(canvas, width, height);
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c) {
                    const std::size_t i = static_cast<std::size_t>(CellIndex(r, c));
                    if (!canvas[i]) continue;
                    picture[i] = 1;
                    ++drawn;
                }
        }
    }

    // Lone pixels and thin slivers make poor puzzle cells: drop the new ones that have too few
    // filled neighbours (the cell itself counted), then those with too many empty ones.
    int inside = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const std::size_t i = static_cast<std::size_t>(CellIndex(r, c));
            if (picture[i] && !start[i] && FilledAround(picture, width, height, r, c, inside) < 3)
                picture[i] = 0;
        }
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const std::size_t i = static_cast<std::size_t>(CellIndex(r, c));
            if (!picture[i] || start[i]) continue;
            const int filled = FilledAround(picture, width, height, r, c, inside);
            if (inside - filled > 6) picture[i] = 0;
        }
}

} // namespace tg

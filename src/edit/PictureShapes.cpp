#include "edit/PictureShapes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace tg {

void DrawLine(StrokeLayer& layer, PictureCell a, PictureCell b) {
    ForEachCellOnLine(a, b, [&layer](PictureCell at) { layer.Set(at.row, at.column); });
}

void DrawRectangle(StrokeLayer& layer, const CellBox& box, bool filled) {
    for (int r = box.top; r <= box.bottom; ++r) {
        const bool edgeRow = r == box.top || r == box.bottom;
        if (edgeRow || filled) {
            for (int c = box.left; c <= box.right; ++c)
                layer.Set(r, c);
        } else {
            layer.Set(r, box.left);
            layer.Set(r, box.right);
        }
    }
}

namespace {

// Boxes are at most three grids tall: the editor keeps the pointer within a grid's size of the
// grid.
constexpr int kMaxOvalRows = 3 * kMaxHeight;

struct Span {
    int low = 0, high = -1; // columns, both included; empty when high < low
    bool Has(int c) const { return c >= low && c <= high; }
};

// The cells of each row of the ellipse in `box`. Coordinates are scaled by four about the box's
// centre, so that cell centres and the semi-axes (half the box less a quarter cell) are integers.
void OvalSpans(const CellBox& box, std::array<Span, kMaxOvalRows>& spans) {
    const std::int64_t a = 2 * box.Width() - 1, b = 2 * box.Height() - 1;
    const std::int64_t aa = a * a, bb = b * b;
    const int midLeft = (box.left + box.right) / 2;
    const int midTop = (box.top + box.bottom) / 2, midBottom = (box.top + box.bottom + 1) / 2;
    for (int r = box.top; r <= box.bottom; ++r) {
        Span& span = spans[static_cast<std::size_t>(r - box.top)];
        const std::int64_t v = 4 * r - 2 * (box.top + box.bottom);
        int c = box.left;
        // The row is symmetric about the centre: find its first cell, mirror it for the last.
        for (; c <= midLeft; ++c) {
            const std::int64_t u = 4 * c - 2 * (box.left + box.right);
            if (u * u * bb + v * v * aa <= aa * bb) break;
        }
        span.low = std::min(c, midLeft);
        span.high = box.left + box.right - span.low;
        if (r == midTop || r == midBottom) span = {box.left, box.right};
    }
}

} // namespace

void DrawOval(StrokeLayer& layer, const CellBox& box, bool filled) {
    assert(box.Height() <= kMaxOvalRows);
    std::array<Span, kMaxOvalRows> spans;
    OvalSpans(box, spans);
    const auto row = [&](int r) -> Span {
        return r < box.top || r > box.bottom ? Span{} : spans[static_cast<std::size_t>(r - box.top)];
    };
    for (int r = box.top; r <= box.bottom; ++r) {
        const Span span = row(r), above = row(r - 1), below = row(r + 1);
        for (int c = span.low; c <= span.high; ++c) {
            const bool edge = c == span.low || c == span.high || !above.Has(c) || !below.Has(c);
            if (edge || filled) layer.Set(r, c);
        }
    }
}

int FloodFill(StrokeLayer& layer, PictureCell start, bool black, std::span<std::uint16_t> stack) {
    if (!layer.Inside(start.row, start.column) || layer.Test(start) == black) return 0;
    assert(stack.size() >= static_cast<std::size_t>(layer.width() * layer.height()));
    // A cell is painted when it is pushed, so that none is pushed twice and the stack never holds
    // more than the cells of the layer.
    std::size_t top = 0;
    int painted = 0;
    const auto push = [&](int r, int c) {
        if (!layer.Inside(r, c) || layer.Test(r, c) == black) return;
        layer.Set(r, c, black);
        stack[top++] = static_cast<std::uint16_t>(CellIndex(r, c));
        ++painted;
    };
    push(start.row, start.column);
    while (top > 0) {
        const int index = stack[--top];
        const int r = index / kGridStride, c = index % kGridStride;
        push(r - 1, c);
        push(r + 1, c);
        push(r, c - 1);
        push(r, c + 1);
    }
    return painted;
}

} // namespace tg

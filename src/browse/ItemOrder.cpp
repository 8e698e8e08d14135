#include "browse/ItemOrder.h"

#include <algorithm>
#include <tuple>

namespace tg {
namespace {

// The next code point of UTF-8 text, folded to lower case for Latin and Cyrillic letters. A byte
// that starts no well-formed sequence counts as itself, so that any name still compares.
char32_t NextFolded(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    char32_t c = byte(at);
    std::size_t length = 1;
    if (c >= 0xC0 && c < 0xE0 && at + 1 < text.size())
        c = ((c & 0x1F) << 6) | (byte(at + 1) & 0x3F), length = 2;
    else if (c >= 0xE0 && c < 0xF0 && at + 2 < text.size())
        c = ((c & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F), length = 3;
    else if (c >= 0xF0 && at + 3 < text.size())
        c = ((c & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
            (byte(at + 3) & 0x3F),
        length = 4;
    at += length;
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= U'\u0410' && c <= U'\u042F') return c + 32; // А..Я
    if (c >= U'\u0400' && c <= U'\u040F') return c + 80; // Ѐ..Џ, Ё among them
    return c;
}

int Area(const FileItem& item) {
    return item.width * item.height;
}

// 0 folders, 1 puzzle files, 2 other files.
int Group(const FileItem& item) {
    return !item.isFile ? 0 : item.isPuzzle ? 1 : 2;
}

} // namespace

int CompareNames(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = NextFolded(a, i);
        const char32_t y = NextFolded(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Names equal but for case still get one fixed order.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

int PressSort(int current, int button) {
    if (button != SortNameUp && button != SortSizeUp && button != SortTypeUp) return current;
    return current == button ? button + 1 : button;
}

bool ItemBefore(const FileItem& a, const FileItem& b, int mode) {
    if (Group(a) != Group(b)) return Group(a) < Group(b);
    const int byName = CompareNames(a.name, b.name);
    if (mode == SortNameDown) return byName > 0;
    if (a.isPuzzle && b.isPuzzle && mode >= SortSizeUp && mode <= SortTypeDown) {
        const bool down = mode == SortSizeDown || mode == SortTypeDown;
        const auto key = [&](const FileItem& item) {
            return mode <= SortSizeDown ? std::tuple(Area(item), 0) : std::tuple(item.kind, item.status);
        };
        if (key(a) != key(b)) return down ? key(b) < key(a) : key(a) < key(b);
    }
    return byName < 0;
}

void SortItems(std::vector<FileItem>& items, int mode) {
    std::stable_sort(items.begin(), items.end(),
                     [mode](const FileItem& a, const FileItem& b) { return ItemBefore(a, b, mode); });
}

} // namespace tg

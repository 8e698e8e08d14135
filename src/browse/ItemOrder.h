#pragma once

#include "browse/FileItem.h"

#include <string_view>
#include <vector>

namespace tg {

// Sort modes of the list: name ascending and descending, size (area) ascending and descending,
// type (kind, then status) ascending and descending.
enum SortMode { SortNameUp = 1, SortNameDown, SortSizeUp, SortSizeDown, SortTypeUp, SortTypeDown };

// The mode after a press of the sort button whose ascending mode is `button` (1, 3 or 5): the
// same button again turns the order round, another one starts ascending.
int PressSort(int current, int button);

// Whether `a` goes before `b`: folders first, then puzzle files, then other files; within each
// by `mode`, ties and the orders that do not apply (folders by size) by name ascending.
bool ItemBefore(const FileItem& a, const FileItem& b, int mode);

void SortItems(std::vector<FileItem>& items, int mode);

// Names compare without regard to case, Latin and Cyrillic alike: <0, 0, >0.
int CompareNames(std::string_view a, std::string_view b);

} // namespace tg

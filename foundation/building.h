/*
 * Plain value record filled from and written back to building table rows.
 */
#pragma once
#include <string>
#include <vector>

namespace tavrin {

struct Building {
    int id = 0;
    std::string name;
    std::vector<std::string> words;
};

} // namespace tavrin

/*
 * Parses comma-separated text into one flat map and answers lookups by a key joined from column
 * name and row id. Loading builds a separate map and installs it only once every row has passed,
 * so a bad table changes nothing. The typed readers all go through GetProperty, then convert the
 * cell and name the table, column and row when that fails. SetProperty changes only the map, and
 * SetPropertyToFile turns the map back into rows under the header of the file on disk.
 */
#include "foundation/new_i_data.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "foundation/errors.h"
#include "foundation/profile_link.h"
#include "foundation/text_parse.h"
#include "platform/content/resources.h"

namespace tavrin {

namespace {

// A static string, because lookups return references that must outlive the call.
const std::string& Empty() {
    static const std::string e;
    return e;
}

// Splits at every `sep`, keeping empty pieces (as the table format needs).
template <class F> void ForEachPiece(std::string_view text, char sep, F&& f) {
    // Empty text still yields one empty piece, and a trailing separator yields an empty last one.
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, at - start));
        start = at + 1;
    }
}

// The cells are views into the text behind piece, so that text must outlive them.
void SplitCells(std::string_view piece, std::vector<std::string_view>& out) {
    out.clear();
    ForEachPiece(piece, ',', [&](std::string_view c) { out.push_back(c); });
}

} // namespace

int LanguageColumn(int language) { return language >= 2 && language <= 5 ? language : 1; }

const std::string& NewIData::GetProperty(std::string_view name, int id) const {
    // Sixteen characters hold any 32-bit id, whose longest form takes 11, so the conversion cannot
    // run out of room.
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, id);
    (void)ec;
    return GetProperty(name, std::string_view(buf, static_cast<size_t>(p - buf)));
}

const std::string& NewIData::GetProperty(std::string_view name, std::string_view id) const {
    // Const lookups write this shared buffer too, so one table must not be read from two threads
    // at once.
    key_.assign(name);
    key_ += '_';
    key_ += id;
    auto it = DataTable.find(key_);
    return it == DataTable.end() ? Empty() : it->second;
}

void NewIData::SetProperty(std::string_view name, int id, const std::string& newValue) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, id);
    (void)ec;
    SetProperty(name, std::string_view(buf, static_cast<size_t>(p - buf)), newValue);
}

void NewIData::SetProperty(std::string_view name, std::string_view id, const std::string& newValue) {
    std::string key(name);
    key += '_';
    key += id;
    // DataRow stays as loaded, even when this adds a cell for a new id.
    DataTable.insert_or_assign(std::move(key), newValue);
}

void NewIData::InitData(const std::string& fileName) {
    std::string text = engine::Resources::Text(fileName);
    // The new name is set before parsing so that errors mention the right table, and put back if
    // parsing throws. A failure to fetch the text happens earlier and leaves it untouched.
    std::string previous = std::move(source_);
    source_ = fileName;
    try {
        InitDataContent(text);
    } catch (...) {
        source_ = std::move(previous);
        throw;
    }
}

void NewIData::InitDataContent(std::string_view content) {
    // Rows end at CR; an LF after it lands at the start of the next row's id, which is trimmed.
    std::vector<std::string_view> pieces;
    ForEachPiece(content, '\r', [&](std::string_view p) { pieces.push_back(p); });

    std::vector<std::string_view> header, cells;
    // The split gives at least one piece, so this index is valid even for empty content, which
    // loads as a table with no rows.
    SplitCells(pieces[0], header);
    const size_t k = header.size();

    Map table;
    // Each row stores one cell per header column except the first, which supplies the id.
    table.reserve(pieces.size() * (k > 1 ? k - 1 : 1));
    int rows = 0;
    std::string key;
    for (size_t j = 1; j < pieces.size(); ++j) {
        SplitCells(pieces[j], cells);
        // A blank piece (normally the one after the final line break) holds no row.
        // One in the middle is skipped too rather than cutting the table short.
        if (cells[0].empty() || cells[0] == "\n") continue;
        // Counts rows that have an id, not the highest id. Loops from 1 to DataRow therefore rely
        // on ids running 1, 2, 3 without gaps.
        ++rows;
        std::string_view id = TrimView(cells[0]);
        // A table with only an id column counts its rows but stores no cells.
        if (k < 2) continue;
        if (cells.size() < k)
            throw IndexError(source_ + ": row " + std::to_string(j) + " (id " + std::string(id) + ") has " +
                             std::to_string(cells.size()) + " cells, the header has " + std::to_string(k));
        // Cells beyond the header's width are ignored, and values keep their spaces; only the id
        // is trimmed.
        for (size_t c = 1; c < k; ++c) {
            key.assign(header[c]);
            key += '_';
            key += id;
            // A refused insert means that the same column and id pair was already stored, from a
            // repeated id or a repeated column name.
            if (!table.emplace(key, std::string(cells[c])).second)
                throw DuplicateKeyError(source_ + ": duplicate key " + key);
        }
    }
    // Nothing after this point can throw, so map and row count change together.
    DataTable = std::move(table);
    DataRow = rows;
}

int NewIData::Int(std::string_view column, int id) const {
    const std::string& cell = GetProperty(column, id);
    int v = 0;
    // A missing cell arrives here as empty text, which does not parse, so it throws as well.
    if (!TryParseInt(cell, v))
        throw FormatError(source_ + ": " + std::string(column) + " of row " + std::to_string(id) +
                          " is not an integer: \"" + cell + "\"");
    return v;
}

float NewIData::Float(std::string_view column, int id) const {
    const std::string& cell = GetProperty(column, id);
    try {
        return ParseFloat(cell);
    } catch (const FormatError&) {
        // ParseFloat knows only the text, so its error is replaced by one that tells where the
        // cell is.
        throw FormatError(source_ + ": " + std::string(column) + " of row " + std::to_string(id) +
                          " is not a number: \"" + cell + "\"");
    }
}

std::vector<int> NewIData::IntList(std::string_view column, int id) const {
    const std::string& cell = GetProperty(column, id);
    std::vector<int> out;
    // Needed because splitting empty text gives one empty piece, which would fail as a number. For
    // the same reason "3;" and "1;;2" throw.
    if (cell.empty()) return out;
    ForEachPiece(cell, ';', [&](std::string_view p) {
        int v = 0;
        if (!TryParseInt(p, v))
            throw FormatError(source_ + ": " + std::string(column) + " of row " + std::to_string(id) +
                              " is not an integer list: \"" + cell + "\"");
        out.push_back(v);
    });
    return out;
}

const std::string& NewIData::LanguageText(std::string_view family, int id) const {
    char col[48];
    // Room is kept for the digit, and longer family names are cut. Family "L" with language 3
    // becomes "L3", with language 9 "L1".
    size_t n = family.copy(col, sizeof col - 2);
    col[n++] = static_cast<char>('0' + LanguageColumn(ProfileLink::Language()));
    return GetProperty(std::string_view(col, n), id);
}

void NewIData::SetPropertyToFile(const std::string& fileName) const {
    std::string headerLine;
    {
        std::ifstream in(fileName, std::ios::binary);
        if (!in) throw IOError("cannot open table file " + fileName);
        std::ostringstream ss;
        ss << in.rdbuf();
        std::string all = ss.str();
        // A UTF-8 byte order mark would otherwise become part of the first column's name.
        if (all.size() >= 3 && all.compare(0, 3, "\xEF\xBB\xBF") == 0) all.erase(0, 3);
        headerLine = all.substr(0, all.find_first_of("\r\n"));
    }
    std::vector<std::string> columns;
    ForEachPiece(headerLine, ',', [&](std::string_view c) { columns.emplace_back(c); });

    // Keys split at the last underscore, so the id is always the trailing number.
    auto splitKey = [&](const std::string& key, std::string_view& column, int& id) {
        // A column name may itself contain underscores: "A_B_12" gives column "A_B" and id 12.
        size_t at = key.rfind('_');
        if (at == std::string::npos) throw FormatError("table key without an id: " + key);
        column = std::string_view(key).substr(0, at);
        id = ParseInt(std::string_view(key).substr(at + 1));
    };
    int maxId = 0;
    for (auto& [key, value] : DataTable) {
        std::string_view column;
        int id = 0;
        splitKey(key, column, id);
        if (id > maxId) maxId = id;
    }
    // Rows are placed by id, up to the highest one found. Ids 1 and 3 give three rows, the second
    // holding just its number.
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(maxId), std::vector<std::string>(columns.size()));
    // The map has no entry for the id column, so the first cell is rebuilt from the row's
    // position.
    for (size_t r = 0; r < rows.size(); ++r)
        if (!columns.empty()) rows[r][0] = std::to_string(r + 1);
    for (auto& [key, value] : DataTable) {
        std::string_view column;
        int id = 0;
        splitKey(key, column, id);
        if (id < 1 || id > maxId) throw IndexError("table id out of range: " + key);
        size_t c = 0;
        while (c < columns.size() && columns[c] != column) ++c;
        // All cells are checked before anything is written, so an unknown column leaves the file
        // as it was.
        if (c == columns.size()) throw IndexError("column not in the file header: " + std::string(column));
        rows[static_cast<size_t>(id - 1)][c] = value;
    }

    std::string out;
    auto writeRow = [&](const std::vector<std::string>& cells) {
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) out += ',';
            out += cells[c];
        }
        // Rows end in a bare CR, the separator that InitDataContent splits at.
        out += '\r';
    };
    writeRow(columns);
    for (auto& r : rows) writeRow(r);

    // Replace the file whole, so an interrupted write leaves the old table.
    std::string tmp = fileName + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) throw IOError("cannot write table file " + tmp);
        o << out;
        // Buffered output may fail only when flushed, so this must come before the check and the
        // rename.
        o.flush();
        if (!o) throw IOError("cannot write table file " + tmp);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, fileName, ec);
    if (ec) throw IOError("cannot replace table file " + fileName + ": " + ec.message());
}

} // namespace tavrin

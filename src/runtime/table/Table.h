#pragma once
// Tables of game data: a CSV text whose first row names the fields, read into records.
//
//   struct Card { int cardId; std::string name; };
//   auto cards = rt::readTable<Card>(text, "tables/cards.csv",
//                                    {{"cardId", &Card::cardId}, {"name", &Card::name}});
//
// Rules of the text:
// - Cells are separated by commas; rows end at a line break (LF or CRLF) that is not inside
//   quotes. A leading UTF-8 byte order mark is skipped; blank lines are skipped.
// - Spaces and tabs around a cell are trimmed. A cell in double quotes may hold commas, line
//   breaks and quotes (a quote is written twice: "say ""hi"""). A quote anywhere else (inside
//   an unquoted cell, or after a closing quote) makes the row unreadable.
// - The header row maps columns to fields by name, in any order; columns no field names are
//   ignored. A field whose column is missing is logged once and keeps its default value in
//   every record. When a name appears twice in the header, the first column wins (logged).
// - Typed cells: int (32-bit decimal, optional sign), float and double (decimal or exponent
//   form, correctly rounded, finite), bool (true/false or 1/0, any letter case), text (as is).
//   An empty cell is not a number.
// - A row that cannot be mapped (a cell of the wrong type, a cell count unlike the header's,
//   a misplaced quote, a quote left open) yields no record; it is logged with its line number, and the other
//   rows keep their order. A quote left open (or a row over several lines with a misplaced
//   quote) ends that row at its own line, so the rows after it are still read.
// Records are value-initialised (`R{}`) before their fields are set.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

enum class CellType { Int, Float, Double, Bool, String };

// A converted cell; monostate when the row has no such column.
using CellValue = std::variant<std::monostate, int, float, double, bool, std::string>;

template <class T>
constexpr bool isCellType = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                            std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <class T>
constexpr CellType cellTypeOf() {
    if constexpr (std::is_same_v<T, int>) return CellType::Int;
    else if constexpr (std::is_same_v<T, float>) return CellType::Float;
    else if constexpr (std::is_same_v<T, double>) return CellType::Double;
    else if constexpr (std::is_same_v<T, bool>) return CellType::Bool;
    else return CellType::String;
}

// One field of a record: the header name of its column, the cell type, and how to set it.
template <class R>
struct Field {
    std::string name;
    CellType type = CellType::String;
    std::function<void(R&, CellValue&)> set;

    // A data member of the record: {"cardId", &Card::cardId}.
    template <class T>
        requires isCellType<T>
    Field(std::string columnName, T R::*member)
        : name(std::move(columnName)),
          type(cellTypeOf<T>()),
          set([member](R& r, CellValue& v) { r.*member = std::move(std::get<T>(v)); }) {}

    // A setter: Field<Card>::with<int>("cardId", [](Card& c, int v) { ... }).
    template <class T, class Fn>
        requires isCellType<T>
    static Field with(std::string columnName, Fn fn) {
        Field f;
        f.name = std::move(columnName);
        f.type = cellTypeOf<T>();
        f.set = [fn = std::move(fn)](R& r, CellValue& v) { fn(r, std::move(std::get<T>(v))); };
        return f;
    }

private:
    Field() = default;
};

namespace detail {
struct TableColumn {
    std::string_view name;
    CellType type;
};
// Parses `csvText` and calls `onRow` with the converted cells of every row that maps
// (cells[i] belongs to columns[i]), in row order. Problems are logged under `sourceName`.
void readTableRows(std::string_view csvText, std::string_view sourceName, const std::vector<TableColumn>& columns,
                   const std::function<void(std::vector<CellValue>&)>& onRow);
}  // namespace detail

template <class R>
std::vector<R> readTable(std::string_view csvText, std::string_view sourceName, const std::vector<Field<R>>& fields) {
    std::vector<detail::TableColumn> columns;
    columns.reserve(fields.size());
    for (const auto& f : fields) columns.push_back({f.name, f.type});
    std::vector<R> records;
    detail::readTableRows(csvText, sourceName, columns, [&](std::vector<CellValue>& cells) {
        R r{};
        for (size_t i = 0; i < fields.size(); ++i)
            if (!std::holds_alternative<std::monostate>(cells[i])) fields[i].set(r, cells[i]);
        records.push_back(std::move(r));
    });
    return records;
}

}  // namespace rt

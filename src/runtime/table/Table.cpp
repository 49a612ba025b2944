#include "runtime/table/Table.h"

// fccp's line reader is not used (see splitRecords), so its reading thread is not wanted.
// csv.h uses std::numeric_limits without including <limits> itself.
#include <limits>
#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "runtime/core/Log.h"

namespace rt::detail {
namespace {

using Trim = io::trim_chars<' ', '\t'>;
using Quote = io::double_quote_escape<',', '"'>;

enum class RecordState { Good, Unclosed, StrayQuote };

struct Record {
    size_t line = 0;   // line number of the record's first line, from 1
    std::string text;  // without its line break; may hold line breaks inside quotes
    RecordState state = RecordState::Good;
};

bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Cuts the text into records at line breaks outside quotes, and checks the quoting: a quote
// may open a cell (after blanks), be doubled inside a quoted cell, or close it (then only
// blanks until the comma). fccp's own line reader cuts at every line break, so it cannot
// hold quoted line breaks; on records that pass this check fccp's column splitter cuts the
// same cells as these rules.
std::vector<Record> splitRecords(std::string_view text) {
    enum class S { CellStart, Unquoted, Quoted, Closed };
    std::vector<Record> out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    size_t line = 1;
    while (pos < text.size()) {
        const size_t start = pos;
        const size_t startLine = line;
        S st = S::CellStart;
        bool stray = false;
        size_t i = pos;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (st == S::Quoted) {
                if (c == '"') st = S::Closed;
                else if (c == '\n') ++line;
                continue;
            }
            if (c == '\n') break;
            if (c == ',') {
                st = S::CellStart;
            } else if (st == S::CellStart) {
                if (c == '"') st = S::Quoted;
                else if (c != ' ' && c != '\t') st = S::Unquoted;
            } else if (st == S::Closed) {
                if (c == '"') st = S::Quoted;  // a doubled quote inside the cell
                else if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) continue;  // CRLF
                else if (c != ' ' && c != '\t') stray = true, st = S::Unquoted;
            } else if (c == '"') {  // S::Unquoted
                stray = true;
            }
        }
        if (st == S::Quoted || (stray && line > startLine)) {
            // A quote left open, or a row over several lines with a misplaced quote (most often
            // a quote left open that the next row's quote "closed"): the bad row ends at its own
            // line and reading goes on after it.
            size_t eol = text.find('\n', start);
            size_t end = eol == std::string_view::npos ? text.size() : eol;
            std::string_view first = text.substr(start, end - start);
            if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
            out.push_back({startLine, std::string(first),
                           st == S::Quoted ? RecordState::Unclosed : RecordState::StrayQuote});
            pos = eol == std::string_view::npos ? text.size() : eol + 1;
            line = startLine + 1;
            continue;
        }
        std::string_view rec = text.substr(start, i - start);
        if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
        out.push_back({startLine, std::string(rec), stray ? RecordState::StrayQuote : RecordState::Good});
        pos = i + 1;
        ++line;
    }
    return out;
}

// Splits one record into its cells, trimmed and unquoted, with fccp's column splitter.
std::vector<std::string> splitCells(std::string& record) {
    std::vector<std::string> cells;
    char* rest = record.data();
    while (rest) {
        char* begin = nullptr;
        char* end = nullptr;
        io::detail::chop_next_column<Quote>(rest, begin, end);
        Trim::trim(begin, end);
        Quote::unescape(begin, end);
        cells.emplace_back(begin, end);
    }
    return cells;
}

std::string_view stripPlus(std::string_view s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Numbers go through std::from_chars rather than fccp's parsers: fccp reads an empty cell
// or a lone sign as 0, and builds fractions digit by digit, which is not correctly rounded
// (a table's 0.083 must read as the same float the code would write).
template <class T>
std::optional<T> parseNumber(std::string_view s) {
    s = stripPlus(s);
    if (s.empty()) return std::nullopt;
    T v{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    else
        r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(std::string_view s) {
    std::string lower;
    for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return std::nullopt;
}

const char* typeName(CellType t) {
    switch (t) {
        case CellType::Int: return "an integer";
        case CellType::Float:
        case CellType::Double: return "a number";
        case CellType::Bool: return "true or false";
        case CellType::String: return "a text";
    }
    return "?";
}

std::optional<CellValue> convert(std::string& cell, CellType type) {
    switch (type) {
        case CellType::Int:
            if (auto v = parseNumber<int>(cell)) return CellValue(*v);
            return std::nullopt;
        case CellType::Float:
            if (auto v = parseNumber<float>(cell)) return CellValue(*v);
            return std::nullopt;
        case CellType::Double:
            if (auto v = parseNumber<double>(cell)) return CellValue(*v);
            return std::nullopt;
        case CellType::Bool:
            if (auto v = parseBool(cell)) return CellValue(*v);
            return std::nullopt;
        case CellType::String: return CellValue(std::move(cell));
    }
    return std::nullopt;
}

std::string shortened(std::string_view s) {
    constexpr size_t limit = 40;
    if (s.size() <= limit) return std::string(s);
    return std::string(s.substr(0, limit)) + "...";
}

}  // namespace

void readTableRows(std::string_view csvText, std::string_view sourceName, const std::vector<TableColumn>& columns,
                   const std::function<void(std::vector<CellValue>&)>& onRow) {
    std::vector<Record> records = splitRecords(csvText);
    size_t r = 0;
    while (r < records.size() && records[r].state == RecordState::Good && isBlank(records[r].text)) ++r;
    if (r == records.size()) {
        Log::errorf("table {}: no header row", sourceName);
        return;
    }
    Record& headerRecord = records[r++];
    if (headerRecord.state != RecordState::Good || headerRecord.text.find('\0') != std::string::npos) {
        Log::errorf("table {}:{}: header row cannot be read", sourceName, headerRecord.line);
        return;
    }
    std::vector<std::string> header = splitCells(headerRecord.text);

    // Column of the header that feeds each field (-1: none).
    std::vector<int> source(columns.size(), -1);
    std::string missing;
    for (size_t f = 0; f < columns.size(); ++f) {
        int count = 0;
        for (size_t h = 0; h < header.size(); ++h) {
            if (header[h] != columns[f].name) continue;
            if (count++ == 0) source[f] = static_cast<int>(h);
        }
        if (count > 1)
            Log::errorf("table {}: column \"{}\" appears {} times; the first is read", sourceName, columns[f].name,
                        count);
        if (count == 0) missing += (missing.empty() ? "\"" : ", \"") + std::string(columns[f].name) + "\"";
    }
    if (!missing.empty())
        Log::errorf("table {}: missing columns {}; those fields keep their default values", sourceName, missing);

    std::vector<CellValue> values(columns.size());
    for (; r < records.size(); ++r) {
        Record& rec = records[r];
        if (rec.state == RecordState::Unclosed) {
            Log::errorf("table {}:{}: a quote is left open; row skipped", sourceName, rec.line);
            continue;
        }
        if (rec.state == RecordState::StrayQuote) {
            Log::errorf("table {}:{}: a quote stands outside a quoted cell; row skipped", sourceName, rec.line);
            continue;
        }
        if (isBlank(rec.text)) continue;
        if (rec.text.find('\0') != std::string::npos) {
            Log::errorf("table {}:{}: row holds a NUL byte; row skipped", sourceName, rec.line);
            continue;
        }
        std::vector<std::string> cells;
        try {
            cells = splitCells(rec.text);
        } catch (const io::error::base& e) {
            Log::errorf("table {}:{}: {}; row skipped", sourceName, rec.line, e.what());
            continue;
        }
        if (cells.size() != header.size()) {
            Log::errorf("table {}:{}: row has {} cells, the header {}; row skipped", sourceName, rec.line,
                        cells.size(), header.size());
            continue;
        }
        bool ok = true;
        for (size_t f = 0; f < columns.size() && ok; ++f) {
            if (source[f] < 0) {
                values[f] = std::monostate{};
                continue;
            }
            std::string& cell = cells[static_cast<size_t>(source[f])];
            std::optional<CellValue> v = convert(cell, columns[f].type);
            if (!v) {  // (a failed conversion leaves the cell as it was)
                Log::errorf("table {}:{}: column \"{}\" holds \"{}\", not {}; row skipped", sourceName, rec.line,
                            columns[f].name, shortened(cell), typeName(columns[f].type));
                ok = false;
                break;
            }
            values[f] = std::move(*v);
        }
        if (ok) onRow(values);
    }
}

}  // namespace rt::detail

// The CSV table reader: quoting, header mapping, typed cells and rows that cannot be mapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/table/Table.h"

namespace {

// The id of -1 appears in none of the tables, so finding it in a row means the column was never
// written.
struct Row {
    int id = -1;
    std::string name;
    std::string info;
};

// Binds header names to members. The order here need not match the column order of a table.
const std::vector<rt::Field<Row>> rowFields = {
    {"id", &Row::id}, {"name", &Row::name}, {"info", &Row::info}};

// The log is shared by the whole process: it is emptied before each test so that error counts
// start at zero, and echo is turned back on afterwards for other tests.
class TableReader : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
    }
    void TearDown() override { rt::Log::setEcho(true); }
};

TEST_F(TableReader, QuotedCellsHoldCommasQuotesAndLineBreaks) {
    // Packs the quoting rules into one text: a byte order mark before the first header name, mixed
    // line ends, doubled quotes, line breaks inside quotes and a blank line that yields no row.
    const std::string csv =
        "\xEF\xBB\xBFid,name,info\r\n"
        "1,  plain  ,\"a, b\"\r\n"
        "2,\"say \"\"hi\"\"\",\"two\nlines\"\n"
        "3,\"  kept  \",\"\"\n"
        "\n"
        "4,\"\"\"\",\"x\r\ny\"";  // no line break at the end
    auto rows = rt::readTable<Row>(csv, "quotes.csv", rowFields);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "plain");
    EXPECT_EQ(rows[0].info, "a, b");
    EXPECT_EQ(rows[1].name, "say \"hi\"");
    EXPECT_EQ(rows[1].info, "two\nlines");
    // Spaces inside quotes are kept, while the unquoted "plain" above lost its padding.
    EXPECT_EQ(rows[2].name, "  kept  ");
    EXPECT_EQ(rows[2].info, "");
    EXPECT_EQ(rows[3].id, 4);
    // Four quotes in the text are an outer pair around one doubled quote, which reads as a single
    // character.
    EXPECT_EQ(rows[3].name, "\"");
    EXPECT_EQ(rows[3].info, "x\r\ny");
    // Also shows that the byte order mark did not become part of the name "id", which would have
    // been logged as a missing column.
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

TEST_F(TableReader, HeaderMapsColumnsByNameInAnyOrder) {
    // The columns are reversed against rowFields, and one that no field asks for sits between them
    // with padding round its name.
    const std::string csv =
        "info, unused ,name,id\n"
        "first,zzz,A,10\n"
        "second,zzz,B,20\n";
    auto rows = rt::readTable<Row>(csv, "order.csv", rowFields);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 10);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].info, "first");
    EXPECT_EQ(rows[1].id, 20);
    EXPECT_EQ(rows[1].info, "second");
}

TEST_F(TableReader, MissingColumnIsLoggedOnceAndKeepsDefaults) {
    auto rows = rt::readTable<Row>("name\nA\nB\nC\n", "missing.csv", rowFields);
    ASSERT_EQ(rows.size(), 3u);
    for (const Row& r : rows) {
        EXPECT_EQ(r.id, -1);
        EXPECT_EQ(r.info, "");
    }
    EXPECT_EQ(rows[2].name, "C");
    // One line names both missing columns. Logging per column would give 2, and per row and column
    // 6.
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    EXPECT_TRUE(rt::Log::contains("\"id\""));
    EXPECT_TRUE(rt::Log::contains("\"info\""));
}

TEST_F(TableReader, DuplicatedHeaderNameReadsTheFirstColumn) {
    auto rows = rt::readTable<Row>("id,name,name,info\n1,first,second,i\n", "dup.csv", rowFields);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "first");
    EXPECT_TRUE(rt::Log::contains("appears 2 times"));
}

TEST_F(TableReader, RowsThatCannotBeMappedAreSkippedAndTheRestKeepTheirOrder) {
    const std::string csv =
        "id,name,info\n"              // line 1
        "1,a,\"spans\ntwo lines\"\n"  // lines 2-3
        "x,b,bad number\n"            // line 4
        "3,c\n"                       // line 5: too few cells
        "4,d,e,f\n"                   // line 6: too many cells
        "5,e,ok\n"                    // line 7
        "6,\"open quote,f\n"          // line 8: quote never closed
        "7,g,ok\n"                    // line 9
        ",h,empty id\n"               // line 10
        "8,i,ok\n"                    // line 11
        "9,a\"b,stray quote\n"        // line 12
        "10,\"ab\"c,after closing\n"  // line 13
        "11, \"j\" ,ok\n";             // line 14
    auto rows = rt::readTable<Row>(csv, "bad.csv", rowFields);
    std::vector<int> ids;
    for (const Row& r : rows) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 5, 7, 8, 11}));
    EXPECT_EQ(rows[0].info, "spans\ntwo lines");
    EXPECT_EQ(rows[4].name, "j");
    // One error per skipped row, matching the seven positions checked below.
    EXPECT_EQ(rt::Log::errorCount(), 7u);
    for (const char* where :
         {"bad.csv:4:", "bad.csv:5:", "bad.csv:6:", "bad.csv:8:", "bad.csv:10:", "bad.csv:12:", "bad.csv:13:"})
        EXPECT_TRUE(rt::Log::contains(where)) << where;
}

TEST_F(TableReader, EmptyTextHasNoHeaderAndNoRows) {
    // No text at all, blank lines only, and a lone byte order mark: none of them offers a header.
    for (const char* text : {"", "\n  \n", "\xEF\xBB\xBF"}) {
        rt::Log::clear();
        EXPECT_TRUE(rt::readTable<Row>(text, "empty.csv", rowFields).empty());
        EXPECT_TRUE(rt::Log::contains("no header row"));
    }
    rt::Log::clear();
    // A header without rows is a valid empty table, so it must log nothing.
    EXPECT_TRUE(rt::readTable<Row>("id,name,info\n", "header-only.csv", rowFields).empty());
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

struct Typed {
    int i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
};

const std::vector<rt::Field<Typed>> typedFields = {
    {"i", &Typed::i}, {"f", &Typed::f}, {"d", &Typed::d}, {"b", &Typed::b}};

// One cell (as written in the text) of one type per case: the value it reads as, or no record.
struct CellCase {
    const char* column;
    const char* cell;
    bool ok;
    // Compared only when ok is true; the rejected cases leave it at its defaults.
    Typed want;
};

TEST_F(TableReader, TypedCellsConvertStrictly) {
    // Covers both ends of int and the first value past the top; the lowest is written as a
    // subtraction because 2147483648 alone does not fit an int. 1e60 is too large for a float,
    // while a double takes 1e300. Empty cells are written as a quoted pair, since a bare empty
    // line would be skipped as blank and never reach the conversion.
    const CellCase cases[] = {
        {"i", "42", true, {42, 0, 0, false}},
        {"i", " -7\t", true, {-7, 0, 0, false}},
        {"i", "+5", true, {5, 0, 0, false}},
        {"i", "2147483647", true, {2147483647, 0, 0, false}},
        {"i", "-2147483648", true, {-2147483647 - 1, 0, 0, false}},
        {"i", "2147483648", false, {}},
        {"i", "\"\"", false, {}},
        {"i", "-", false, {}},
        {"i", "1.5", false, {}},
        {"i", "12abc", false, {}},
        {"i", "0x10", false, {}},
        {"f", "0.083", true, {0, 0.083f, 0, false}},
        {"f", "-1.5e3", true, {0, -1500.0f, 0, false}},
        {"f", "1e60", false, {}},
        {"f", "nan", false, {}},
        {"f", "\"1,5\"", false, {}},
        {"d", "0.1", true, {0, 0, 0.1, false}},
        {"d", "1e300", true, {0, 0, 1e300, false}},
        {"d", "inf", false, {}},
        {"d", ".", false, {}},
        {"b", "TRUE", true, {0, 0, 0, true}},
        {"b", "1", true, {0, 0, 0, true}},
        {"b", "false", true, {0, 0, 0, false}},
        {"b", "yes", false, {}},
        {"b", "\"\"", false, {}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = [" + c.cell + "]");
        // Builds a table of one column and one row, so the outcome depends on this cell alone.
        std::string csv = std::string(c.column) + "\n" + c.cell + "\n";
        rt::Log::clear();
        auto rows = rt::readTable<Typed>(csv, "typed.csv", typedFields);
        // Only one column is present: the other three are logged as missing.
        EXPECT_EQ(rt::Log::errorCount(), c.ok ? 1u : 2u);
        ASSERT_EQ(rows.size(), c.ok ? 1u : 0u);
        // A rejected cell drops its whole record, so there is no rows[0] to compare.
        if (!c.ok) continue;
        EXPECT_EQ(rows[0].i, c.want.i);
        // Exact comparison is intended: the cell must read as the same float that the compiler
        // makes of the literal.
        EXPECT_EQ(rows[0].f, c.want.f);
        EXPECT_EQ(rows[0].d, c.want.d);
        EXPECT_EQ(rows[0].b, c.want.b);
    }
}

TEST_F(TableReader, SetterFieldsReceiveTheConvertedCell) {
    struct Scaled {
        int hundredths = 0;
        std::vector<std::string> lines;
    };
    // Setter fields receive a value already converted to the named type and may store it in
    // another form: 1.25 becomes 1.25 * 100 + 0.5 = 125.5, cut to 125.
    const std::vector<rt::Field<Scaled>> fields = {
        rt::Field<Scaled>::with<double>("value",
                                        [](Scaled& s, double v) { s.hundredths = static_cast<int>(v * 100 + 0.5); }),
        rt::Field<Scaled>::with<std::string>("effect", [](Scaled& s, std::string v) {
            // start marks the beginning of the current piece and moves just past each semicolon
            // found.
            size_t start = 0;
            for (size_t semi; (semi = v.find(';', start)) != std::string::npos; start = semi + 1)
                s.lines.push_back(v.substr(start, semi - start));
            // The piece after the last semicolon has no terminator, so it is added here; a text
            // without semicolons becomes one line.
            s.lines.push_back(v.substr(start));
        })};
    auto rows = rt::readTable<Scaled>("effect,value\n\"a;b;c\",1.25\n", "setters.csv", fields);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hundredths, 125);
    EXPECT_EQ(rows[0].lines, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace

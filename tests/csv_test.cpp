// The CSV reader and writer of faultlevel-batch.

#include "tests/batch_test_support.h"

namespace batch {
namespace {

// A block boundary may fall anywhere: in the byte-order mark, a CR LF, a
// doubled quote or a UTF-8 character.
TEST(CsvReaderTest, ReadsTheSameWhateverTheChunks) {
    const std::string input = "\xEF\xBB\xBFname,\"a \"\"b\"\"\r\nc\"\r\n\"Zürich €\",x\r\n,\n";
    const std::vector<std::vector<std::string>> expected = {{"name", "a \"b\"\r\nc"}, {"Zürich €", "x"}, {"", ""}};
    for (std::size_t chunk = 1; chunk <= input.size(); ++chunk) {
        EXPECT_EQ(ReadAll(input, ',', chunk), expected) << "chunk " << chunk;
    }
}

// A CR that ends the input ends its last line, however the bytes arrive;
// elsewhere a CR must be followed by LF.
TEST(CsvReaderTest, CarriageReturnAtTheEndEndsTheLine) {
    using Records = std::vector<std::vector<std::string>>;
    for (const auto& [input, expected] : std::vector<std::pair<std::string, Records>>{
             {"a,b\r", {{"a", "b"}}}, {"a,b\r\n\"c\r\nd\"\r", {{"a", "b"}, {"c\r\nd"}}}}) {
        for (std::size_t chunk = 1; chunk <= input.size(); ++chunk) {
            EXPECT_EQ(ReadAll(input, ',', chunk), expected) << "chunk " << chunk;
        }
    }
    EXPECT_THROW(ReadAll("a,b\rc\n"), CsvError);
    const Ran ran = RunText(kFiveColumns + "132,100,33,10,10\r");
    EXPECT_EQ(ran.counts.cases, 1u);
    EXPECT_EQ(ran.counts.stopped, 0u);
}

struct PreambleCase {
    const char* name;
    std::string input;
    bool byte_order_mark;
    std::optional<char> delimiter;
    std::vector<std::vector<std::string>> records;  // read with the delimiter the preamble names
    std::uint64_t first_line;
};

void PrintTo(const PreambleCase& c, std::ostream* os) { *os << c.name; }

class PreambleTest : public testing::TestWithParam<PreambleCase> {};

// What a spreadsheet puts before the header is read apart, however the bytes
// arrive; a line only like it is a record.
TEST_P(PreambleTest, ReadsMarkAndSepLineApart) {
    const PreambleCase& c = GetParam();
    for (std::size_t chunk = 1; chunk <= c.input.size(); ++chunk) {
        MemorySource source(c.input, chunk);
        CsvReader reader(source, ',', 16);
        const CsvPreamble preamble = reader.Preamble();
        EXPECT_EQ(preamble.byte_order_mark, c.byte_order_mark) << "chunk " << chunk;
        EXPECT_EQ(preamble.delimiter, c.delimiter) << "chunk " << chunk;
        if (preamble.delimiter) reader.SetDelimiter(*preamble.delimiter);
        std::vector<std::vector<std::string>> records;
        CsvRecord record;
        while (reader.Next(record)) {
            if (records.empty()) {
                EXPECT_EQ(record.Line(), c.first_line) << "chunk " << chunk;
            }
            std::vector<std::string>& fields = records.emplace_back();
            for (std::size_t i = 0; i < record.Size(); ++i) fields.emplace_back(record.Field(i));
        }
        EXPECT_EQ(records, c.records) << "chunk " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, PreambleTest,
    testing::Values(PreambleCase{"SepLine", "sep=;\na;b\n", false, ';', {{"a", "b"}}, 2},
                    PreambleCase{"MarkSepLineCrLf", "\xEF\xBB\xBFsep=\t\r\na\tb\r\n", true, '\t', {{"a", "b"}}, 2},
                    PreambleCase{"SepLineAtTheEnd", "\xEF\xBB\xBFsep=|", true, '|', {}, 2},
                    PreambleCase{"MarkAlone", "\xEF\xBB\xBF", true, std::nullopt, {}, 1},
                    PreambleCase{"LongerLine", "sep=;x\n", false, std::nullopt, {{"sep=;x"}}, 1},
                    PreambleCase{"NoDelimiter", "sep=\nx\n", false, std::nullopt, {{"sep="}, {"x"}}, 1},
                    PreambleCase{"Quoted", "\"sep=;\"\n", false, std::nullopt, {{"sep=;"}}, 1},
                    PreambleCase{"SepLineAfterAnEmptyLine", "\nsep=;\n", false, std::nullopt, {{""}, {"sep=;"}}, 1},
                    PreambleCase{"PartOfAMark", "\xEF\xBB,x\n", false, std::nullopt, {{"\xEF\xBB", "x"}}, 1}));

// The writer gives back the mark and the line, and quotes a first field that
// would read as either.
TEST(CsvWriterTest, WritesThePreambleAndQuotesWhatWouldReadAsOne) {
    StringSink sink;
    CsvWriter writer(sink, ',');
    writer.SetDelimiter(';');
    writer.Preamble({.byte_order_mark = true, .delimiter = ';'});
    writer.Field("a");
    writer.Field("b;c");
    writer.EndRecord();
    writer.Flush();
    EXPECT_EQ(sink.text, "\xEF\xBB\xBFsep=;\na;\"b;c\"\n");

    for (const std::string first : {"sep=;", "\xEF\xBB\xBFx"}) {
        StringSink again;
        CsvWriter plain(again, ',');
        plain.Field(first);
        plain.EndRecord();
        plain.Field(first);
        plain.EndRecord();
        plain.Flush();
        EXPECT_EQ(again.text, "\"" + first + "\"\n" + first + "\n");
        EXPECT_EQ(ReadAll(again.text), (std::vector<std::vector<std::string>>{{first}, {first}}));
    }
}

}  // namespace
}  // namespace batch

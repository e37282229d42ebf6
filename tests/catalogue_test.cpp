/*
 * Checks the message catalogue against Qt's lupdate and the translation files. ExtractedByLupdate
 * runs lupdate on the catalogue source, with SENTENCE and SENTENCE_N taken as QT_TRANSLATE_NOOP
 * and QT_TRANSLATE_N_NOOP, and reads the .ts XML it writes by plain string search into a map from
 * source text to context and plural flag. The first test compares that map with every Said entry.
 * The second runs lupdate over the sources into a temporary copy of each translation and fails on
 * any message marked unfinished, vanished or obsolete. The parameterised test checks how Say and
 * SayCount fill placeholders and choose plural forms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/catalogue.h"

#ifndef FAULTLEVEL_LUPDATE
#error "FAULTLEVEL_LUPDATE must name lupdate"
#endif
#ifndef FAULTLEVEL_SOURCE_DIR
#error "FAULTLEVEL_SOURCE_DIR must name the sources' folder"
#endif
#ifndef FAULTLEVEL_CATALOGUE
#error "FAULTLEVEL_CATALOGUE must name the catalogue's source"
#endif

namespace calc {
namespace {

// Each entity gets one pass over the text, in list order, and "&amp;" comes last, so "&amp;lt;"
// ends as "&lt;" and not "<".
std::string Unescaped(std::string text) {
    static const std::pair<std::string, std::string> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

// An empty string when either marker is absent, so a missing element reads the same as an empty
// one.
std::string Between(const std::string& text, const std::string& open, const std::string& close, std::size_t from) {
    const std::size_t begin = text.find(open, from);
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find(close, begin + open.size());
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

struct Extracted {
    std::string context;
    bool numerus = false;
};

// What lupdate finds in the catalogue's source, by source text.
std::map<std::string, Extracted> ExtractedByLupdate() {
    // A fixed name, removed first so that a file left by an earlier run is not read when lupdate
    // writes none.
    const std::filesystem::path ts = std::filesystem::temp_directory_path() / "faultlevel-catalogue-test.ts";
    std::filesystem::remove(ts);
    // The aliases let lupdate find the catalogue's own macros, with SENTENCE_N entries marked as
    // plural; the paths are single-quoted for a POSIX shell.
    const std::string command =
        std::string("'") + FAULTLEVEL_LUPDATE +
        "' -silent -tr-function-alias QT_TRANSLATE_NOOP+=SENTENCE,QT_TRANSLATE_N_NOOP+=SENTENCE_N '" +
        FAULTLEVEL_CATALOGUE + "' -ts '" + ts.string() + "'";
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void; a run
    // that writes no file leaves the map empty for the caller's check.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(ts);
    std::stringstream read;
    read << file.rdbuf();
    const std::string xml = read.str();
    std::filesystem::remove(ts);

    std::map<std::string, Extracted> found;
    for (std::size_t context = xml.find("<context>"); context != std::string::npos;
         context = xml.find("<context>", context + 1)) {
        // Bounds the inner loop so that messages of the next context are not taken into this one.
        const std::size_t end = xml.find("</context>", context);
        const std::string name = Unescaped(Between(xml, "<name>", "</name>", context));
        for (std::size_t message = xml.find("<message", context); message < end;
             message = xml.find("<message", message + 1)) {
            // Only the opening message tag is searched for the numerus attribute, so the message's
            // own text can't set the flag.
            const std::string tag = xml.substr(message, xml.find('>', message) - message);
            // Keyed by source text: the same text in two contexts keeps only the later one.
            found[Unescaped(Between(xml, "<source>", "</source>", message))] = {
                name, tag.find("numerus=\"yes\"") != std::string::npos};
        }
    }
    return found;
}

// Every entry reaches a translator whole, in its context, and an entry with
// a count as one with plural forms.
TEST(CatalogueTest, LupdateExtractsEveryEntry) {
    const std::map<std::string, Extracted> found = ExtractedByLupdate();
    // Stops with one failure when lupdate extracted nothing, rather than one per entry.
    ASSERT_FALSE(found.empty());
    for (std::size_t i = 0; i < kSaidCount; ++i) {
        const Sentence& sentence = SentenceOf(static_cast<Said>(i));
        const auto it = found.find(std::string(sentence.text));
        ASSERT_NE(it, found.end()) << "not extracted: " << sentence.text;
        EXPECT_EQ(it->second.context, sentence.context) << sentence.text;
        // lupdate must mark an entry plural exactly when its one form is non-empty.
        EXPECT_EQ(it->second.numerus, !sentence.one.empty()) << sentence.text;
    }
}

// Every text a translator should see is in each translation (German among
// them), translated: lupdate run over the sources into a copy of the file
// finds nothing new (unfinished) and nothing gone (vanished or obsolete). The
// command is the one a translator runs on the file itself.
TEST(CatalogueTest, EveryTranslationIsComplete) {
    const std::filesystem::path source = std::filesystem::path(FAULTLEVEL_SOURCE_DIR);
    std::vector<std::filesystem::path> translations;
    for (const auto& entry : std::filesystem::directory_iterator(source / "translations")) {
        if (entry.path().extension() == ".ts") translations.push_back(entry.path());
    }
    // Requiring the German file keeps an empty translations folder from passing with nothing
    // checked.
    ASSERT_TRUE(std::find(translations.begin(), translations.end(), source / "translations" / "faultlevel_de.ts") !=
                translations.end());
    for (const std::filesystem::path& translation : translations) {
        SCOPED_TRACE(translation.filename().string());
        const std::filesystem::path ts = std::filesystem::temp_directory_path() / "faultlevel-translation-test.ts";
        // lupdate rewrites the file it is given, so it runs on a copy and the checked-in
        // translation stays untouched.
        std::filesystem::copy_file(translation, ts, std::filesystem::copy_options::overwrite_existing);
        const std::string command = "cd '" + source.string() + "' && '" + FAULTLEVEL_LUPDATE +
                                    "' -silent -locations none -tr-function-alias "
                                    "QT_TRANSLATE_NOOP+=SENTENCE,QT_TRANSLATE_N_NOOP+=SENTENCE_N "
                                    "calc/catalogue.cpp pages/page.cpp sheet cases -ts '" +
                                    ts.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream file(ts);
        std::stringstream read;
        read << file.rdbuf();
        const std::string xml = read.str();
        std::filesystem::remove(ts);
        ASSERT_NE(xml.find("<message"), std::string::npos);
        // Each marker is reported once, at its first occurrence, with the text from the <source>
        // before it to name the message.
        for (const char* type : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\""}) {
            const std::size_t at = xml.find(type);
            if (at == std::string::npos) continue;
            const std::size_t source_at = xml.rfind("<source>", at);
            ADD_FAILURE() << type << " first at: " << xml.substr(source_at, at - source_at);
        }
    }
}

// Say is called when count is zero, SayCount with that count otherwise; expected is the exact text
// it must return.
struct SayCase {
    const char* name;
    Said said;
    std::uint64_t count;  // 0: no count
    std::vector<std::string> arguments;
    std::string expected;
};

void PrintTo(const SayCase& c, std::ostream* os) { *os << c.name; }

class SayTest : public testing::TestWithParam<SayCase> {};

TEST_P(SayTest, FillsThePlaceholders) {
    const SayCase& c = GetParam();
    std::vector<std::string_view> views(c.arguments.begin(), c.arguments.end());
    // At most three arguments in these cases.
    views.resize(3);
    // The resize pads with empty views, so every call gets exactly three arguments and a case with
    // fewer passes empty ones after its own.
    const std::initializer_list<std::string_view> three = {views[0], views[1], views[2]};
    EXPECT_EQ(c.count == 0 ? Say(c.said, three) : SayCount(c.said, c.count, three), c.expected);
}

// In CountOfOne and CountOfMore the count alone picks "field" or "fields" and is written into the
// text; in CountChoosesTheForm a count of 2 picks "columns".
INSTANTIATE_TEST_SUITE_P(
    Entries, SayTest,
    testing::Values(SayCase{"InOrder",
                            Said::HeaderNamedTwice,
                            0,
                            {"rating_mva", "2", "5"},
                            "the column rating_mva is named twice (columns 2 and 5)"},
                    // A name the user chose may hold "%2": it is written as it is, never
                    // filled in again.
                    SayCase{"ArgumentHoldingAPlaceholder",
                            Said::HeaderNamedTwice,
                            0,
                            {"a%2b", "2", "5"},
                            "the column a%2b is named twice (columns 2 and 5)"},
                    SayCase{"PercentNotAPlaceholder",
                            Said::RowUnitTyped,
                            0,
                            {"10%"},
                            "only the number goes in the column; the unit is fixed (10%)"},
                    SayCase{"CountOfOne", Said::RowFieldCount, 1, {"6"}, "a row of 1 field where the header has 6"},
                    SayCase{"CountOfMore", Said::RowFieldCount, 7, {"6"}, "a row of 7 fields where the header has 6"},
                    SayCase{
                        "CountChoosesTheForm",
                        Said::HeaderLacks,
                        2,
                        {"source_mva and rating_mva", "x"},
                        "the header lacks the columns source_mva and rating_mva (the first line names the columns; one "
                        "transformer needs x)"}));

}  // namespace
}  // namespace calc

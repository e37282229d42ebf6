// The core's SHA-256 against the standard's own examples, and the lines of the
// case's fingerprint: their order, each text as the case file writes it, and
// the case inputs that enter only when given.

#include <gtest/gtest.h>

#include <string>

#include "calc/case_inputs.h"
#include "calc/fingerprint.h"
#include "calc/quantities.h"
#include "calc/sha256.h"

namespace calc {
namespace {

struct DigestCase {
    const char* name;
    std::string message;
    const char* digest;
};

void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.name; }

class Sha256Test : public testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Test, GivesTheStandardsDigest) {
    const DigestCase& c = GetParam();
    EXPECT_EQ(Sha256Hex(c.message), c.digest);
}

// The examples of FIPS 180-4 (NIST's "Cryptographic Standards and
// Guidelines: Examples with Intermediate Values", SHA-256, and FIPS 180-2
// appendix B): one block, the empty message, the 448-bit message whose
// padding takes a second block, the 896-bit message of two blocks before its
// padding, and one million "a" through many blocks.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Test,
    testing::Values(
        DigestCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Bits448", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"Bits896",
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
                   "mnopqrstnopqrstu",
                   "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        DigestCase{"MillionA", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

FingerprintCase Single(std::string_view impedance, std::string_view separator) {
    FingerprintCase typed{.table = &kSingleTransformerTable, .separator = separator};
    const auto put = [&](Quantity q, std::string_view text) { typed.inputs[static_cast<std::size_t>(q)] = text; };
    put(Quantity::PrimaryVoltage, "132");
    put(Quantity::SourceLevel, "100");
    put(Quantity::SecondaryVoltage, "33");
    put(Quantity::Rating, "10");
    put(Quantity::Impedance, impedance);
    // Results are no input: a text there changes nothing.
    put(Quantity::FaultLevel, "50");
    return typed;
}

struct LinesCase {
    const char* name;
    FingerprintCase typed;
    std::string lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class FingerprintLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(FingerprintLinesTest, AreTheCaseAsTheFileWritesIt) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(FingerprintLines(c.typed), c.lines);
    EXPECT_EQ(CaseFingerprint(c.typed), Sha256Hex(c.lines).substr(0, 10));
}

FingerprintCase WithBox(FingerprintCase typed) {
    typed.check_value = 1;
    return typed;
}

FingerprintCase WithCaseInput(FingerprintCase typed, CaseInput input, std::string_view text) {
    typed.case_inputs[static_cast<std::size_t>(input)] = text;
    return typed;
}

FingerprintCase Pair() {
    FingerprintCase typed{.table = &kParallelPairTable};
    for (const auto& [q, text] : {std::pair{Quantity::PrimaryVoltage, "132"},
                                  {Quantity::SourceLevel, "100"},
                                  {Quantity::SecondaryVoltage, "33"},
                                  {Quantity::Rating1, "50"},
                                  {Quantity::Impedance1, "10"},
                                  {Quantity::Rating2, "60"},
                                  {Quantity::Impedance2, "8.5"},
                                  // The one transformer's quantities are not the pair's.
                                  {Quantity::Rating, "99"}}) {
        typed.inputs[static_cast<std::size_t>(q)] = text;
    }
    return typed;
}

const std::string kVersion(ProgramVersion());
const std::string kSingleLines = "Text1=132\nText2=100\nText3=33\nText9=10\nText7=";

INSTANTIATE_TEST_SUITE_P(
    Cases, FingerprintLinesTest,
    testing::Values(
        LinesCase{"OneTransformer", Single("10", "."), kSingleLines + "10\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"BoxTicked", WithBox(Single("10", ".")), kSingleLines + "10\nCheck1=1\n" + kVersion + "\n"},
        LinesCase{
            "TwoTransformersInTheTablesOrder", Pair(),
            "Text1=132\nText2=100\nText3=33\nText9=50\nText7=10\nText8=60\nText12=8.5\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"DecimalCommaWrittenWithPoint", Single("12,5", ","),
                  kSingleLines + "12.5\nCheck1=0\n" + kVersion + "\n"},
        // Under "." a comma is no separator: no number, so marked apart from
        // the 12.5 a comma locale would read in it.
        LinesCase{"CommaUnderPointMarked", Single("12,5", "."), kSingleLines + "'12,5\nCheck1=0\n" + kVersion + "\n"},
        // Under "," neither is a point: as typed it would be 12.5 and 1.5,
        // the lines of a case that computed.
        LinesCase{"PointUnderCommaMarked", Single("12.5", ","), kSingleLines + "'12.5\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"GroupedUnderCommaMarked", Single("1.500", ","),
                  kSingleLines + "'1.500\nCheck1=0\n" + kVersion + "\n"},
        // A text that starts with the mark is marked again, so that it is not
        // the marked "12.5".
        LinesCase{"MarkTypedMarkedAgain", Single("'12.5", "."), kSingleLines + "''12.5\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"NotANumberAsTyped", Single("10 %", ","), kSingleLines + "10 %\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"TooLargeWrittenWithPoint", Single("1,5e400", ","),
                  kSingleLines + "1.5e400\nCheck1=0\n" + kVersion + "\n"},
        LinesCase{"BreakingCurrentAfterTheVersion",
                  WithCaseInput(Single("10", ","), CaseInput::BreakingCurrent, "31,5"),
                  kSingleLines + "10\nCheck1=0\n" + kVersion + "\nbreaking_ka=31.5\n"},
        // The title block is no input of the calculation: a sheet signed by
        // another has the same fingerprint.
        LinesCase{"TitleBlockLeftOut", WithCaseInput(Single("10", "."), CaseInput::PreparedBy, "A. Engineer"),
                  kSingleLines + "10\nCheck1=0\n" + kVersion + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case-input row that enters the fingerprint adds its line in the
// table's order, so that a row added to the table joins without more.
TEST(FingerprintLines, TakeEveryCaseInputThatEntersInTheTablesOrder) {
    FingerprintCase typed = Single("10", ".");
    std::string expected = kSingleLines + "10\nCheck1=0\n" + kVersion + "\n";
    // Named as a case of one transformer names them ("xr_t"); transformer 2's
    // X/R is no input of one.
    for (const CaseInputRow& row : kCaseInputs) {
        typed.case_inputs[static_cast<std::size_t>(row.input)] = row.column;
        if (row.fingerprint && OnCase(row, false)) {
            expected += std::string(ColumnOf(row, false)) + "=" + std::string(row.column) + "\n";
        }
    }
    EXPECT_EQ(FingerprintLines(typed), expected);
}

// The manual's recipe (docs/calculation-sheet.md) for version 1.0.0, by hand with sha256sum.
TEST(CaseFingerprint, IsTheReadmesRecipe) {
    if (ProgramVersion() != "1.0.0") GTEST_SKIP() << "the pinned value is version 1.0.0's";
    EXPECT_EQ(CaseFingerprint(Single("10", ".")), "2b0b835985");
}

}  // namespace
}  // namespace calc

/*
 * Keeps the program's messages as English source text, each under a context, and turns a Said
 * value into finished text. kEntries holds one Sentence per Said, in the enum's order, which a
 * compile-time check enforces so that SentenceOf can index the table directly. Say fills the
 * numbered placeholders %1 to %9 from its arguments; SayCount also writes a count in place of %n
 * and chooses between the plural text and the English singular. When SetTranslation has installed
 * a translation function, both ask it for the text by context and English text and fill its answer
 * the same way; the pointer is read at each call, so it must be installed before messages are
 * made.
 */
#include "calc/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

// Marks an entry for lupdate, which the test command runs with
// -tr-function-alias QT_TRANSLATE_NOOP+=SENTENCE,QT_TRANSLATE_N_NOOP+=SENTENCE_N:
// the context first, then the text. Here they are the text alone.
#define SENTENCE(context, text) context, text
// Used for entries whose text holds %n. The brace after it carries a third string, the English
// singular, which SayCount takes for a count of exactly one when no translation answers for the
// entry. Entries made with SENTENCE supply no third string, so it stays empty and SayCount writes
// their text whatever the count.
#define SENTENCE_N(context, text) context, text

namespace calc {

namespace {

// Pairs a sentence with the Said value it answers for. Lookups go by position, never by this
// field: said is read only by InOrder, which proves at compile time that each entry sits at the
// index of its own Said.
struct Entry {
    // The key the entry claims for itself. It must equal the entry's position in kEntries, or the
    // build stops at the static_assert below, so a new entry goes exactly where its value stands
    // in Said.
    Said said;
    // Context, English text and, for plural entries, the English singular, in the order the
    // initialiser lists them. The context groups entries for translators and is passed to the
    // translation function together with the text; for entries made with SENTENCE the singular is
    // left empty.
    Sentence sentence;
};

// In the order of Said, which the check below holds.
constexpr Entry kEntries[] = {
    {Said::WindowNotANumber, {SENTENCE("report", "Not a number: the field \u201c%1\u201d does not hold a number.")}},
    {Said::RowNotANumber, {SENTENCE("report", "the column %1 holds no number")}},
    {Said::WindowDivisionByZero, {SENTENCE("report", "Division by zero while working out %1.")}},
    {Said::RowDivisionByZero, {SENTENCE("report", "division by zero while working out %1")}},
    {Said::WindowInputZero,
     {SENTENCE("report", "Division by zero: \u201c%1\u201d is zero (or too close to zero) while working out %2.")}},
    {Said::RowInputZero, {SENTENCE("report", "the column %1 is zero (or too close to zero) while working out %2")}},
    {Said::WindowInputTooLarge,
     {SENTENCE("report", "Overflow: the number in \u201c%1\u201d is too large to calculate with.")}},
    {Said::RowInputTooLarge, {SENTENCE("report", "the number in the column %1 is too large")}},
    {Said::WindowResultTooLarge, {SENTENCE("report", "Overflow: a number became too large while working out %1.")}},
    {Said::RowResultTooLarge, {SENTENCE("report", "a number became too large while working out %1")}},
    {Said::WindowInputTooLargeWhile,
     {SENTENCE("report", "Overflow: the number in \u201c%1\u201d is too large while working out %2.")}},
    {Said::RowInputTooLargeWhile,
     {SENTENCE("report", "the number in the column %1 is too large while working out %2")}},
    {Said::WindowInputNearZeroWhile,
     {SENTENCE("report", "Overflow: the number in \u201c%1\u201d is too close to zero while working out %2.")}},
    {Said::RowInputNearZeroWhile,
     {SENTENCE("report", "the number in the column %1 is too close to zero while working out %2")}},
    {Said::WindowInvalidOperation,
     {SENTENCE("report", "Invalid operation (such as zero divided by zero) while working out %1.")}},
    {Said::RowInvalidOperation,
     {SENTENCE("report", "invalid operation (such as zero divided by zero) while working out %1")}},
    // A result below the normal range of a double (2.2E-308): zero or a
    // subnormal, with fewer right digits than the 15 shown.
    {Said::WindowResultTooSmall,
     {SENTENCE("report", "Underflow: %1 came out too small to calculate with (below 2.2E-308).")}},
    {Said::RowResultTooSmall, {SENTENCE("report", "%1 came out too small to calculate with (below 2.2E-308)")}},
    {Said::WindowInputTooSmallFor,
     {SENTENCE("report", "Underflow: the number in \u201c%1\u201d is too small: %2 came out below 2.2E-308.")}},
    {Said::RowInputTooSmallFor,
     {SENTENCE("report", "the number in the column %1 is too small: %2 came out below 2.2E-308")}},
    {Said::WindowInputTooLargeFor,
     {SENTENCE("report", "Underflow: the number in \u201c%1\u201d is too large: %2 came out below 2.2E-308.")}},
    {Said::RowInputTooLargeFor,
     {SENTENCE("report", "the number in the column %1 is too large: %2 came out below 2.2E-308")}},

    {Said::WindowSourceStillRead,
     {SENTENCE(
         "advice",
         "With \u201c%1\u201d ticked the source level is still read, so the field must hold a non-zero number.")}},
    {Said::RowSourceStillRead,
     {SENTENCE("advice", "with %1 the source level is still read, so the column must hold a non-zero number")}},
    // The readings are numbers written as results are, with this run's separator.
    {Said::WindowGroupedOneReading,
     {SENTENCE("advice", "\u201c%1\u201d is not a number here: type %2 if it groups thousands.")}},
    {Said::WindowGroupedTwoReadings,
     {SENTENCE("advice",
               "\u201c%1\u201d is not a number here: type %2 if it groups thousands; type %3 if it is a decimal "
               "number.")}},
    {Said::RowGroupedOneReading, {SENTENCE("advice", "write %1 if it groups thousands")}},
    {Said::RowGroupedTwoReadings,
     {SENTENCE("advice", "write %1 if it groups thousands; write %2 if it is a decimal number")}},
    {Said::WindowOtherSeparator,
     {SENTENCE("advice", "This computer's settings use \u201c%1\u201d as the decimal separator, not \u201c%2\u201d.")}},
    // A row's file may be in any encoding: ASCII quotes read in all.
    {Said::RowOtherSeparator, {SENTENCE("advice", "numbers here use '%1' as the decimal separator, not '%2'")}},
    {Said::RowDecimalCommaOption,
     {SENTENCE("advice",
               "numbers here use '.' as the decimal separator, not ',': give --decimal-comma to read them "
               "with ','")}},
    {Said::WindowUnitTyped, {SENTENCE("advice", "Only the number goes in the field: the unit is fixed beside it.")}},
    {Said::RowUnitTyped, {SENTENCE("advice", "only the number goes in the column; the unit is fixed (%1)")}},
    {Said::WindowFieldEmpty, {SENTENCE("advice", "The field is empty: type a number into it.")}},
    {Said::RowFieldEmpty, {SENTENCE("advice", "write a number in it")}},
    {Said::WindowFieldBlanks, {SENTENCE("advice", "The field holds only blanks: type a number into it.")}},
    {Said::RowFieldBlanks, {SENTENCE("advice", "it holds only blanks; write a number in it")}},
    // A row's message: why it stopped, then how to mend it.
    {Said::RowWithAdvice, {SENTENCE("advice", "%1: %2")}},

    {Said::WindowFailureTitle, {SENTENCE("report", "Calculation stopped \u2013 %1")}},
    {Said::WindowNoResultUpdated,
     {SENTENCE("report", "%1\n\nNo result was updated: every result still shows its earlier value.")}},
    {Said::WindowResultsUpdated, {SENTENCE("report", "%1\n\nUpdated: %2.\nStill showing earlier values: %3.")}},

    {Said::SheetNotReached, {SENTENCE("sheet", "This calculation did not reach: %1.")}},
    {Said::SheetStoppedWhile, {SENTENCE("sheet", "stopped while working out %1")}},
    {Said::SheetSummaryRounded,
     {SENTENCE("sheet", "These figures are rounded to 4 significant digits; the working below gives each to 15.")}},
    {Said::SheetSummaryStopped,
     {SENTENCE("sheet",
               "The calculation stopped, so there are no results to sum up: the working below says where "
               "and why.")}},

    {Said::WindowDateUnreadable,
     {SENTENCE("sign-off",
               "\u201c%1\u201d holds \u201c%2\u201d, which is not a date the sheet can read: write it as "
               "year-month-day, such as 2026-12-13, or leave it empty for a line to write on.")}},

    {Said::WindowSaveMisread,
     {SENTENCE("save",
               "\u201c%1\u201d in \u201c%2\u201d is not a number here, but the file, which writes numbers "
               "with \u201c.\u201d, would read it as one. Type the number with \u201c%3\u201d before its "
               "decimals and with no thousands separator, then save again. Nothing was saved.")}},
    {Said::WindowCaseReadOnly,
     {SENTENCE("save",
               "%1 is read-only. Nothing was replaced; choose another name, or make the file writable, "
               "then save again.")}},
    {Said::WindowCaseNotWritten,
     {SENTENCE("save",
               "%1 could not be written: %2. Nothing was replaced; choose another folder or free some "
               "space, then save again.")}},
    {Said::WindowPdfReadOnly,
     {SENTENCE("save",
               "The PDF was not saved: the file \u201c%1\u201d is read-only. Choose another name, or make "
               "the file writable; the file is unchanged.")}},
    {Said::WindowPdfFolderNotWritable,
     {SENTENCE("save", "The PDF was not saved: the folder \u201c%1\u201d cannot be written (%2).")}},
    {Said::WindowPdfNotWritten,
     {SENTENCE("save",
               "The PDF was not saved: writing in the folder \u201c%1\u201d failed (%2). Any file already "
               "there is unchanged.")}},

    {Said::WindowRatingNoNumber,
     {SENTENCE("switchgear",
               "The breaking current \u201c%1\u201d holds no number: type the switchgear's rated "
               "short-circuit breaking current in kA, a positive number such as 25, or leave the field "
               "empty for no check.")}},
    {Said::RowRatingNoNumber,
     {SENTENCE("switchgear",
               "the column %1 holds no number: write the switchgear's rated breaking current in kA, or "
               "leave it empty for no check")}},
    {Said::WindowRatingNotPositive,
     {SENTENCE("switchgear",
               "The breaking current \u201c%1\u201d is zero or negative: type the switchgear's rated "
               "short-circuit breaking current in kA, a positive number such as 25, or leave the field "
               "empty for no check.")}},
    {Said::RowRatingNotPositive,
     {SENTENCE("switchgear",
               "the column %1 is zero or negative: write the switchgear's rated breaking current in kA, "
               "or leave it empty for no check")}},
    {Said::WindowRatingNoCurrent,
     {SENTENCE("switchgear",
               "The breaking current \u201c%1\u201d has no fault current to compare with: type the "
               "switchgear's rated short-circuit breaking current in kA, a positive number such as 25, "
               "or leave the field empty for no check.")}},
    {Said::RowRatingNoCurrent,
     {SENTENCE("switchgear",
               "the column %1 has no fault current to compare with: write the switchgear's rated "
               "breaking current in kA, or leave it empty for no check")}},
    {Said::WindowRatingTooSmall,
     {SENTENCE("switchgear",
               "The breaking current \u201c%1\u201d is too small to compare with: type the "
               "switchgear's rated short-circuit breaking current in kA, a positive number such as 25, "
               "or leave the field empty for no check.")}},
    {Said::RowRatingTooSmall,
     {SENTENCE("switchgear",
               "the column %1 is too small to compare with: write the switchgear's rated breaking "
               "current in kA, or leave it empty for no check")}},
    {Said::RowTransformerAlone, {SENTENCE("batch", "transformer %1 alone: %2")}},

    {Said::RowBadIgnoreSource, {SENTENCE("batch", "the column ignore_source is neither 1, 0 nor empty")}},
    {Said::RowFieldCount,
     {SENTENCE_N("batch", "a row of %n fields where the header has %1"), "a row of %n field where the header has %1"}},
    {Said::ClauseQuote, {SENTENCE("delimiter", "it starts a quoted field")}},
    {Said::ClauseRowEnd, {SENTENCE("delimiter", "it ends a row")}},
    {Said::ClauseNotPrintable, {SENTENCE("delimiter", "it is not a printable ASCII character or a tab")}},
    {Said::ClauseLetterOrDigit, {SENTENCE("delimiter", "letters and digits are part of names and numbers")}},
    {Said::ClauseInNumber, {SENTENCE("delimiter", "it can stand inside a number")}},
    {Said::ClauseDecimalComma, {SENTENCE("delimiter", "--decimal-comma reads it inside numbers")}},
    {Said::HeaderOtherDelimiterDefault,
     {SENTENCE("header",
               "the header seems to use %1 between columns: leave out --delimiter (\u201c,\u201d is the "
               "default)")}},
    {Said::HeaderOtherDelimiterNoDecimalComma,
     {SENTENCE("header",
               "the header seems to use %1 between columns: try without --decimal-comma (numbers are then "
               "read with \u201c.\u201d)")}},
    {Said::HeaderOtherDelimiterNoDecimalCommaNorDelimiter,
     {SENTENCE("header",
               "the header seems to use %1 between columns: try without --decimal-comma and --delimiter "
               "(numbers are then read with \u201c.\u201d)")}},
    {Said::HeaderOtherDelimiterSemicolon,
     {SENTENCE("header",
               "the header seems to use %1 between columns: leave out --delimiter (--decimal-comma reads "
               "\u201c;\u201d)")}},
    {Said::HeaderOtherDelimiterTry,
     {SENTENCE("header", "the header seems to use %1 between columns: try --delimiter %2")}},
    {Said::HeaderOtherDelimiterTrySemicolon,
     {SENTENCE("header",
               "the header seems to use %1 between columns: try --delimiter %2 (or --decimal-comma for "
               "numbers written with a comma)")}},
    {Said::HeaderTwoProblems, {SENTENCE("header", "%1; %2")}},
    {Said::HeaderOneOutForOne,
     {SENTENCE("header",
               "--one-out is for two transformers in parallel, and the header names one (rating_mva, "
               "impedance_pct): leave out --one-out, or name the columns rating1_mva, impedance1_pct, "
               "rating2_mva and impedance2_pct")}},
    {Said::HeaderStaleAnswers,
     {SENTENCE_N("header",
                 "the input is an earlier output with the columns %1, which this run would leave with "
                 "their old numbers beside new results: add breaking_ka, or remove them"),
      "the input is an earlier output with the column %1, which this run would leave with their old numbers beside "
      "new results: add breaking_ka, or remove them"}},
    {Said::HeaderStaleAnswersOneOut,
     {SENTENCE_N("header",
                 "the input is an earlier output with the columns %1, which this run would leave with "
                 "their old numbers beside new results: give --one-out to work them out afresh, or remove "
                 "them"),
      "the input is an earlier output with the column %1, which this run would leave with their old numbers beside "
      "new results: give --one-out to work them out afresh, or remove them"}},
    {Said::HeaderNamedTwice, {SENTENCE("header", "the column %1 is named twice (columns %2 and %3)")}},
    {Said::HeaderNearMisses,
     {SENTENCE_N("header", "no columns %1 (are %2 meant? names must match exactly)"),
      "no column %1 (is %2 meant? names must match exactly)"}},
    {Said::HeaderLacks,
     {SENTENCE_N("header",
                 "the header lacks the columns %1 (the first line names the columns; one transformer needs "
                 "%2)"),
      "the header lacks the column %1 (the first line names the columns; one transformer needs %2)"}},
    {Said::HeaderLacksPair,
     {SENTENCE_N("header",
                 "the header lacks the columns %1 (the first line names the columns; two transformers need "
                 "%2)"),
      "the header lacks the column %1 (the first line names the columns; two transformers need %2)"}},
    {Said::HeaderOwnColumns,
     {SENTENCE_N("header",
                 "the input has columns %1 of its own, which would be overwritten with each case's results: "
                 "rename them (only an earlier output, which has %2 as well, is filled in again)"),
      "the input has a column %1 of its own, which would be overwritten with each case's results: rename it (only an "
      "earlier output, which has %2 as well, is filled in again)"}},
    // An earlier output has each question's answers all together, as the
    // run that asked it wrote them: a few of them alone are the user's.
    {Said::HeaderOwnColumnsOutOfPlace,
     {SENTENCE_N("header",
                 "the input is an earlier output, but its columns %1 stand without the rest of their "
                 "answers (%2), so they are columns of your own, which would be overwritten with each "
                 "case's results: rename them"),
      "the input is an earlier output, but its column %1 stands without the rest of its answers (%2), so it is a "
      "column of your own, which would be overwritten with each case's results: rename it"}},
    {Said::HeaderNone, {SENTENCE("header", "no header: the input is empty (the first line must name the columns)")}},
    {Said::HeaderNoneAfterSep,
     {SENTENCE("header", "no header: the input is empty (the first line after sep= must name the columns)")}},
    {Said::HeaderOnlyBlankRows,
     {SENTENCE("header", "no header: the input holds only blank rows (the first line must name the columns)")}},
    {Said::HeaderOnlyBlankRowsAfterSep,
     {SENTENCE("header",
               "no header: the input holds only blank rows (the first line after sep= must name the "
               "columns)")}},
    {Said::SepLineUnusable,
     {SENTENCE("header",
               "the first line %1 names a delimiter that cannot be used: %2 (change the line, or remove it "
               "and give --delimiter)")}},
    {Said::SepLineAgainstDelimiter,
     {SENTENCE("options",
               "--delimiter %1 disagrees with the input's first line %2: leave out --delimiter, as the line "
               "sets the delimiter")}},
    {Said::SepLineAgainstDecimalComma,
     {SENTENCE("options",
               "--decimal-comma reads \u201c,\u201d inside numbers, but the input's first line %1 puts it "
               "between columns: leave out --decimal-comma (numbers are then read with \u201c.\u201d)")}},
    {Said::SepLineNeedsDelimiter,
     {SENTENCE("options",
               "--decimal-comma, which reads %1 between columns, disagrees with the input's first line %2: "
               "add --delimiter %3 to read %4 between columns")}},
    {Said::DelimiterUnusable,
     {SENTENCE("options", "the delimiter %1 cannot be used: %2 (choose another, such as ';' or tab)")}},
    {Said::DelimiterUnusableDecimalComma,
     {SENTENCE("options",
               "the delimiter %1 cannot be used: %2 (leave out --delimiter: --decimal-comma reads "
               "\u201c;\u201d between columns)")}},
    {Said::WindowRatingTooLarge,
     {SENTENCE("switchgear",
               "The breaking current \u201c%1\u201d is too large to calculate with: type the "
               "switchgear's rated short-circuit breaking current in kA, a positive number such as 25, "
               "or leave the field empty for no check.")}},
    {Said::RowRatingTooLarge,
     {SENTENCE("switchgear",
               "the number in the column %1 is too large: write the switchgear's rated breaking "
               "current in kA, or leave it empty for no check")}},
    // What is wrong, then how to mend it, as the window's message shows them.
    {Said::WindowSentenceThenAdvice, {SENTENCE("advice", "%1 %2")}},
    {Said::IecPositive, {SENTENCE("iec advice", "Type a number greater than zero.")}},
    {Said::IecNotNegative, {SENTENCE("iec advice", "Type zero or a number greater than zero.")}},
    {Said::IecFrequency, {SENTENCE("iec advice", "Type 50 or 60: the system frequency in Hz.")}},
    {Said::IecTolerance, {SENTENCE("iec advice", "Type 6 or 10: the low-voltage tolerance class, +6 % or +10 %.")}},
    {Said::IecMinAboveMax,
     {SENTENCE("iec advice",
               "The minimum source level cannot exceed the source level: type one no greater, or leave it empty.")}},
    {Said::IecBeyondRange,
     {SENTENCE("iec advice",
               "This value carries a figure beyond the range of numbers the calculation can hold: check its size.")}},
    {Said::IecNumberPoint, {SENTENCE("iec advice", "Type a number, such as 12.5.")}},
    {Said::IecNumberComma, {SENTENCE("iec advice", "Type a number, such as 12,5.")}},
    {Said::IecUsePoint, {SENTENCE("iec advice", "Use the point as the decimal separator, as in 12.5.")}},
    {Said::IecUseComma, {SENTENCE("iec advice", "Use the comma as the decimal separator, as in 12,5.")}},
    {Said::IecNoUnit, {SENTENCE("iec advice", "Type the number alone, without its unit.")}},
    {Said::IecNeedsXr, {SENTENCE("iec absent", "needs the transformer's X/R")}},
    {Said::IecNeedsBothXr, {SENTENCE("iec absent", "needs the X/R of both transformers")}},
    {Said::IecNeedsTMin, {SENTENCE("iec absent", "needs the minimum time to contact parting")}},
    {Said::IecNeedsBreaking, {SENTENCE("iec absent", "needs the breaker's rated breaking current")}},
    {Said::IecRowPage, {SENTENCE("iec explanation", "this method as the page shows it")}},
    // lupdate reads a \u escape on while hex digits follow: the literal ends after it.
    {Said::IecRowSqrt3,
     {SENTENCE("iec explanation",
               "\u221a"
               "3 in place of 1.732, the same impedances in ohms")}},
    {Said::IecRowRatio, {SENTENCE("iec explanation", "impedances referred by the rated ratio")}},
    {Said::IecRowComplex, {SENTENCE("iec explanation", "impedances as complex numbers instead of magnitudes added")}},
    {Said::IecRowCSource, {SENTENCE("iec explanation", "c_max in Z_Q")}},
    {Said::IecRowKt, {SENTENCE("iec explanation", "K_T")}},
    {Said::IecRowCVoltage, {SENTENCE("iec explanation", "c_max on the voltage")}},
    // An optional IEC input a row cannot use: %1 the column, %2 its advice.
    {Said::RowIecInput, {SENTENCE("batch", "the column %1 cannot be used for IEC 60909: %2")}},
    {Said::HeaderStaleAnswersIec,
     {SENTENCE_N("header",
                 "the input is an earlier output with the columns %1, which this run would leave with "
                 "their old numbers beside new results: give --iec to work them out afresh, or remove them"),
      "the input is an earlier output with the column %1, which this run would leave with their old numbers beside "
      "new results: give --iec to work them out afresh, or remove them"}},
    {Said::SepLineMalformed,
     {SENTENCE("header",
               "the first line %1 is not a line that names the delimiter: write sep= in lower case and "
               "the one character between the columns after it, as in \u201csep=;\u201d, or remove the "
               "line")}},
    {Said::HeaderUtf16Mark,
     {SENTENCE("header",
               "the input is UTF-16 text (it starts with a UTF-16 byte-order mark), which cannot be read: "
               "save it as UTF-8, or in the system's code page, and try again")}},
    {Said::HeaderNulBytes,
     {SENTENCE("header",
               "the header holds NUL bytes, as UTF-16 text does, which cannot be read: save the input as "
               "UTF-8, or in the system's code page, and try again")}},
    // Only where "," is the delimiter: %1 the header's count of fields.
    {Said::RowFieldCountSplitNumber,
     {SENTENCE_N("batch",
                 "a row of %n fields where the header has %1: a number written with a comma, such as 3,500 "
                 "or 12,5, is two fields unless it is quoted; quote it (\"12,5\"), or put \u201c;\u201d "
                 "between the columns (a first line sep=; says so) and give --decimal-comma for numbers "
                 "written with a comma"),
      "a row of %n field where the header has %1: a number written with a comma, such as 3,500 or 12,5, is two "
      "fields unless it is quoted; quote it (\"12,5\"), or put \u201c;\u201d between the columns (a first line "
      "sep=; says so) and give --decimal-comma for numbers written with a comma"}},
    {Said::WindowNoBreakSpace,
     {SENTENCE("advice",
               "The field holds a no-break space, which is not read as a blank: type the number without "
               "it.")}},
    {Said::RowNoBreakSpace,
     {SENTENCE("advice", "it holds a no-break space, which is not read as a blank; write the number without it")}},

    // %1 the program's name.
    {Said::TryHelp, {SENTENCE("program", "Try '%1 --help' for more information.")}},
    // %1 the cases stopped, %n the cases run, %2:%3 the file and line of the
    // first that stopped, %4 its message.
    {Said::Summary,
     {SENTENCE_N("program", "%1 of %n cases stopped; the first at %2:%3: %4"),
      "%1 of %n case stopped; the first at %2:%3: %4"}},
    {Said::SummaryPadded,
     {SENTENCE_N("program",
                 "%n rows have empty fields beyond the header's columns, read as blanks; the first at "
                 "%1:%2"),
      "%n row has empty fields beyond the header's columns, read as blanks, at %1:%2"}},
    {Said::StandardInput, {SENTENCE("program", "standard input")}},
    {Said::StandardOutput, {SENTENCE("program", "standard output")}},
    // %1 the input's name, %2 the line, %3 what is wrong there.
    {Said::FileAtLine, {SENTENCE("file", "%1:%2: %3")}},
    // %1 a file's name, %2 the system's words for the error.
    {Said::FileCannotOpen, {SENTENCE("file", "%1: cannot open: %2")}},
    {Said::FileCannotRead, {SENTENCE("file", "%1: cannot read: %2")}},
    {Said::FileCannotWrite, {SENTENCE("file", "%1: cannot write: %2")}},
    {Said::FileCannotReplace, {SENTENCE("file", "%1: cannot replace: %2")}},
    // %1 the output's name, %2 its folder, %3 the system's words.
    {Said::FileCannotCreateIn, {SENTENCE("file", "%1: cannot create a file in %2: %3")}},
    {Said::FileIsFolder, {SENTENCE("file", "%1: is a folder, not a file")}},
    {Said::FileIsSocket,
     {SENTENCE("file", "%1: is a socket, which cannot be written as a file; name a file, a FIFO or a device")}},
    {Said::FileNotWritable,
     {SENTENCE("file",
               "%1: you may not write to this file (%2), so it stays as it was; make it writable or name "
               "another output file")}},
    // %2 the folder, as FolderCurrent or FolderNamed say it.
    {Said::FileOfAnotherUser,
     {SENTENCE("file",
               "%1: %2 lets only a file's owner replace it, and this file is another user's, so it stays as "
               "it was; name a file of your own or one in another folder")}},
    {Said::FileNameTooLong, {SENTENCE("file", "%1: the name is too long")}},
    {Said::FileAclNotKept,
     {SENTENCE("file",
               "%1: cannot give the new file this file's access control list (%2), so it stays as it was; "
               "name another output file")}},
    // %1 the output as named, %2 the file its links end at.
    {Said::FileLinkTo, {SENTENCE("file", "%1 (a link to %2)")}},
    // %2 the folder, as FolderCurrent or FolderNamed say it; %3 the system's words.
    {Said::FolderNotWritable,
     {SENTENCE("file", "%1: you may not create files in %2 (%3); name an output file in a folder you may write")}},
    {Said::FolderNotWritableFileIs,
     {SENTENCE("file",
               "%1: you may write this file but not create files in %2 (%3), and the file is replaced whole "
               "by a new one made beside it, so it stays as it was; make the folder writable or name an "
               "output file in another folder")}},
    {Said::FolderCurrent, {SENTENCE("file", "the current folder")}},
    {Said::FolderNamed, {SENTENCE("file", "the folder %1")}},
    {Said::StandardOutputIsStandardInput,
     {SENTENCE("file",
               "standard output is the same file as standard input; send it to another file, or name one "
               "with -o")}},
    {Said::StandardOutputIsInput,
     {SENTENCE("file", "standard output is the input file %1; send it to another file, or name one with -o")}},
    {Said::OutputIsInput, {SENTENCE("file", "%1: is the input file; write the output to another file")}},
    {Said::StandardOutputClosed,
     {SENTENCE("file",
               "standard output is closed, so the cases would be written nowhere: name a file with -o, or "
               "send standard output to one")}},
    // Windows: %1 the name as given, %2 the device's own name.
    {Said::FileIsDevice,
     {SENTENCE("file",
               "%1: names the device %2, which Windows keeps for itself whatever the extension or folder: "
               "choose another name (-o NUL alone discards the output)")}},
    // Where the system has no words for an error: %1 its number.
    {Said::SystemError, {SENTENCE("file", "system error %1")}},
    {Said::CsvRowTooLong, {SENTENCE("csv", "a row longer than 64 MiB (is a quote never closed?)")}},
    {Said::CsvQuoteNeverClosed, {SENTENCE("csv", "a quote opened here is never closed")}},
    {Said::CsvLoneCarriageReturn,
     {SENTENCE("csv", "a carriage return that does not end a line (lines end in LF or CR LF)")}},
    // A carriage return with a NUL byte beside it: UTF-16's CR LF.
    {Said::CsvUtf16LineEnd,
     {SENTENCE("csv",
               "the input is UTF-16 text (NUL bytes stand beside its line ends), which cannot be read: save "
               "it as UTF-8, or in the system's code page, and try again")}},
    {Said::CsvQuoteInsideField,
     {SENTENCE("csv",
               "a quote inside a field that does not start with one (quote the whole field and double the "
               "quotes inside)")}},
    {Said::CsvTextAfterQuote,
     {SENTENCE("csv", "text after the closing quote of a field (a quote inside a quoted field must be doubled)")}},
    // %1 an argument or an option as typed.
    {Said::OptionMoreThanOneInput, {SENTENCE("options", "more than one input: '%1'")}},
    {Said::OptionNeedsFileName, {SENTENCE("options", "option '%1' needs a file name")}},
    {Said::OptionNeedsCharacter, {SENTENCE("options", "option '%1' needs a character")}},
    {Said::OptionOutputTwice, {SENTENCE("options", "the output is named twice ('%1' and '%2'): give -o once")}},
    {Said::OptionBadDelimiter,
     {SENTENCE("options",
               "the delimiter '%1' is not one ASCII character other than a letter, a digit, a quote or a "
               "line break")}},
    {Said::OptionUnknown, {SENTENCE("options", "unknown option '%1'")}},
    // %2 the options it may mean, as ListOr joins them.
    {Said::OptionAmbiguous, {SENTENCE("options", "option '%1' is ambiguous: %2?")}},
    {Said::OptionTakesNoValue, {SENTENCE("options", "option '%1' takes no value")}},
    // %n the cases run so far, %1 the cases a second; with the share of the
    // input read, %1 that percentage and %2 the cases a second.
    {Said::Progress, {SENTENCE_N("program", "%n cases, %1 cases/s"), "%n case, %1 cases/s"}},
    {Said::ProgressShare, {SENTENCE_N("program", "%n cases, %1 %, %2 cases/s"), "%n case, %1 %, %2 cases/s"}},
    // A list of names: "a, b and c" is ListLast of ListNext of a and b, and c.
    {Said::ListNext, {SENTENCE("list", "%1, %2")}},
    {Said::ListLast, {SENTENCE("list", "%1 and %2")}},
    {Said::ListOr, {SENTENCE("list", "%1 or %2")}},
    {Said::QuotedText, {SENTENCE("list", "\u201c%1\u201d")}},
    {Said::DelimiterATab, {SENTENCE("delimiter", "a tab")}},
    {Said::DelimiterTabs, {SENTENCE("delimiter", "tabs")}},
    {Said::IecSheetLead,
     {SENTENCE("iec sheet",
               "Beside each figure of this method, the figure of IEC 60909-0:2016 for the same case: the maximum "
               "(c_max, every transformer in service, K_T applied) and the minimum (c_min, the minimum source level, "
               "no K_T). The rows numbered 1 to 7 take the difference of the currents apart, one change at a time, "
               "from this method's current to the standard's maximum: each gives the current after its change and the "
               "change in % on the row before.")}},
    {Said::IecWhyC,
     {SENTENCE("iec sheet",
               "This method works at the voltages as typed; the standard raises the driving voltage by c_max for the "
               "maximum current and takes c_min for the minimum.")}},
    {Said::IecWhySource,
     {SENTENCE("iec sheet",
               "This method adds 1 / Ssc per unit as a magnitude; the standard takes c_Q U_nQ\u00b2 / S\u2033kQ, split "
               "into R_Q and X_Q, referred to the secondary by the rated ratio.")}},
    {Said::IecWhyTransformer,
     {SENTENCE("iec sheet",
               "This method adds the impedance as a magnitude; the standard splits it into R_T and X_T by its X/R (R_T "
               "= 0 without it) and corrects it by K_T for the maximum current.")}},
    {Said::IecWhyKt,
     {SENTENCE("iec sheet",
               "The standard's correction of the transformer for the maximum current only, 0.95 c_max / (1 + 0.6 x_T); "
               "this method has none.")}},
    {Said::IecWhyZk, {SENTENCE("iec sheet", "This method adds magnitudes; the standard adds complex impedances.")}},
    {Said::IecWhyIk,
     {SENTENCE("iec sheet",
               "This method divides 1 / z by 1.732 U_n; the standard divides c U_n by \u221a"
               "3 |Z_k|. The rows numbered 1 to 7 take the difference apart.")}},
    {Said::IecWhySk,
     {SENTENCE("iec sheet",
               "This method's fault level is 1 / z on 1 MVA; the standard's S\u2033k is \u221a"
               "3 U_n I\u2033k, so it carries c.")}},
    {Said::IecWhyKappa,
     {SENTENCE(
         "iec sheet",
         "This method gives no peak; \u03ba = 1.02 + 0.98 e^(-3 R/X), R/X at the equivalent frequency (method C).")}},
    {Said::IecWhyIp,
     {SENTENCE("iec sheet",
               "This method gives no peak; the standard's is i_p = \u03ba \u221a"
               "2 I\u2033k max.")}},
    {Said::IecWhyIb,
     {SENTENCE("iec sheet",
               "Far from generators the standard's symmetrical breaking current is I\u2033k max; the switchgear check "
               "compares this method's current as well.")}},
    {Said::IecWhyTau,
     {SENTENCE("iec sheet", "This method has no resistance; the standard's \u03c4 = X / (2\u03c0 f R) of Z_k.")}},
    {Said::IecWhyDc,
     {SENTENCE("iec sheet",
               "This method has no DC component; the standard's i_DC = \u221a"
               "2 I\u2033k max e^(-2\u03c0 f t_min R/X), R/X at the DC component's equivalent frequency.")}},
    {Said::IecWhyDcPct,
     {SENTENCE("iec sheet",
               "The DC component in % of \u221a"
               "2 I_b, to compare with the breaker's rated DC component at t_min.")}},
    {Said::IecWhyAsym,
     {SENTENCE("iec sheet", "\u221a(I_b\u00b2 + i_DC\u00b2): the current the breaker must break at t_min.")}},
    {Said::IecWhyIth,
     {SENTENCE("iec sheet",
               "This method gives no thermal current; the standard's I_th = I\u2033k max \u221a(m + n) over T_k = %1 "
               "s, with n = 1 far from generators.")}},
    {Said::IecWhyOneOut,
     {SENTENCE("iec sheet",
               "The standard's minimum is transformer %1 alone at c_min and the minimum source level, without K_T; "
               "this method's is its own calculation for transformer %2 alone on the same source.")}},
    {Said::IecChangeOnRowBefore, {SENTENCE("iec sheet", "%1 % on the row before")}},
    {Said::IecLeftOutStopped,
     {SENTENCE("iec sheet", "Left out: the calculation stopped, so there is no case to work out by IEC 60909.")}},
    {Said::IecLeftOutIgnored,
     {SENTENCE("iec sheet",
               "Left out: \u201c%1\u201d is ticked, and IEC 60909 takes the source as it is: untick it to compare with "
               "the standard.")}},
    {Said::IecLeftOutInput, {SENTENCE("iec sheet", "Left out until this optional input is mended: %1")}},
    {Said::IecLeftOutPageInput, {SENTENCE("iec sheet", "Left out: IEC 60909 cannot use \u201c%1\u201d as typed. %2")}},
    {Said::IecAssumeFar,
     {SENTENCE("iec sheet", "Far from generators: the AC component does not decay, so I_b = I\u2033k max and n = 1.")}},
    {Said::IecAssumeNoMotors, {SENTENCE("iec sheet", "No motors feed the fault.")}},
    {Said::IecAssumeRatedRatio,
     {SENTENCE(
         "iec sheet",
         "No tap positions: each transformer is taken at its rated ratio, t_r = U_rTHV / U_rTLV = %1 kV / %2 kV.")}},
    {Said::IecDefaultXr,
     {SENTENCE("iec sheet",
               "The transformer's X/R is empty: R_T = 0, and the peak, DC and thermal figures are not given.")}},
    {Said::IecDefaultRx,
     {SENTENCE("iec sheet", "The source's R/X is empty: the standard's X_Q = 0.995 Z_Q and R_Q = 0.1 X_Q.")}},
    {Said::IecDefaultSourceMin,
     {SENTENCE("iec sheet", "The minimum source level is empty: S\u2033kQmin = S\u2033kQ.")}},
    {Said::IecDefaultHvRated,
     {SENTENCE("iec sheet",
               "The rated voltage of the high-voltage winding is empty: the primary bus voltage, %1 kV.")}},
    {Said::IecDefaultLvRated,
     {SENTENCE("iec sheet",
               "The rated voltage of the low-voltage winding is empty: the secondary bus voltage, %1 kV.")}},
    {Said::IecDefaultTolerance, {SENTENCE("iec sheet", "The low-voltage tolerance class is empty: +10 %.")}},
    {Said::IecDefaultFrequency, {SENTENCE("iec sheet", "The frequency is empty: 50 Hz.")}},
    {Said::IecDefaultTk, {SENTENCE("iec sheet", "The fault duration is empty: T_k = 1 s.")}},
    {Said::IecDefaultTMin,
     {SENTENCE("iec sheet", "The minimum time to contact parting is empty: no DC component at parting is given.")}},
    {Said::IecDefaultBreakerTau,
     {SENTENCE("iec sheet",
               "The breaker's rated DC time constant is empty: 45 ms, the standard value of IEC 62271-100.")}},
    {Said::IecDefaultMaking,
     {SENTENCE("iec sheet",
               "The rated making current is empty: 2.5 times the rated breaking current at 50 Hz, 2.6 times at 60 Hz, "
               "as IEC 62271-100 pairs them.")}},
    {Said::IecCheckMethod,
     {SENTENCE("iec sheet",
               "The duty of this method compares its symmetrical three-phase fault current, with no voltage factor and "
               "no DC component, with the rated short-circuit breaking current.")}},
    {Said::IecCheckVerdict,
     {SENTENCE("iec sheet",
               "The verdict is taken on the figures of IEC 60909: I_b against the rated breaking current, i_p against "
               "the rated making current and, given t_min, the asymmetrical breaking current against the breaker's "
               "rated asymmetrical breaking current; the largest duty decides. Above 90 % the rating is close: a full "
               "study should confirm the switchgear.")}},
    {Said::IecCheckWithout,
     {SENTENCE("iec sheet",
               "The figures of IEC 60909 are not compared: the section \u201cIEC 60909 beside this method\u201d says "
               "why. A rating close to the current deserves a full study.")}},
    {Said::IecVerdictWithinBreaking,
     {SENTENCE("iec verdict", "within rating on IEC 60909, margin %1: the breaking duty decides")}},
    {Said::IecVerdictWithinMaking,
     {SENTENCE("iec verdict", "within rating on IEC 60909, margin %1: the making duty decides")}},
    {Said::IecVerdictWithinAsym,
     {SENTENCE("iec verdict", "within rating on IEC 60909, margin %1: the asymmetrical breaking duty decides")}},
    {Said::IecVerdictCloseBreaking,
     {SENTENCE("iec verdict",
               "close to the rating on IEC 60909, margin %1: the breaking duty decides, above 90 %; a full study "
               "should confirm the switchgear")}},
    {Said::IecVerdictCloseMaking,
     {SENTENCE("iec verdict",
               "close to the rating on IEC 60909, margin %1: the making duty decides, above 90 %; a full study should "
               "confirm the switchgear")}},
    {Said::IecVerdictCloseAsym,
     {SENTENCE("iec verdict",
               "close to the rating on IEC 60909, margin %1: the asymmetrical breaking duty decides, above 90 %; a "
               "full study should confirm the switchgear")}},
    {Said::IecVerdictExceedsBreaking,
     {SENTENCE("iec verdict", "exceeds rating on IEC 60909 by %1: the breaking duty decides")}},
    {Said::IecVerdictExceedsMaking,
     {SENTENCE("iec verdict", "exceeds rating on IEC 60909 by %1: the making duty decides")}},
    {Said::IecVerdictExceedsAsym,
     {SENTENCE("iec verdict", "exceeds rating on IEC 60909 by %1: the asymmetrical breaking duty decides")}},
    // The same in the window: %1 the field's label, %2 its advice.
    {Said::WindowIecInput, {SENTENCE("iec advice", "The field \u201c%1\u201d cannot be used for IEC 60909. %2")}},

    // The sheet's method and assumptions; %1 of SheetMethodFactor is the
    // factor as the run writes numbers, of the "ignored" ones the box's label.
    {Said::SheetMethodPerUnit,
     {SENTENCE("sheet",
               "Per-unit method on a base of 1 MVA: every impedance is taken per unit on 1 MVA, and the "
               "fault level in MVA is 1 divided by the total per-unit impedance.")}},
    {Said::SheetMethodFactor,
     {SENTENCE("sheet",
               "Three-phase factor %1, exactly (not the square root of 3): the fault current in kA is the "
               "fault level in MVA divided by (bus voltage in kV \u00d7 %1).")}},
    {Said::SheetMethodNoVoltageFactor,
     {SENTENCE("sheet", "No voltage factor: the fault level is worked out at the voltages as typed.")}},
    {Said::SheetMethodMagnitudes,
     {SENTENCE("sheet", "Impedances are added as magnitudes: no split into resistance and reactance, no angles.")}},
    {Said::SheetMethodParallel,
     {SENTENCE("sheet",
               "The two transformer impedances are combined in parallel; the fault current divides between "
               "the transformers in inverse proportion to their impedances.")}},
    {Said::SheetMethodIgnoredOne,
     {SENTENCE("sheet",
               "\u201c%1\u201d is ticked: the source is taken as infinitely strong, so the fault level comes "
               "from the transformer alone. The source field is still read, so it must hold a non-zero "
               "number.")}},
    {Said::SheetMethodIgnoredTwo,
     {SENTENCE("sheet",
               "\u201c%1\u201d is ticked: the source is taken as infinitely strong, so the fault level comes "
               "from the transformers alone. The source field is still read, so it must hold a non-zero "
               "number.")}},
    {Said::SheetMethodSourceIncluded, {SENTENCE("sheet", "The source impedance is included: zs = 1 / Ssc.")}},
    {Said::SheetMethodReadBack,
     {SENTENCE("sheet",
               "A result that a later step uses is read back from its field as shown, to 15 significant "
               "digits (\u201c(shown)\u201d in the formulas). Every number is written with at most 15 "
               "significant digits.")}},
    // A symbol's meaning (%1) as the list of symbols gives it.
    {Said::SheetMeaningReadBack, {SENTENCE("sheet", "%1, read back as its field shows it (15 significant digits)")}},
    {Said::SheetMeaningPrimarySide,
     {SENTENCE("sheet", "%1 (H: the current as the primary side carries it, I \u00d7 Vs / Vp)")}},
    // The box, by its label (%1), under the inputs.
    {Said::SheetIgnoreTicked, {SENTENCE("sheet", "%1: ticked (the source is taken as infinitely strong).")}},
    {Said::SheetIgnoreNotTicked, {SENTENCE("sheet", "%1: not ticked.")}},
    // A step of the working: %1 its symbol, or what it works out; %2 the
    // number of the step that replaces it.
    {Said::SheetStepFromField, {SENTENCE("sheet", "%1, shown in its field")}},
    {Said::SheetStepStoppedHere, {SENTENCE("sheet", "stopped here")}},
    {Said::SheetStepReplaced, {SENTENCE("sheet", "%1 (not used: replaced by step %2: the source is ignored)")}},
    {Said::SheetWorkingNote,
     {SENTENCE("sheet",
               "Every number is shown to 15 significant digits, so a check worked from the numbers shown "
               "can differ in the last digit.")}},
    // %1 the page's description of its diagram, %2 the labels in words.
    {Said::SheetDiagramWords, {SENTENCE("sheet", "%1 Written beside the diagram: %2.")}},
    {Said::SheetSwitchgearStopped,
     {SENTENCE("sheet",
               "The check is left out: the calculation stopped, so there is no fault current to compare "
               "with the rating.")}},
    {Said::SheetSwitchgearMethod,
     {SENTENCE("sheet",
               "The check compares the symmetrical three-phase fault current of this method, with no "
               "voltage factor and no DC component, with the rated short-circuit breaking current. A "
               "rating close to the current deserves a full study.")}},
    // The verdict row: %1 the margin in kA.
    {Said::SheetVerdictWithin, {SENTENCE("verdict", "within rating, margin %1")}},
    {Said::SheetVerdictExceeds, {SENTENCE("verdict", "exceeds rating by %1")}},
    // The verdict as the summary gives it.
    {Said::SheetSummaryWithin, {SENTENCE("verdict", "within its rating")}},
    {Said::SheetSummaryExceeds, {SENTENCE("verdict", "exceeds its rating")}},
    {Said::SheetSummaryIecWithin, {SENTENCE("verdict", "within its rating on IEC 60909")}},
    {Said::SheetSummaryIecClose, {SENTENCE("verdict", "close to its rating on IEC 60909")}},
    {Said::SheetSummaryIecExceeds, {SENTENCE("verdict", "exceeds its rating on IEC 60909")}},
    {Said::SheetSummaryNotChecked, {SENTENCE("verdict", "not checked: see the switchgear check")}},
    // The source level section; %1 the box's label.
    {Said::SheetSourceStopped,
     {SENTENCE("sheet",
               "Left out: the calculation stopped, so there is no fault level to follow as the source "
               "level changes.")}},
    {Said::SheetSourceIgnoredRun, {SENTENCE("sheet", "(source ignored)")}},
    {Said::SheetSourceRows,
     {SENTENCE("sheet",
               "Each row is a run of this page's calculation with only the source level changed; the "
               "infinite one with \u201c%1\u201d ticked.")}},
    {Said::SheetSourceRowsTicked,
     {SENTENCE("sheet",
               "\u201c%1\u201d is ticked: the page ignores the source and gives the fault level of the "
               "infinite row, the dashed line. The other rows and the curve show what the fault level "
               "would be with the source taken into account: each is a run of this page's calculation "
               "with the box unticked and only the source level changed.")}},
    {Said::SheetSourcePlotLeftOut,
     {SENTENCE("sheet",
               "The plot is left out: the source level or a fault level is too large, too close to zero "
               "or negative to place on its axes.")}},
    // One transformer out: %1 the lower fault level in MVA, %2 the
    // transformer that gives it.
    {Said::SheetOneOutStopped, {SENTENCE("sheet", "Left out: the calculation stopped.")}},
    {Said::SheetOneOutMinimum, {SENTENCE("sheet", "minimum with one unit out")}},
    {Said::SheetOneOutWords,
     {SENTENCE("sheet",
               "With either transformer out of service, the fault level is at least %1 MVA (transformer "
               "%2 alone): the minimum fault level, the figure protection settings need. Each row is the "
               "one-transformer calculation on that transformer's rating and impedance, on the same "
               "source.")}},

    {Said::SheetPlotWords,
     {SENTENCE("sheet",
               "The plot shows the fault level at the secondary bus (MVA) against the source level (MVA, on "
               "a logarithmic axis from a tenth to a hundred times the stated level); the dashed line is the "
               "fault level with the source ignored, which the curve approaches. Its values are in the table "
               "below.")}},
    // %1 the page's name, %2 what the sheet works out ("one transformer").
    {Said::SheetPageWords, {SENTENCE("sheet", "Worked out on the page \u201c%1\u201d, which calculates for %2.")}},
    // Split after a \u escape that hex letters follow, for lupdate.
    {Said::SheetNotCalculated,
     {SENTENCE("sheet",
               "The page has not been calculated with these inputs yet: its results are hidden. The working "
               "below is what \u201c"
               "calculate\u201d gives for them.")}},
    // %1 the program and its version, %2 the fingerprint.
    {Said::SheetFingerprint,
     {SENTENCE("sheet",
               "%1 \u00b7 case fingerprint %2: the same inputs and box on the same version give the same "
               "fingerprint.")}},
    // %1 why the case could not be written, a sentence.
    {Said::WindowPdfCaseRefused,
     {SENTENCE("save", "The PDF was not saved, as the case it carries could not be written: %1")}},

    // %1 the file as the system writes its name, %2 why (one of the
    // lower-case reasons below, or the system's).
    {Said::WindowCaseGone,
     {SENTENCE("open",
               "%1 is no longer there: it was moved, renamed or deleted. It is taken off Recent cases; open it "
               "from where it is now with Open case\u2026")}},
    {Said::WindowCaseNotOpened,
     {SENTENCE("open", "%1 cannot be opened as a case: %2. Nothing on the page was changed.")}},
    // %2 a sentence of its own, on the PDF.
    {Said::WindowCasePdfNotOpened,
     {SENTENCE("open", "%1 cannot be opened as a case. %2 Nothing on the page was changed.")}},
    {Said::WindowCaseFolder, {SENTENCE("open", "it is a folder, not a file")}},
    {Said::WindowCaseTooLarge,
     {SENTENCE("open", "it is larger than %1 MB, too large for the window (faultlevel-batch reads it)")}},
    {Said::WindowCaseNotReadAgain, {SENTENCE("open", "its case could not be read again")}},
    {Said::WindowCaseInPdf, {SENTENCE("open", "the case it carries, %1")}},
    // Split after a \u escape that hex letters follow, for lupdate.
    {Said::WindowCaseUtf16,
     {SENTENCE("open",
               "it is written in UTF-16: save it as UTF-8 (\u201c"
               "CSV UTF-8\u201d in a spreadsheet) and "
               "open it again")}},
    {Said::WindowCaseIsPdf,
     {SENTENCE("open",
               "it is not a case file (it is a PDF document); a case file is the CSV text that Save case\u2026 "
               "or faultlevel-batch writes")}},
    {Said::WindowCaseIsArchive,
     {SENTENCE("open",
               "it is not a case file (it is a workbook or another archive: save the sheet as CSV and open "
               "that); a case file is the CSV text that Save case\u2026 or faultlevel-batch writes")}},
    {Said::WindowCaseIsPicture,
     {SENTENCE("open",
               "it is not a case file (it is a picture); a case file is the CSV text that Save case\u2026 or "
               "faultlevel-batch writes")}},
    {Said::WindowCaseNotText,
     {SENTENCE("open",
               "it is not a case file (it holds bytes that are not text); a case file is the CSV text that "
               "Save case\u2026 or faultlevel-batch writes")}},
    // %1 the line of the file, %2 what is wrong there.
    {Said::WindowCaseAtLine, {SENTENCE("open", "line %1: %2")}},
    {Said::WindowCaseNotRegular, {SENTENCE("save", "%1 is not a regular file: choose another name")}},
    // %1 how many files, %2 the first, %n the others.
    {Said::WindowFilesDropped,
     {SENTENCE_N("open",
                 "%1 files were dropped; the window opens one case at a time, so only the first was taken: "
                 "%2. Open the other %n one by one."),
      "%1 files were dropped; the window opens one case at a time, so only the first was taken: %2. Open the other "
      "one by itself."}},
    {Said::WindowFilesNamed,
     {SENTENCE_N("open",
                 "%1 files were named; the window opens one case at a time, so only the first was taken: "
                 "%2. Open the other %n one by one."),
      "%1 files were named; the window opens one case at a time, so only the first was taken: %2. Open the other "
      "one by itself."}},
    // %1 what the system said of each place the module was looked for.
    {Said::WindowPdfModuleMissing,
     {SENTENCE("open",
               "PDFs cannot be read here: the module that reads them could not be loaded (%1). Open the case "
               "file itself.")}},
    // What WindowCaseAtLine says of the line after the header.
    {Said::WindowCaseNoCase,
     {SENTENCE("open", "the file names its columns but holds no case (each row after the first line is a case)")}},
    // Of the case a PDF carries, after "%1 cannot be opened as a case: ". The
    // window wrote none of these: the PDF was changed, or written elsewhere.
    // Split after a \u escape that hex letters follow, for lupdate.
    {Said::WindowCarriedUtf16,
     {SENTENCE("open",
               "the case it carries is written in UTF-16: save it out of the PDF (pdfdetach -saveall, say), "
               "save that as UTF-8 (\u201c"
               "CSV UTF-8\u201d in a spreadsheet) and open it")}},
    {Said::WindowCarriedIsPdf,
     {SENTENCE("open",
               "the case it carries is not a case file (it is a PDF document): open the case file the sheet "
               "was worked out from, or a copy of the PDF as Save as PDF\u2026 wrote it")}},
    {Said::WindowCarriedIsArchive,
     {SENTENCE("open",
               "the case it carries is not a case file (it is a workbook or another archive): save it out of "
               "the PDF (pdfdetach -saveall, say), save it as CSV in its program and open that")}},
    {Said::WindowCarriedIsPicture,
     {SENTENCE("open",
               "the case it carries is not a case file (it is a picture): open the case file the sheet was "
               "worked out from, or a copy of the PDF as Save as PDF\u2026 wrote it")}},
    {Said::WindowCarriedNotText,
     {SENTENCE("open",
               "the case it carries is not a case file (it holds bytes that are not text): open the case file "
               "the sheet was worked out from, or a copy of the PDF as Save as PDF\u2026 wrote it")}},
    // %1 the PDF, %2 the fingerprint its sheet records, %3 the case's.
    {Said::WindowCarriedDiffers,
     {SENTENCE("open",
               "%1 is open, but the case it carries differs from the sheet it was filed with: the sheet has "
               "fingerprint %2, the case %3. The case was changed after the sheet was saved; check its "
               "inputs before relying on either.")}},
    // %1 the page's name, %2 what the sheet works out ("one transformer").
    {Said::SheetTitleOfPage,
     {SENTENCE("sheet", "Calculation sheet \u2013 the page \u201c%1\u201d, calculated for %2")}},
    // %1 the number of cases, as the locale writes it.
    {Said::WindowChooserHolds, {SENTENCE_N("open", "The file holds %1 cases."), "The file holds one case."}},
    // %1 how many cases hold the text looked for, %2 how many the file holds.
    {Said::WindowChooserMatches,
     {SENTENCE_N("open", "%1 of %2 cases hold what is looked for."), "One of %2 cases holds what is looked for."}},
};

// Runs at compile time over the whole table and answers whether kEntries can be indexed by a
// Said's numeric value. It needs both of its checks: equal sizes alone would pass with two entries
// swapped, and the positional check alone would pass with entries missing from the end of the
// table.
constexpr bool InOrder() {
    // A Said value with no entry at the end, or an extra entry, makes the two counts differ. With
    // three Said values and two entries, the third value would index past the table; this line
    // rejects that case before the loop runs.
    if (std::size(kEntries) != kSaidCount) return false;
    // Once the size check has passed, std::size(kEntries) equals kSaidCount, so every Said value
    // from 0 up is visited exactly once.
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        // Entry i must name the Said whose value is i. An entry inserted in the wrong place shifts
        // every later entry by one, so the first shifted index fails here and the whole check
        // answers false.
        if (static_cast<std::size_t>(kEntries[i].said) != i) return false;
    }
    // Every position matched, so kEntries[value] is the entry for that Said and no search is ever
    // needed at run time.
    return true;
}
// Evaluated by the compiler, so a table out of step with Said never builds and no message can come
// out under the wrong key. When a value is added to Said, its entry goes at the same position in
// kEntries.
static_assert(InOrder(), "the entries follow the order of Said, one each");

// Builds the message in one pass over text, replacing %n with count and %1 to %9 with the matching
// argument. Substituted text is appended, never scanned again, so an argument that itself holds %1
// appears as typed. Only one digit is read, so %10 is the first argument followed by 0. Example:
// "%1 of %n cases stopped; the first at %2:%3: %4", count "12", arguments "3", "in.csv", "7",
// "bad" gives "3 of 12 cases stopped; the first at in.csv:7: bad".
std::string Filled(std::string_view text, std::string_view count, std::initializer_list<std::string_view> arguments) {
    // The result is built separately and text is only read, so the table's strings and the
    // translation's answer stay as they are.
    std::string said;
    // Room for the text plus a little for the substitutions; a longer result simply reallocates as
    // it grows, so the 32 only changes how often memory is grown, never the result.
    said.reserve(text.size() + 32);
    // at moves by one each time round, and by one more inside the loop when a two-character
    // placeholder is consumed, so the character after a placeholder is never skipped.
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Read as a single byte: the placeholders are ASCII, and in UTF-8 text no byte of a
        // multi-byte character equals '%', so a byte test finds them without decoding.
        const char c = text[at];
        // A '%' counts as a placeholder only when a character follows it; a '%' that ends the text
        // falls through and is copied. In ProgressShare's "%1 %, %2", the middle '%' is followed
        // by a comma, matches neither case below, and is copied as it stands.
        if (c == '%' && at + 1 < text.size()) {
            // Looked at but not yet consumed: if neither case below matches, the next iteration
            // copies it as an ordinary character.
            const char next = text[at + 1];
            // %n is replaced only when a count was given. Say passes none, so there %n comes out
            // as the two characters themselves; SayCount always passes one, even for a count of 0,
            // since the text "0" is not empty.
            if (next == 'n' && !count.empty()) {
                // count arrives already written as text by the caller, for instance "5000000000"
                // from to_string, so no number formatting happens here.
                said += count;
                // Skips the 'n' so it is not copied after the count.
                ++at;
                // Skips the append at the bottom of the loop, so the '%' itself does not reach the
                // result.
                continue;
            }
            // Computed before the range test: for a character below '1', such as a space, the
            // subtraction is negative and wraps to a huge unsigned value, but the next line tests
            // the character's range before the index is used. For '1' the index is 0, for '9' it
            // is 8.
            const auto index = static_cast<std::size_t>(next - '1');
            // Both the digit range and the number of arguments must hold. With arguments {"a",
            // "b"}, %2 becomes "b" while %3 falls through and stays in the text as written. %0 is
            // never a placeholder, as '0' lies below '1'.
            if (next >= '1' && next <= '9' && index < arguments.size()) {
                // initializer_list has no subscript operator, so the element is reached through
                // its begin pointer; the index is already known to be below arguments.size().
                said += arguments.begin()[index];
                // Consumes the digit along with the '%', so neither is copied.
                ++at;
                continue;
            }
        }
        said += c;
    }
    // Returned by value: the string owns its characters, so it holds no tie to the table or to the
    // storage of the translation's answer.
    return said;
}

// The installed translation, or null for English. Read by Say and SayCount on each call and
// written only by SetTranslation; it starts null, so messages made before a translation is
// installed come out in English.
Translation translation = nullptr;

}  // namespace

// Replaces any earlier translation; passing nullptr goes back to the English text. Messages
// already made keep the language they were made in, as Say and SayCount return finished strings.
void SetTranslation(Translation installed) { translation = installed; }

// Indexes the table by the enum's value, which the static_assert ties to the right entry. The
// reference points into kEntries, an array of static storage duration, so it stays valid for the
// whole run of the program.
const Sentence& SentenceOf(Said said) { return kEntries[static_cast<std::size_t>(said)].sentence; }

// Makes a message without a count. With no translation the English text is filled with the
// arguments; with one, the translated text is filled instead. Entries whose text holds %n belong
// with SayCount, since here %n stays in the output as the two characters.
std::string Say(Said said, std::initializer_list<std::string_view> arguments) {
    // Looked up once and used for the context, the text passed to the translation and the English
    // fallback alike.
    const Sentence& sentence = SentenceOf(said);
    // The {} gives Filled an empty count, which is what keeps %n from being replaced in this path.
    if (translation == nullptr) return Filled(sentence.text, {}, arguments);
    // -1 lies outside the 0 to INT32_MAX range that SayCount passes, so the translation can tell a
    // call without a count. Whatever text comes back is filled as it is, with no check against the
    // English, as a translated text and the English one take the same placeholders.
    return Filled(translation(sentence.context, sentence.text, -1), {}, arguments);
}

// Makes a message whose wording depends on a count, written in place of %n. A translation that
// knows the entry picks its own plural form; otherwise the English singular is used for exactly
// one and the plural text for every other count, 0 included. Example: RowFieldCount with count 1
// and argument "4" gives "a row of 1 field where the header has 4"; with count 3 it gives "a row
// of 3 fields where the header has 4".
std::string SayCount(Said said, std::uint64_t count, std::initializer_list<std::string_view> arguments) {
    // The entry supplies the context and English text the translation is asked by, and the
    // singular used when no translation answers for it.
    const Sentence& sentence = SentenceOf(said);
    // The digits written for %n come from the full 64-bit count, in plain decimal with no
    // grouping, so the number shown is never clamped, even when the count handed to the
    // translation is.
    const std::string number = std::to_string(count);
    // With no translation installed this block is skipped entirely, and the English choice below
    // decides the form.
    if (translation != nullptr) {
        // A translation chooses its own form for the count; one without this
        // entry gives the text back, and the English forms are chosen here.
        const auto bounded = static_cast<long long>(std::min<std::uint64_t>(count, INT32_MAX));
        // The count handed over is the clamped one, so a count of 5000000000 reaches the
        // translation as 2147483647 to choose the form, while %n still shows 5000000000 from the
        // text made above.
        const std::string translated = translation(sentence.context, sentence.text, bounded);
        // An answer equal to the English text is taken to mean the translation has no entry for
        // it, and control falls to the English choice below. A translation that gives back exactly
        // the English plural is treated the same way, so for a count of one the English singular
        // is shown.
        if (translated != sentence.text) return Filled(translated, number, arguments);
    }
    // The singular is used only for a count of exactly 1 and only where the entry has one; entries
    // made with SENTENCE have none and always use their text. WindowChooserHolds' singular, "The
    // file holds one case.", holds neither %n nor %1, so with count 1 neither the count nor the
    // arguments appear.
    return Filled(count == 1 && !sentence.one.empty() ? sentence.one : sentence.text, number, arguments);
}

}  // namespace calc

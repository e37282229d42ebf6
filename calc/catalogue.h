#pragma once

// Every sentence the program says about a case, once: why a run stopped, how
// to mend an input, the sheet's words on a stopped run, and what the batch
// program says of a file's header and rows, of its command line, of the files
// it reads and writes, and of its run. Each is a whole sentence with
// numbered placeholders (%1, %2 ...: a field's label or a column's name, a
// number) and, where a count enters, "%n" with a form for one and a form for
// more. Standard library only: the batch program links no toolkit. The
// entries are marked in catalogue.cpp for lupdate to extract.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace calc {

// Where a register differs, "Window" entries name a field by its label and
// are sentences; "Row" entries name a column and are one lower-case line of
// a batch row's message or of the program's error output.
enum class Said {
    // Why a run stopped.
    WindowNotANumber,
    RowNotANumber,
    WindowDivisionByZero,
    RowDivisionByZero,
    WindowInputZero,
    RowInputZero,
    WindowInputTooLarge,
    RowInputTooLarge,
    WindowResultTooLarge,
    RowResultTooLarge,
    WindowInputTooLargeWhile,
    RowInputTooLargeWhile,
    WindowInputNearZeroWhile,
    RowInputNearZeroWhile,
    WindowInvalidOperation,
    RowInvalidOperation,
    WindowResultTooSmall,
    RowResultTooSmall,
    WindowInputTooSmallFor,
    RowInputTooSmallFor,
    WindowInputTooLargeFor,
    RowInputTooLargeFor,
    // How to mend the input at fault.
    WindowSourceStillRead,
    RowSourceStillRead,
    WindowGroupedOneReading,
    WindowGroupedTwoReadings,
    RowGroupedOneReading,
    RowGroupedTwoReadings,
    WindowOtherSeparator,
    RowOtherSeparator,
    RowDecimalCommaOption,
    WindowUnitTyped,
    RowUnitTyped,
    WindowFieldEmpty,
    RowFieldEmpty,
    WindowFieldBlanks,
    RowFieldBlanks,
    RowWithAdvice,
    // The window's report of a stopped run.
    WindowFailureTitle,
    WindowNoResultUpdated,
    WindowResultsUpdated,
    // The sheet.
    SheetNotReached,
    SheetStoppedWhile,
    SheetSummaryRounded,
    SheetSummaryStopped,
    // The sign-off's dates.
    WindowDateUnreadable,
    // Saving a case or a sheet.
    WindowSaveMisread,
    WindowCaseReadOnly,
    WindowCaseNotWritten,
    WindowPdfReadOnly,
    WindowPdfFolderNotWritable,
    WindowPdfNotWritten,
    // The switchgear's breaking current, as a case input.
    WindowRatingNoNumber,
    RowRatingNoNumber,
    WindowRatingNotPositive,
    RowRatingNotPositive,
    WindowRatingNoCurrent,
    RowRatingNoCurrent,
    WindowRatingTooSmall,
    RowRatingTooSmall,
    RowTransformerAlone,
    // The batch program's rows and header.
    RowBadIgnoreSource,
    RowFieldCount,
    ClauseQuote,
    ClauseRowEnd,
    ClauseNotPrintable,
    ClauseLetterOrDigit,
    ClauseInNumber,
    ClauseDecimalComma,
    HeaderOtherDelimiterDefault,
    HeaderOtherDelimiterNoDecimalComma,
    HeaderOtherDelimiterNoDecimalCommaNorDelimiter,
    HeaderOtherDelimiterSemicolon,
    HeaderOtherDelimiterTry,
    HeaderOtherDelimiterTrySemicolon,
    HeaderTwoProblems,
    HeaderOneOutForOne,
    HeaderStaleAnswers,
    HeaderStaleAnswersOneOut,
    HeaderNamedTwice,
    HeaderNearMisses,
    HeaderLacks,
    HeaderLacksPair,
    HeaderOwnColumns,
    HeaderOwnColumnsOutOfPlace,
    HeaderNone,
    HeaderNoneAfterSep,
    HeaderOnlyBlankRows,
    HeaderOnlyBlankRowsAfterSep,
    SepLineUnusable,
    SepLineAgainstDelimiter,
    SepLineAgainstDecimalComma,
    SepLineNeedsDelimiter,
    DelimiterUnusable,
    DelimiterUnusableDecimalComma,
    WindowRatingTooLarge,
    RowRatingTooLarge,
    WindowSentenceThenAdvice,
    // IEC 60909: how to mend an optional input, why a figure is not given,
    // and the rows of the explanation.
    IecPositive,
    IecNotNegative,
    IecFrequency,
    IecTolerance,
    IecMinAboveMax,
    IecBeyondRange,
    IecNumberPoint,
    IecNumberComma,
    IecUsePoint,
    IecUseComma,
    IecNoUnit,
    IecNeedsXr,
    IecNeedsBothXr,
    IecNeedsTMin,
    IecNeedsBreaking,
    IecRowPage,
    IecRowSqrt3,
    IecRowRatio,
    IecRowComplex,
    IecRowCSource,
    IecRowKt,
    IecRowCVoltage,
    RowIecInput,
    HeaderStaleAnswersIec,
    // Input the batch program cannot read as it stands, and how to mend it.
    SepLineMalformed,
    HeaderUtf16Mark,
    HeaderNulBytes,
    RowFieldCountSplitNumber,
    WindowNoBreakSpace,
    RowNoBreakSpace,
    // The batch program's command line, its files and its run.
    TryHelp,
    Summary,
    SummaryPadded,
    StandardInput,
    StandardOutput,
    FileAtLine,
    FileCannotOpen,
    FileCannotRead,
    FileCannotWrite,
    FileCannotReplace,
    FileCannotCreateIn,
    FileIsFolder,
    FileIsSocket,
    FileNotWritable,
    FileOfAnotherUser,
    FileNameTooLong,
    FileAclNotKept,
    FileLinkTo,
    FolderNotWritable,
    FolderNotWritableFileIs,
    FolderCurrent,
    FolderNamed,
    StandardOutputIsStandardInput,
    StandardOutputIsInput,
    OutputIsInput,
    StandardOutputClosed,
    FileIsDevice,
    SystemError,
    CsvRowTooLong,
    CsvQuoteNeverClosed,
    CsvLoneCarriageReturn,
    CsvUtf16LineEnd,
    CsvQuoteInsideField,
    CsvTextAfterQuote,
    OptionMoreThanOneInput,
    OptionNeedsFileName,
    OptionNeedsCharacter,
    OptionOutputTwice,
    OptionBadDelimiter,
    OptionUnknown,
    OptionAmbiguous,
    OptionTakesNoValue,
    Progress,
    ProgressShare,
    // How names stand in a sentence: listed, quoted, a delimiter in words.
    ListNext,
    ListLast,
    ListOr,
    QuotedText,
    DelimiterATab,
    DelimiterTabs,
    // IEC 60909 on the sheet: why each figure differs from this method's, why
    // the section is left out, its assumptions, and the switchgear verdict.
    IecSheetLead,
    IecWhyC,
    IecWhySource,
    IecWhyTransformer,
    IecWhyKt,
    IecWhyZk,
    IecWhyIk,
    IecWhySk,
    IecWhyKappa,
    IecWhyIp,
    IecWhyIb,
    IecWhyTau,
    IecWhyDc,
    IecWhyDcPct,
    IecWhyAsym,
    IecWhyIth,
    IecWhyOneOut,
    IecChangeOnRowBefore,
    IecLeftOutStopped,
    IecLeftOutIgnored,
    IecLeftOutInput,
    IecLeftOutPageInput,
    IecAssumeFar,
    IecAssumeNoMotors,
    IecAssumeRatedRatio,
    IecDefaultXr,
    IecDefaultRx,
    IecDefaultSourceMin,
    IecDefaultHvRated,
    IecDefaultLvRated,
    IecDefaultTolerance,
    IecDefaultFrequency,
    IecDefaultTk,
    IecDefaultTMin,
    IecDefaultBreakerTau,
    IecDefaultMaking,
    IecCheckMethod,
    IecCheckVerdict,
    IecCheckWithout,
    IecVerdictWithinBreaking,
    IecVerdictWithinMaking,
    IecVerdictWithinAsym,
    IecVerdictCloseBreaking,
    IecVerdictCloseMaking,
    IecVerdictCloseAsym,
    IecVerdictExceedsBreaking,
    IecVerdictExceedsMaking,
    IecVerdictExceedsAsym,
    WindowIecInput,
    // The sheet's own words: its method and assumptions, what a symbol means
    // and how a step is shown, what each section says or why it is left out,
    // and the switchgear's verdict in its table and in the summary.
    SheetMethodPerUnit,
    SheetMethodFactor,
    SheetMethodNoVoltageFactor,
    SheetMethodMagnitudes,
    SheetMethodParallel,
    SheetMethodIgnoredOne,
    SheetMethodIgnoredTwo,
    SheetMethodSourceIncluded,
    SheetMethodReadBack,
    SheetMeaningReadBack,
    SheetMeaningPrimarySide,
    SheetIgnoreTicked,
    SheetIgnoreNotTicked,
    SheetStepFromField,
    SheetStepStoppedHere,
    SheetStepReplaced,
    SheetWorkingNote,
    SheetDiagramWords,
    SheetSwitchgearStopped,
    SheetSwitchgearMethod,
    SheetVerdictWithin,
    SheetVerdictExceeds,
    SheetSummaryWithin,
    SheetSummaryExceeds,
    SheetSummaryIecWithin,
    SheetSummaryIecClose,
    SheetSummaryIecExceeds,
    SheetSummaryNotChecked,
    SheetSourceStopped,
    SheetSourceIgnoredRun,
    SheetSourceRows,
    SheetSourceRowsTicked,
    SheetSourcePlotLeftOut,
    SheetOneOutStopped,
    SheetOneOutMinimum,
    SheetOneOutWords,
    // The sheet's heading and plot, and a PDF refused for its case.
    SheetPlotWords,
    SheetPageWords,
    SheetNotCalculated,
    SheetFingerprint,
    WindowPdfCaseRefused,
    // Opening a case in the window: why a file cannot be opened, and what
    // became of the others when several were given.
    WindowCaseGone,
    WindowCaseNotOpened,
    WindowCasePdfNotOpened,
    WindowCaseFolder,
    WindowCaseTooLarge,
    WindowCaseNotReadAgain,
    WindowCaseInPdf,
    WindowCaseUtf16,
    WindowCaseIsPdf,
    WindowCaseIsArchive,
    WindowCaseIsPicture,
    WindowCaseNotText,
    WindowCaseAtLine,
    WindowCaseNotRegular,
    WindowFilesDropped,
    WindowFilesNamed,
    WindowPdfModuleMissing,
    WindowCaseNoCase,
    // What is wrong with the case a PDF carries, and a case that is not the
    // one its sheet was worked out for.
    WindowCarriedUtf16,
    WindowCarriedIsPdf,
    WindowCarriedIsArchive,
    WindowCarriedIsPicture,
    WindowCarriedNotText,
    WindowCarriedDiffers,
    // The title of a page's sheet whose name says other than what it calculates.
    SheetTitleOfPage,
    // The choice among a file's cases: how many it holds, how many a text
    // looked for finds.
    WindowChooserHolds,
    WindowChooserMatches,
};
inline constexpr std::size_t kSaidCount = static_cast<std::size_t>(Said::WindowChooserMatches) + 1;

// An entry as written: its context for a translator, its text, and for an
// entry with a count, the text for a count of one (`text` is then the form
// for any other count).
struct Sentence {
    std::string_view context;
    std::string_view text;
    std::string_view one = {};
};
const Sentence& SentenceOf(Said said);

// The text of an entry in the user's language: the context, the text as
// written, and for an entry with a count, the count (-1 for none); UTF-8 in
// and out. A translation that has no such entry gives the text back as it
// is; one that has fills "%n" with the count, or leaves it to be filled.
using Translation = std::string (*)(std::string_view context, std::string_view text, long long count);
// Installed by a program that has translations (the window); without one, as
// in the batch program, every entry is said as written, in English.
void SetTranslation(Translation translation);

// The entry with %1, %2 ... replaced by the arguments in order. A "%" that
// names no argument stays as it is.
std::string Say(Said said, std::initializer_list<std::string_view> arguments = {});
// The same for an entry with a count: its form for `count`, "%n" the count.
std::string SayCount(Said said, std::uint64_t count, std::initializer_list<std::string_view> arguments = {});

}  // namespace calc

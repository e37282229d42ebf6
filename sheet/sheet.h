#pragma once

// The calculation sheet: the working of a page's calculation with the user's
// own numbers, step by step, beside the page's one-line diagram; read on
// screen, printed, saved as PDF or copied.

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "calc/iec60909.h"
#include "sheet/case_notes.h"

class QLineEdit;
class QTextBrowser;

namespace pages {
class Page;
}

namespace sheet {

// What the sheet says, worked out from a page's current field texts and box
// on a copy held in memory: the page itself is never written.
struct SheetTable {
    QStringList header;
    QList<QStringList> rows;
    // Each column's share of the line in percent, for a table whose cells
    // hold sentences beside 15-digit numbers; empty: as wide as the cells need.
    QList<int> widths = {};
};

struct DiagramLabel {
    QString field;  // the control whose place the text stands beside
    QString text;   // "Vp = 132 kV", "I = 0.874798796276856 kA"
    bool result = false;
};

// The fault level against the source level, for the plot: MVA on both axes.
struct SourcePlot {
    QList<QPointF> curve;  // (source level, fault level), source rising
    QPointF stated;        // the page's own case
    double ignored = 0;    // the fault level with the source ignored
    QString separator;     // the page's decimal separator, for the axes' numbers
};

struct SheetContent {
    QString title;        // "Calculation sheet – one transformer": what the working works out
    QString works_out;    // "one transformer", "two transformers in parallel"
    QString page_name;    // the page's own name, where it says otherwise
    QString when;         // the date and time it was worked out; on paper, printed or saved
    CaseNotes notes;      // the title block, the breaking current and the IEC 60909 inputs
    QString program;      // the program's name and version, as "Fault Level 1.0.0"
    QString fingerprint;  // the case's short fingerprint (10 hexadecimal digits)
    // The page's results are hidden: its inputs changed since its last
    // "calculate". The working is the same as "calculate" would give.
    bool not_calculated = false;
    QList<DiagramLabel> labels;
    QString diagram_words;  // the diagram in words, for a reader who cannot see it
    SheetTable inputs;
    QString ignore_source;  // the state of "Ignore Source Impedance", in words
    SheetTable working;     // steps numbered 1, 2, 3 ... as shown
    QString working_note;   // how far the shown numbers can be trusted
    SheetTable symbols;     // every symbol the sheet uses: meaning and unit
    QString stop;           // the failure report's words; empty when the run finished
    // The same for paper, where what the page still shows means nothing: what
    // stopped the run, the results it did not reach, the advice.
    QString stop_on_paper;
    SheetTable results;
    // The results read first, rounded to 4 significant digits, with the
    // switchgear's verdict; its words say they are rounded, or that the run
    // stopped (and the table is empty).
    SheetTable summary;
    QString summary_words;
    // What the summary is made of: this method's results rounded, the
    // standard's maximum current as written, and the switchgear's duty (as
    // written) and verdict in short, empty when not checked.
    QList<QStringList> summary_results;
    QString iec_max_ka;
    QString switchgear_duty;
    QString switchgear_verdict;
    QStringList method;
    // The questions asked of the fault level, each a section of its own; a
    // section's words say why it is left out when the calculation stopped.
    bool switchgear_asked = false;  // a breaking current was given
    SheetTable switchgear;
    QStringList switchgear_words;
    std::optional<SourcePlot> source_plot;
    SheetTable source_levels;
    QString source_words;
    bool pair = false;  // two transformers: the one-out section
    SheetTable one_out;
    QString one_out_words;

    // IEC 60909 beside this method: the optional inputs (the standard's
    // defaults where empty), and the whole sentence on an optional input that
    // cannot be used, naming its field, which leaves the standard's figures
    // out: read from the notes.
    calc::IecOptions iec;
    std::optional<QString> iec_problem;
    // The page's case as the standard takes it: none when the calculation
    // stopped or the source is ignored.
    std::optional<calc::IecCase> iec_case;
    bool ticked = false;  // "Ignore Source Impedance"
    QString separator;    // the run's decimal separator
    QString fault_level;  // MVA, as the page shows it
    QString current;      // kA at the secondary bus as the page shows it (for two, the total)
    // Worked out from the above by WorkOutIec: the section's table (each
    // figure beside this method's, then the difference taken apart) and its
    // words (why it is left out, or its assumptions).
    SheetTable iec_table;
    QStringList iec_words;
};

SheetContent WorkOutSheet(pages::Page& page);
// The section "IEC 60909 beside this method" and the switchgear check, worked
// out again from the content's case, its IEC inputs and its breaking current:
// WorkOutSheet ends with it, and a change of those calls it again.
void WorkOutIec(SheetContent& sheet);

// "Fault Level 1.0.0": the program and version that work the sheet out.
QString ProgramAndVersion();
// The first 10 hexadecimal digits (lower case) of a SHA-256 over the page's
// inputs as the case file writes them, its box and the program's version, as
// UTF-8 lines each ended by a line feed: every input of the page's
// calculation as "<control name>=<text>", in the order of the calculation's
// table of quantities (Text1, Text2, Text3, Text9, Text7, and Text8, Text12
// for two transformers); then "Check1=0" or "Check1=1"; then the version
// ("1.0.0"); then each case input that enters the fingerprint and is not
// empty, in the order of calc::kCaseInputs, as "<column>=<text>"
// ("breaking_ka=25", then the IEC 60909 inputs as "xr_t=20"), the column as
// the case file names it for the page. The text is as typed, but a number
// typed with the locale's comma is written with ".".
QString CaseFingerprint(pages::Page& page);

// The sheet as plain text with aligned columns, and as HTML tables.
QString SheetPlainText(const SheetContent& sheet);
// The HTML embeds the diagram's and the source level plot's pictures (data:
// URIs) when they are given.
QString SheetHtml(const SheetContent& sheet, const QImage& diagram = {}, const QImage& plot = {});

// The name Save case and Save as PDF offer for the page's case, before the
// date and the extension: the Location, else the page's own name, as a name
// a file may have (no folder separator, no leading dot).
QString OfferedFileName(pages::Page& page);

// Asks where to save the PDF: the default path given, the chosen one back, or
// an empty text when the user cancelled. Tests replace the file dialog.
using PdfPathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
void SetPdfPathChooser(PdfPathChooser chooser);  // empty: back to the file dialog

// The page's case file, which every PDF of its sheet carries as an
// attachment: the bytes Save case writes, or why they cannot be written.
struct CaseFile {
    QByteArray bytes;
    QString error;  // empty when bytes is the case file
};
using CaseFileSource = std::function<CaseFile(pages::Page& page)>;
// The cases give it; empty (a program without them): PDFs carry no case.
void SetCaseFileSource(CaseFileSource source);

class SheetWindow : public QWidget {
    Q_OBJECT

public:
    explicit SheetWindow(pages::Page& page);

    // Works the sheet out afresh from the page and shows it. The window also
    // does so by itself, soon after each change of the page's inputs, its box
    // or its case notes, and after each "calculate".
    void Refresh();
    const SheetContent& Content() const { return content_; }
    QTextBrowser* View() const { return view_; }

    void Print();
    void SaveAsPdf();
    void Copy();
    // Writes the PDF through a temporary file beside path, renamed at the end;
    // on failure, the reason in words and nothing left behind. On the paper
    // and orientation of `paper` when valid (the print dialog's), else the
    // locale's paper upright. The page's case file goes inside it, named
    // after the PDF with ".csv".
    bool WritePdf(const QString& path, QString* error, const QPageLayout& paper = {}) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RefreshSoon();
    void RefreshIfDue();
    void ShowNotes();
    void NoteEdited();
    QString SuggestedPdfPath() const;
    void SaveAsPdfAt(const QString& suggested);

    pages::Page& page_;
    SheetContent content_;
    QTextBrowser* view_;
    // The case inputs' fields the page has (the title block, the sign-off,
    // the breaking current, the IEC 60909 inputs), and the input each edits.
    QList<QLineEdit*> note_fields_;
    QList<calc::CaseInput> note_inputs_;
    QTimer refresh_timer_;  // coalesces a burst of changes into one refresh
    bool placed_ = false;
};

// Opens the page's one sheet window, or brings it to the front worked out
// afresh.
SheetWindow& OpenSheet(pages::Page& page);

// Every page made from now on opens its sheet on its request (Ctrl+P, the
// background's context menu). A program that offers the sheet calls it once,
// after it makes the application object.
void OfferSheetOnEveryPage();

}  // namespace sheet

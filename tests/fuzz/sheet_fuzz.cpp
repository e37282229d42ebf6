// Fuzzes the calculation sheet's rendering: the content worked out from a
// page, Copy's text and HTML with their pictures, the document on screen and
// the paged document painted into a PDF. Every input must give a sheet in
// finite time (libFuzzer's -timeout catches a loop without end), without a
// crash or a sanitizer's report, and:
// - the text, the HTML and the PDF are never empty;
// - working the same page out twice gives the same text, but for its time.
//
// The first byte chooses the page (bits 0-1), ticks "Ignore Source
// Impedance" (bit 2), runs "calculate" first (bit 3), chooses how the rest
// gives the fields (bit 4) and paints the paged document into a PDF (bit 5,
// the slowest part, so that the rest is fuzzed faster):
// - texts: the rest split at line feeds, one text per input in the order of
//   the page's table, then the breaking current;
// - numbers: per input one byte; below the size of kExtremes it picks one of
//   them, otherwise the next 8 bytes are a double, written with 17 digits.
//   Extremes are the values a screen of numbers must place or refuse: the
//   largest and smallest doubles, subnormals, negatives, zero, and values
//   whose products or squares overflow.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QPdfWriter>
#include <QTextDocument>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "pages/failure_message.h"
#include "pages/layout.h"
#include "pages/page.h"
#include "pages/pages.h"
#include "sheet/case_notes.h"
#include "sheet/document.h"
#include "sheet/sheet.h"

namespace {

constexpr double kExtremes[] = {
    DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, std::numeric_limits<double>::denorm_min(),
    1e-310,  0.0,      -0.0,    1e307,    1.7e308,
    1e200,   1e154,    1e-154,  1e-300,   1,
    -1,      100,      132,     33,       10,
    1e15,    0.001,
};

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    QString Text() {
        const std::size_t start = at_;
        while (at_ < size_ && data_[at_] != '\n') ++at_;
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(data_ + start), static_cast<qsizetype>(at_ - start));
        if (at_ < size_) ++at_;
        return text;
    }

    QString Number() {
        if (at_ >= size_) return {};
        const std::uint8_t pick = data_[at_++];
        double value = 0;
        if (pick < std::size(kExtremes)) {
            value = kExtremes[pick];
        } else if (size_ - at_ >= sizeof value) {
            std::memcpy(&value, data_ + at_, sizeof value);
            at_ += sizeof value;
        } else {
            return QString::number(pick);
        }
        // A NaN or an infinity has no text a user types as a number: the
        // page reads its own words for them.
        return QString::number(value, 'g', 17);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    // A stopped run reports itself in a message box on the page; the sheet
    // says the same in its own words, which is what is fuzzed here.
    pages::SetFailureReporter([](pages::Page&, const pages::FailureReport&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr pages::PageId kPages[] = {pages::PageId::Form1, pages::PageId::Form2, pages::PageId::Form3,
                                               pages::PageId::Form1};
    const std::uint8_t how = data[0];
    pages::Page& page = pages::GetPage(kPages[how & 3]);
    const pages::PageLayout& layout = page.Layout();
    Reader reader(data, size);
    const bool numbers = (how & 16) != 0;

    for (const calc::QuantityRow& row : layout.table->Rows()) {
        if (row.result) continue;
        page.SetText(row.control, numbers ? reader.Number() : reader.Text());
    }
    sheet::CaseNotes notes = sheet::NotesOf(page).Notes();
    notes[calc::CaseInput::BreakingCurrent] = numbers ? reader.Number() : reader.Text();
    sheet::NotesOf(page).SetNotes(notes);
    if (auto* box = page.findChild<QCheckBox*>()) box->setChecked((how & 4) != 0);
    if (how & 8) (void)page.RunCalculation();

    const sheet::SheetContent content = sheet::WorkOutSheet(page);
    const QString text = sheet::SheetPlainText(content);
    Require(!text.isEmpty(), "a sheet without text");
    sheet::SheetContent again = sheet::WorkOutSheet(page);
    again.when = content.when;  // worked out a moment later
    Require(sheet::SheetPlainText(again) == text, "the same page worked out otherwise");

    const QString html =
        sheet::SheetHtml(content, sheet::DiagramImage(content, layout, 48), sheet::PlotImage(content, 48));
    Require(!html.isEmpty(), "a sheet without HTML");

    delete sheet::SheetDocument(content, layout, nullptr);

    if ((how & 32) == 0) return 0;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        sheet::PaintSheet(content, layout, writer);
    }
    Require(pdf.data().startsWith("%PDF"), "a sheet painted into no PDF");
    return 0;
}

#include "cases/file.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QUtf8StringView>
#include <algorithm>
#include <string>
#include <variant>

#include "batch/answers.h"
#include "batch/csv_cases.h"
#include "calc/calc.h"
#include "calc/catalogue.h"
#include "cases/cases.h"
#include "csv/csv.h"
#include "pages/page.h"

namespace cases {

namespace {

// The delimiter faultlevel-batch reads and writes by default.
constexpr char kDelimiter = ',';

bool IsPairPage(const pages::Page& page) { return page.Layout().table == &calc::kParallelPairTable; }

const calc::CalculationTable& TableOf(bool pair) {
    return pair ? calc::kParallelPairTable : calc::kSingleTransformerTable;
}

QString LocaleSeparator() { return QString::fromStdString(calc::LocaleDecimalSeparator()); }

bool IsNumber(const QString& text, const QString& separator) {
    return std::holds_alternative<double>(calc::NumberFromText(text.toStdString(), separator.toStdString()));
}

// A number under `from` written with `to`; any other text as it is, so the
// file keeps what the user typed.
QString WithSeparator(const QString& text, const QString& from, const QString& to) {
    if (from == to || !IsNumber(text, from)) return text;
    return QString(text).replace(from, to);
}

// A field's text for the file, whose numbers are written with ".". A text
// the page refuses but "." would read as a number ("1.500" under a comma
// locale is 1.5 in the file) is refused here too: saved as typed it would
// become a number the page never showed, a thousand times too small.
QString ForFile(const QString& text, const QString& separator, const QString& label) {
    const QString point = QStringLiteral(".");
    if (separator != point && !IsNumber(text, separator) && IsNumber(text, point)) {
        throw batch::CsvError{0, calc::Say(calc::Said::WindowSaveMisread,
                                           {text.toStdString(), label.toStdString(), separator.toStdString()})};
    }
    return QString::fromStdString(calc::TextForFile(text.toStdString(), separator.toStdString()));
}

// A number or marked text of the file as the page types it. A file whose
// numbers use "," (faultlevel-batch --decimal-comma) was typed by hand, with
// no marks.
QString FromFile(const QString& text, const QString& point, const QString& separator) {
    if (point != QStringLiteral(".")) return WithSeparator(text, point, separator);
    return QString::fromStdString(calc::TextFromFile(text.toStdString(), separator.toStdString()));
}

std::string Utf8(const QString& text) { return text.toStdString(); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QByteArray CaseFileBytes(pages::Page& page) {
    const bool pair = IsPairPage(page);
    const calc::CalculationTable& table = TableOf(pair);
    const QString separator = LocaleSeparator();
    const QString point = QStringLiteral(".");
    const sheet::CaseNotes& notes = sheet::NotesOf(page).Notes();

    // The one row as an input to faultlevel-batch...
    batch::StringSink input;
    {
        batch::CsvWriter writer(input, kDelimiter);
        const std::vector<batch::InputColumn> columns = batch::InputColumns(pair);
        for (const batch::InputColumn& column : columns) writer.Field(column.name);
        // After the inputs and the box, the case inputs the page's kind of
        // case has, in their table's order.
        writer.Field(batch::kIgnoreSourceColumn);
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (calc::OnCase(row, pair)) writer.Field(calc::ColumnOf(row, pair));
        }
        writer.EndRecord();
        for (const batch::InputColumn& column : columns) {
            const std::string_view control = table.Control(column.quantity);
            const pages::ControlRow* row = page.Row(control);
            const QString label = row ? QString::fromUtf8(row->accessible_name) : QUtf8StringView(control).toString();
            writer.Field(Utf8(ForFile(page.Text(control), separator, label)));
        }
        writer.Field(page.Fields().CheckValue() == 1 ? "1" : "0");
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (!calc::OnCase(row, pair)) continue;
            const QString& text = notes[row.input];
            writer.Field(Utf8(row.check == calc::InputCheck::Text
                                  ? text
                                  : ForFile(text, separator, QUtf8StringView(calc::LabelOf(row, pair)).toString())));
        }
        writer.EndRecord();
        writer.Flush();
    }
    // ...and the file is the program's output on it, with the case's
    // fingerprint: its bytes are the program's own, which reads it back and
    // writes it unchanged (the fingerprint filled anew, as the results are).
    batch::MemorySource source(input.text);
    batch::CsvReader reader(source, kDelimiter);
    batch::StringSink output;
    batch::CsvWriter writer(output, kDelimiter);
    batch::RunCases(reader, writer, batch::CaseOptions{.fingerprint = true});
    return QByteArray::fromStdString(output.text);
}

namespace {

// The delimiter of a file without a "sep=" line, from its first line: a
// spreadsheet or faultlevel-batch --decimal-comma writes ";" (a window has no
// --delimiter to give), another program perhaps tabs.
char DelimiterOf(const QByteArray& bytes) {
    QByteArray first = bytes.left(bytes.indexOf('\n'));
    if (first.startsWith("\xEF\xBB\xBF")) first.remove(0, 3);
    if (first.startsWith("sep=") || first.contains(kDelimiter)) return kDelimiter;
    if (first.contains(';')) return ';';
    if (first.contains('\t')) return '\t';
    return kDelimiter;
}

}  // namespace

namespace {

std::string_view ViewOf(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// Between a row's texts in ReadCases::texts: no CSV field a person types holds it.
constexpr char kBetweenTexts = '\x1f';

// One row as the page takes it, in the page's locale.
PageCase CaseOf(const batch::CaseFile& file, const batch::CaseInputs& row, char delimiter) {
    const QString separator = LocaleSeparator();
    // The file's numbers: with "," where ";" stands between the columns, as
    // faultlevel-batch --decimal-comma writes them; with "." otherwise.
    const QString point = delimiter == ';' ? QStringLiteral(",") : QStringLiteral(".");
    PageCase page_case;
    page_case.pair = file.pair;
    for (const batch::InputColumn& input : batch::InputColumns(file.pair)) {
        page_case.inputs[static_cast<std::size_t>(input.quantity)] =
            FromFile(FromUtf8(row.texts[static_cast<std::size_t>(input.quantity)]), point, separator);
    }
    page_case.ignore_source = batch::CheckValueOf(row.ignore_source) == 1;
    for (const calc::CaseInputRow& input : calc::kCaseInputs) {
        const QString text = FromUtf8(row.case_inputs[static_cast<std::size_t>(input.input)]);
        page_case.notes[input.input] = input.check == calc::InputCheck::Text ? text : FromFile(text, point, separator);
    }
    page_case.has_prepared_by = file.has_case_input[static_cast<std::size_t>(calc::CaseInput::PreparedBy)];
    page_case.has_location = file.has_case_input[static_cast<std::size_t>(calc::CaseInput::Location)];
    // Named by the first column the program does not read, a substation's
    // name say.
    page_case.name = file.other_columns.empty() ? QString() : FromUtf8(row.other.front()).trimmed();
    return page_case;
}

// The verdicts an earlier run wrote, which the cases do not read but a
// choice among them is made by ("exceeds"): the switchgear's duty and, with
// IEC 60909, its duty by the standard. Read beside the cases, line by line,
// by a reader of their own.
class Verdicts {
public:
    Verdicts(const QByteArray& bytes, char delimiter) : source_(ViewOf(bytes)), reader_(source_, delimiter) {
        if (const std::optional<char> named = reader_.Preamble().delimiter) reader_.SetDelimiter(*named);
        while (reader_.Next(record_)) {
            if (record_.Blank()) continue;
            const batch::Questions asked{.duty = true, .iec = true};
            for (const batch::AnswerColumn& column : batch::AnswerColumns(asked)) {
                if (column.answer != batch::Answer::Duty && column.answer != batch::Answer::IecDuty) continue;
                for (std::size_t i = 0; i < record_.Size(); ++i) {
                    if (record_.Field(i) != column.name) continue;
                    names_ << FromUtf8(std::string(column.name));
                    at_.push_back(i);
                }
            }
            break;
        }
    }
    // The verdict columns the header has, in the order written.
    const QStringList& Names() const { return names_; }
    // The row's texts of them: the row starts on `line`, after the last asked.
    std::vector<std::string> Of(std::uint64_t line) {
        std::vector<std::string> texts(at_.size());
        if (at_.empty()) return texts;
        while (record_.Line() < line && reader_.Next(record_)) {
        }
        if (record_.Line() != line) return texts;
        for (std::size_t i = 0; i < at_.size(); ++i) {
            if (at_[i] < record_.Size()) texts[i] = std::string(record_.Field(at_[i]));
        }
        return texts;
    }

private:
    batch::MemorySource source_;
    batch::CsvReader reader_;
    batch::CsvRecord record_;
    QStringList names_;
    std::vector<std::size_t> at_;  // their fields in a row
};

}  // namespace

// Read in one pass that keeps, of each row, only what the choice among the
// rows shows: a screening of half a million rows takes a few times its own
// size, and the row chosen is read again whole.
ReadCases ReadCaseBytes(const QByteArray& bytes) {
    ReadCases read;
    read.bytes = bytes;
    batch::MemorySource source(ViewOf(bytes));
    batch::CsvReader reader(source, DelimiterOf(bytes));
    std::vector<std::uint64_t> lines;
    std::vector<bool> named;
    std::vector<std::string> first;  // the first row's texts, to see which differ
    std::string joined;
    std::vector<batch::InputColumn> inputs;
    // Room for every line: growing the lists would copy them over and over.
    const auto line_ends = static_cast<qsizetype>(std::count(bytes.cbegin(), bytes.cend(), '\n'));
    read.names.reserve(line_ends);
    read.texts.reserve(line_ends);
    try {
        Verdicts verdicts(bytes, reader.Delimiter());
        (void)batch::ReadCaseFile(reader, [&](const batch::CaseFile& file, const batch::CaseInputs& row) {
            if (!batch::CheckValueOf(row.ignore_source)) {
                throw batch::CsvError{row.line, std::string(batch::kBadIgnoreSource) +
                                                    " (write 1 to ignore the source, 0 or nothing not to)"};
            }
            if (lines.empty()) {
                inputs = batch::InputColumns(file.pair);
                read.pair = file.pair;
                if (!file.other_columns.empty()) read.name_column = FromUtf8(file.other_columns.front());
                for (const batch::InputColumn& input : inputs) read.columns << FromUtf8(std::string(input.name));
                read.columns << FromUtf8(std::string(batch::kIgnoreSourceColumn))
                             << FromUtf8(std::string(calc::CaseInputRowOf(calc::CaseInput::BreakingCurrent).column));
                read.columns << verdicts.Names();
                read.varies = QList<bool>(read.columns.size(), false);
            }
            joined.clear();
            std::size_t at = 0;
            const auto add = [&](const std::string& text) {
                if (at > 0) joined += kBetweenTexts;
                const std::size_t from = joined.size();
                joined += text;
                // A field holding the mark itself would shift the columns after it.
                std::replace(joined.begin() + static_cast<std::ptrdiff_t>(from), joined.end(), kBetweenTexts, ' ');
                if (lines.empty()) {
                    first.push_back(text);
                } else if (!read.varies[static_cast<qsizetype>(at)] && first[at] != text) {
                    read.varies[static_cast<qsizetype>(at)] = true;
                }
                ++at;
            };
            for (const batch::InputColumn& input : inputs) add(row.texts[static_cast<std::size_t>(input.quantity)]);
            add(row.ignore_source);
            add(row.case_inputs[static_cast<std::size_t>(calc::CaseInput::BreakingCurrent)]);
            for (const std::string& verdict : verdicts.Of(row.line)) add(verdict);
            read.texts.push_back(QString::fromStdString(joined));
            const QString name = file.other_columns.empty() ? QString() : FromUtf8(row.other.front()).trimmed();
            named.push_back(!name.isEmpty());
            read.names.push_back(name.isEmpty() ? QCoreApplication::translate("cases", "Line %1").arg(row.line) : name);
            lines.push_back(row.line);
            return true;
        });
    } catch (const batch::CsvError& error) {
        read = ReadCases{};
        read.error =
            QString::fromStdString(calc::Say(calc::Said::WindowCaseAtLine, {std::to_string(error.line), error.what}));
        return read;
    }
    if (read.names.isEmpty()) {
        read.error = QString::fromStdString(
            calc::Say(calc::Said::WindowCaseAtLine, {"2", calc::Say(calc::Said::WindowCaseNoCase)}));
        return read;
    }
    // Rows of one name (a substation screened twice) are told apart by line;
    // counted once, so that a long screening is named in one pass.
    QHash<QString, qsizetype> uses;
    uses.reserve(read.names.size());
    for (const QString& name : std::as_const(read.names)) ++uses[name];
    for (qsizetype i = 0; i < read.names.size(); ++i) {
        if (named[static_cast<std::size_t>(i)] && uses.value(read.names.at(i)) > 1) {
            const std::uint64_t line = lines[static_cast<std::size_t>(i)];
            read.names[i] = QStringLiteral("%1 (line %2)").arg(read.names.at(i)).arg(line);
        }
    }
    return read;
}

QStringView ReadCases::Text(qsizetype row, qsizetype column) const {
    QStringView rest = texts.at(row);
    for (qsizetype i = 0; i < column; ++i) {
        const qsizetype next = rest.indexOf(QLatin1Char(kBetweenTexts));
        if (next < 0) return {};
        rest = rest.mid(next + 1);
    }
    const qsizetype end = rest.indexOf(QLatin1Char(kBetweenTexts));
    return end < 0 ? rest : rest.left(end);
}

std::optional<PageCase> CaseAt(const ReadCases& read, qsizetype index) {
    batch::MemorySource source(ViewOf(read.bytes));
    batch::CsvReader reader(source, DelimiterOf(read.bytes));
    std::optional<PageCase> page_case;
    qsizetype at = 0;
    try {
        (void)batch::ReadCaseFile(reader, [&](const batch::CaseFile& file, const batch::CaseInputs& row) {
            if (at++ < index) return true;
            page_case = CaseOf(file, row, reader.Delimiter());
            return false;
        });
    } catch (const batch::CsvError&) {
        // The bytes were read whole before; an error now means none is to be had.
        return std::nullopt;
    }
    return page_case;
}

void FillPage(pages::Page& page, const PageCase& page_case) {
    const calc::CalculationTable& table = TableOf(page_case.pair);
    for (const batch::InputColumn& input : batch::InputColumns(page_case.pair)) {
        page.SetText(table.Control(input.quantity), page_case.inputs[static_cast<std::size_t>(input.quantity)]);
    }
    if (auto* box = page.ControlAs<QCheckBox>("Check1")) box->setChecked(page_case.ignore_source);
    // As after any change of an input, though every text may be the same.
    page.HideResults();
    sheet::CaseNotes notes = page_case.notes;
    // "Prepared by" is the user's own name: a file without the column (a
    // batch screening) leaves it as it is.
    if (!page_case.has_prepared_by)
        notes[calc::CaseInput::PreparedBy] = sheet::NotesOf(page).Notes()[calc::CaseInput::PreparedBy];
    // A screening's row is known by its name: the sheet says which it is.
    if (!page_case.has_location) notes[calc::CaseInput::Location] = page_case.name;
    sheet::NotesOf(page).SetNotes(notes);
}

}  // namespace cases

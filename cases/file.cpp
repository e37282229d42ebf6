#include "cases/file.h"

#include <QCheckBox>
#include <QUtf8StringView>
#include <string>
#include <variant>

#include "batch/cases.h"
#include "batch/csv.h"
#include "calc/calc.h"
#include "cases/cases.h"
#include "pages/page.h"

namespace cases {

namespace {

// The delimiter faultlevel-batch reads and writes by default.
constexpr char kDelimiter = ',';

bool IsPairPage(const pages::Page& page) {
    return page.Layout().calculation == pages::CalculationWith{&calc::RunParallelPairWith};
}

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
    if (separator == point || IsNumber(text, separator)) return WithSeparator(text, separator, point);
    if (IsNumber(text, point)) {
        throw batch::CsvError{0, QStringLiteral("\u201c%1\u201d in \u201c%2\u201d is not a number here, but the file, "
                                                "which writes numbers with \u201c.\u201d, would read it as one. "
                                                "Mend the field (the calculation's report says how), then save "
                                                "again. Nothing was saved")
                                     .arg(text, label)
                                     .toStdString()};
    }
    return text;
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
        // After the inputs and the box, the case inputs, in their table's order.
        writer.Field(batch::kIgnoreSourceColumn);
        for (const calc::CaseInputRow& row : calc::kCaseInputs) writer.Field(row.column);
        writer.EndRecord();
        for (const batch::InputColumn& column : columns) {
            const std::string_view control = table.Control(column.quantity);
            const pages::ControlRow* row = page.Row(control);
            const QString label = row ? QString::fromUtf8(row->accessible_name) : QUtf8StringView(control).toString();
            writer.Field(Utf8(ForFile(page.Text(control), separator, label)));
        }
        writer.Field(page.Fields().CheckValue() == 1 ? "1" : "0");
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            const QString& text = sheet::NoteText(notes, row.input);
            writer.Field(Utf8(row.check == calc::InputCheck::Text
                                  ? text
                                  : ForFile(text, separator, QUtf8StringView(row.label).toString())));
        }
        writer.EndRecord();
        writer.Flush();
    }
    // ...and the file is the program's output on it: its bytes are the
    // program's own, which reads it back and writes it unchanged.
    batch::MemorySource source(input.text);
    batch::CsvReader reader(source, kDelimiter);
    batch::StringSink output;
    batch::CsvWriter writer(output, kDelimiter);
    batch::RunCases(reader, writer, batch::CaseOptions{});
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

ReadCases ReadCaseBytes(const QByteArray& bytes) {
    ReadCases read;
    const std::string text = bytes.toStdString();
    batch::MemorySource source(text);
    batch::CsvReader reader(source, DelimiterOf(bytes));
    batch::CaseFile file;
    try {
        file = batch::ReadCaseFile(reader);
    } catch (const batch::CsvError& error) {
        read.error = QStringLiteral("line %1: %2").arg(error.line).arg(FromUtf8(error.what));
        return read;
    }
    if (file.cases.empty()) {
        read.error = QStringLiteral(
            "line 2: the file names its columns but holds no case (each row after the first line is a case)");
        return read;
    }
    const QString separator = LocaleSeparator();
    // The file's numbers: with "," where ";" stands between the columns, as
    // faultlevel-batch --decimal-comma writes them; with "." otherwise.
    const QString point = reader.Delimiter() == ';' ? QStringLiteral(",") : QStringLiteral(".");
    for (const batch::CaseInputs& row : file.cases) {
        const std::optional<int> box = batch::CheckValueOf(row.ignore_source);
        if (!box) {
            read.error = QStringLiteral("line %1: %2 (write 1 to ignore the source, 0 or nothing not to)")
                             .arg(row.line)
                             .arg(FromUtf8(std::string(batch::kBadIgnoreSource)));
            read.cases.clear();
            read.names.clear();
            return read;
        }
        PageCase page_case;
        page_case.pair = file.pair;
        for (const batch::InputColumn& input : batch::InputColumns(file.pair)) {
            page_case.inputs[static_cast<std::size_t>(input.quantity)] =
                WithSeparator(FromUtf8(row.texts[static_cast<std::size_t>(input.quantity)]), point, separator);
        }
        page_case.ignore_source = *box == 1;
        for (const calc::CaseInputRow& input : calc::kCaseInputs) {
            const QString text = FromUtf8(row.case_inputs[static_cast<std::size_t>(input.input)]);
            sheet::NoteText(page_case.notes, input.input) =
                input.check == calc::InputCheck::Text ? text : WithSeparator(text, point, separator);
        }
        page_case.has_prepared_by = file.has_case_input[static_cast<std::size_t>(calc::CaseInput::PreparedBy)];
        read.cases.push_back(page_case);
        // Named by the first column the program does not read, a
        // substation's name say, else by its line.
        QString name = file.other_columns.empty() ? QString() : FromUtf8(row.other.front()).trimmed();
        if (name.isEmpty()) name = QStringLiteral("Line %1").arg(row.line);
        read.names.push_back(name);
    }
    // Rows of one name (a substation screened twice) are told apart by line.
    QStringList unique = read.names;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        if (read.names.count(read.names.at(i)) > 1 && !read.names.at(i).startsWith(QStringLiteral("Line "))) {
            const auto line = file.cases[static_cast<std::size_t>(i)].line;
            unique[i] = QStringLiteral("%1 (line %2)").arg(read.names.at(i)).arg(line);
        }
    }
    read.names = unique;
    return read;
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
    if (!page_case.has_prepared_by) notes.prepared_by = sheet::NotesOf(page).Notes().prepared_by;
    sheet::NotesOf(page).SetNotes(notes);
}

}  // namespace cases

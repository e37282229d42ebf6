// Fuzzes the CSV reader and writer, and the cases read through them.
//
// The first byte picks the delimiter (low two bits) and how the bytes reach
// the reader (the rest); the other bytes are the input. Every input must be
// either read or refused with a line number within the input, never a crash:
// - read whole and read in small pieces through a small block, the outcome is
//   the same (preamble and records, or the same refusal);
// - the preamble (a byte-order mark, a line "sep=C") agrees with a plain
//   reading of it written here, and acceptance and records with a plain
//   byte-at-a-time reading of the grammar, whatever bytes the fields hold;
// - the records written out and read back are the same records, with no
//   preamble read into them;
// - the cases run on the input either finish, are refused at a line, or meet
//   options that disagree with the "sep=" line, the same whether the input is
//   read whole or in pieces; a run that finishes writes back the mark and the
//   line, one output row a case, and reads back.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_cases.h"
#include "csv/csv.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Outcome {
    batch::CsvPreamble preamble;
    std::optional<Records> records;  // empty when refused
    std::uint64_t line = 0;
    std::string what;
};

bool operator==(const batch::CsvPreamble& a, const batch::CsvPreamble& b) {
    return a.byte_order_mark == b.byte_order_mark && a.delimiter == b.delimiter;
}

void Require(bool holds, const char* what, std::string_view input) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n  input (%zu bytes): \"", what, input.size());
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fputs("\"\n", stderr);
    std::abort();
}

// A delimiter a "sep=" line may set for the reader.
bool Settable(char delimiter) { return delimiter != '"'; }

// Reads the records, with the delimiter a "sep=" line sets if it names one
// the reader can take.
Outcome Read(std::string_view input, char delimiter, std::size_t chunk, std::size_t block) {
    batch::MemorySource source(input, chunk);
    batch::CsvReader reader(source, delimiter, block);
    Outcome outcome;
    Records records;
    batch::CsvRecord record;
    try {
        outcome.preamble = reader.Preamble();
        if (outcome.preamble.delimiter && Settable(*outcome.preamble.delimiter)) {
            reader.SetDelimiter(*outcome.preamble.delimiter);
        }
        while (reader.Next(record)) {
            std::vector<std::string>& fields = records.emplace_back();
            for (std::size_t i = 0; i < record.Size(); ++i) fields.emplace_back(record.Field(i));
        }
        outcome.records = std::move(records);
    } catch (const batch::CsvError& error) {
        outcome.line = error.line;
        outcome.what = error.what;
    }
    return outcome;
}

// The preamble read plainly: the mark, then "sep=C" with C neither CR nor LF
// and LF, CR LF or the end after it; the bytes it takes.
std::size_t PlainPreamble(std::string_view s, batch::CsvPreamble& preamble) {
    std::size_t taken = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") {
        preamble.byte_order_mark = true;
        taken = 3;
    }
    const std::string_view line = s.substr(taken);
    if (line.size() < 5 || line.substr(0, 4) != "sep=" || line[4] == '\r' || line[4] == '\n') return taken;
    std::size_t end = 0;
    if (line.size() == 5) {
        end = 0;
    } else if (line[5] == '\n') {
        end = 1;
    } else if (line.size() > 6 && line[5] == '\r' && line[6] == '\n') {
        end = 2;
    } else {
        return taken;
    }
    preamble.delimiter = line[4];
    return taken + 5 + end;
}

// The grammar one byte at a time, with no look-ahead and no stretches.
std::optional<Records> GrammarRead(std::string_view s, char delimiter) {
    enum { Start, Bare, Quoted, QuoteSeen, CarriageReturn } state = Start;
    Records records;
    std::vector<std::string> fields;
    std::string field;
    const auto end_field = [&] {
        fields.push_back(field);
        field.clear();
        state = Start;
    };
    const auto end_record = [&] {
        end_field();
        records.push_back(fields);
        fields.clear();
    };
    for (const char c : s) {
        switch (state) {
            case Start:
            case Bare:
                if (c == '"' && state == Start) {
                    state = Quoted;
                } else if (c == '"') {
                    return std::nullopt;
                } else if (c == delimiter) {
                    end_field();
                } else if (c == '\n') {
                    end_record();
                } else if (c == '\r') {
                    state = CarriageReturn;
                } else {
                    field += c;
                    state = Bare;
                }
                break;
            case Quoted:
                if (c == '"') {
                    state = QuoteSeen;
                } else {
                    field += c;
                }
                break;
            case QuoteSeen:
                if (c == '"') {
                    field += c;
                    state = Quoted;
                } else if (c == delimiter) {
                    end_field();
                } else if (c == '\n') {
                    end_record();
                } else if (c == '\r') {
                    state = CarriageReturn;
                } else {
                    return std::nullopt;
                }
                break;
            case CarriageReturn:
                if (c != '\n') return std::nullopt;
                end_record();
                break;
        }
    }
    if (state == Quoted) return std::nullopt;
    // A carriage return that ends the input ends its last line.
    if (state == CarriageReturn) {
        end_record();
        return records;
    }
    // Input that ends without a line end ends its last record.
    if (state != Start || !fields.empty()) end_record();
    return records;
}

std::string Written(const Records& records, char delimiter) {
    batch::StringSink sink;
    batch::CsvWriter writer(sink, delimiter, 4096);
    for (const std::vector<std::string>& fields : records) {
        for (const std::string& field : fields) writer.Field(field);
        writer.EndRecord();
    }
    writer.Flush();
    return sink.text;
}

struct CasesOutcome {
    std::string output;
    batch::CaseCounts counts;
    std::uint64_t line = 0;  // of the refusal; 0 when the cases ran
    std::string conflict;    // options that disagree with the input
};

CasesOutcome RunCasesOn(std::string_view input, char delimiter, std::string_view separator, bool delimiter_given,
                        bool iec, bool fingerprint, std::size_t chunk, std::size_t block) {
    batch::MemorySource source(input, chunk);
    batch::CsvReader reader(source, delimiter, block);
    batch::StringSink sink;
    batch::CsvWriter writer(sink, delimiter, 256);
    CasesOutcome outcome;
    try {
        outcome.counts = batch::RunCases(
            reader, writer,
            {.separator = separator, .delimiter_given = delimiter_given, .iec = iec, .fingerprint = fingerprint});
        Require(outcome.counts.stopped <= outcome.counts.cases, "more cases stopped than ran", input);
        outcome.output = sink.text;
    } catch (const batch::CsvError& error) {
        outcome.line = error.line;
        Require(!error.what.empty(), "cases refused without saying why", input);
    } catch (const batch::OptionConflict& conflict) {
        outcome.conflict = conflict.what;
        Require(!conflict.what.empty(), "options refused without saying why", input);
    }
    return outcome;
}

// A file's cases as one opened in the window reads them: all at once, or
// handed over one by one and stopped at a row.
struct CaseFileOutcome {
    std::vector<batch::CaseInputs> cases;
    std::uint64_t line = 0;  // of the refusal; 0 when read
};

CaseFileOutcome ReadCaseFileOn(std::string_view input, char delimiter, std::size_t chunk, std::size_t block) {
    batch::MemorySource source(input, chunk);
    batch::CsvReader reader(source, delimiter, block);
    CaseFileOutcome outcome;
    try {
        outcome.cases = batch::ReadCaseFile(reader).cases;
    } catch (const batch::CsvError& error) {
        outcome.line = error.line;
        Require(!error.what.empty(), "cases of a file refused without saying why", input);
    } catch (const batch::OptionConflict&) {
        Require(false, "a file's cases refused for options none gave", input);
    }
    return outcome;
}

std::optional<batch::CaseInputs> CaseAt(std::string_view input, char delimiter, std::size_t index) {
    batch::MemorySource source(input);
    batch::CsvReader reader(source, delimiter);
    std::optional<batch::CaseInputs> found;
    std::size_t at = 0;
    (void)batch::ReadCaseFile(reader, [&](const batch::CaseFile&, const batch::CaseInputs& row) {
        if (at++ < index) return true;
        found = row;
        return false;
    });
    return found;
}

bool SameCase(const batch::CaseInputs& a, const batch::CaseInputs& b) {
    return a.line == b.line && a.texts == b.texts && a.ignore_source == b.ignore_source &&
           a.case_inputs == b.case_inputs && a.other == b.other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr char kDelimiters[] = {',', ';', '\t', '|'};
    const char delimiter = kDelimiters[data[0] & 3];
    const std::size_t chunk = 1 + (data[0] >> 2) % 7;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::uint64_t lines = 1;
    for (const char c : input) lines += c == '\n';

    const Outcome whole = Read(input, delimiter, SIZE_MAX, 8192);
    const Outcome pieces = Read(input, delimiter, chunk, 5);
    Require(whole.preamble == pieces.preamble && whole.records == pieces.records && whole.line == pieces.line &&
                whole.what == pieces.what,
            "read in pieces, the input reads otherwise than whole", input);

    batch::CsvPreamble plain;
    const std::string_view body = input.substr(PlainPreamble(input, plain));
    Require(whole.preamble == plain, "read another preamble than the plain reading gives", input);
    const char read_with = plain.delimiter && Settable(*plain.delimiter) ? *plain.delimiter : delimiter;
    const std::optional<Records> grammar = GrammarRead(body, read_with);
    if (!whole.records) {
        Require(!grammar.has_value(), "refused an input of the grammar", input);
        Require(whole.line >= 1 && whole.line <= lines, "refused at a line outside the input", input);
        Require(!whole.what.empty(), "refused without saying why", input);
    } else {
        Require(grammar.has_value(), "read an input outside the grammar", input);
        Require(*whole.records == *grammar, "read other records than the grammar gives", input);
        const std::string written = Written(*whole.records, read_with);
        const Outcome again = Read(written, read_with, SIZE_MAX, 8192);
        Require(again.records == whole.records, "records written and read back differ", input);
        Require(again.preamble == batch::CsvPreamble{}, "records written read back as a preamble", input);
    }

    // The cases: done, refused at a line of the input, or refused for options
    // that disagree with it; the same whether read whole or in pieces. The
    // delimiter counts as chosen by the user in one input of two, and the
    // currents of IEC 60909 and the fingerprint are each asked for in one of two.
    const std::string_view separator = delimiter == ';' ? "," : ".";
    const bool delimiter_given = (data[0] & 0x80) != 0;
    const bool iec = (data[0] & 0x40) != 0;
    const bool fingerprint = (data[0] & 0x20) != 0;
    const CasesOutcome cases_whole =
        RunCasesOn(input, delimiter, separator, delimiter_given, iec, fingerprint, SIZE_MAX, 8192);
    const CasesOutcome cases_pieces =
        RunCasesOn(input, delimiter, separator, delimiter_given, iec, fingerprint, chunk, 7);
    Require(cases_whole.output == cases_pieces.output && cases_whole.line == cases_pieces.line &&
                cases_whole.conflict == cases_pieces.conflict,
            "read in pieces, the cases come out otherwise than read whole", input);
    if (!cases_whole.conflict.empty()) {
        Require(plain.delimiter.has_value() && *plain.delimiter != delimiter,
                "options refused without a sep= line that disagrees", input);
    } else if (cases_whole.line == 0) {
        Require(whole.records.has_value(), "cases ran on an input the reader refuses", input);
        const Outcome output = Read(cases_whole.output, delimiter, SIZE_MAX, 4096);
        Require(output.records.has_value(), "the cases' output does not read back", input);
        Require(output.preamble == plain, "the output does not start as the input does", input);
        Require(output.records->size() == cases_whole.counts.cases + 1, "not one output row a case", input);
    } else {
        Require(cases_whole.line <= lines, "cases refused at a line outside the input", input);
    }

    // A file's cases read whole, in pieces, and one row at a time up to a
    // row: the same cases, the row stopped at the whole reading's.
    const CaseFileOutcome file_whole = ReadCaseFileOn(input, delimiter, SIZE_MAX, 8192);
    const CaseFileOutcome file_pieces = ReadCaseFileOn(input, delimiter, chunk, 7);
    Require(file_whole.line == file_pieces.line && file_whole.cases.size() == file_pieces.cases.size(),
            "read in pieces, a file's cases come out otherwise than read whole", input);
    if (file_whole.line == 0) {
        for (std::size_t i = 0; i < file_whole.cases.size(); ++i) {
            Require(SameCase(file_whole.cases[i], file_pieces.cases[i]), "read in pieces, a case differs", input);
        }
        const std::size_t index = file_whole.cases.empty() ? 0 : data[0] % file_whole.cases.size();
        const std::optional<batch::CaseInputs> one = CaseAt(input, delimiter, index);
        Require(one.has_value() == !file_whole.cases.empty(), "a row read alone is missing", input);
        if (one) Require(SameCase(*one, file_whole.cases[index]), "a row read alone differs", input);
    } else {
        Require(file_whole.line <= lines, "a file's cases refused at a line outside the input", input);
    }
    return 0;
}

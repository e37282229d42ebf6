// Fuzzes the CSV reader and writer, and the cases read through them.
//
// The first byte picks the delimiter (low two bits) and how the bytes reach
// the reader (the rest); the other bytes are the input. Every input must be
// either read or refused with a line number within the input, never a crash:
// - read whole and read in small pieces through a small block, the outcome is
//   the same (records, or the same refusal);
// - acceptance and records agree with a plain byte-at-a-time reading of the
//   grammar written here, and with a UTF-8 check of its own;
// - the records written out and read back are the same records;
// - the cases run on the input either finish or are refused at a line, the
//   same whether the input is read whole or in pieces.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cases.h"
#include "batch/csv.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Outcome {
    std::optional<Records> records;  // empty when refused
    std::uint64_t line = 0;
    std::string what;
};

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

Outcome Read(std::string_view input, char delimiter, std::size_t chunk, std::size_t block) {
    batch::MemorySource source(input, chunk);
    batch::CsvReader reader(source, delimiter, block);
    Outcome outcome;
    Records records;
    batch::CsvRecord record;
    try {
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

// Unicode's well-formed UTF-8, decoded to code points and judged by value.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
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
    if (state == Quoted || state == CarriageReturn) return std::nullopt;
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
    std::uint64_t line = 0;  // of the refusal; 0 when the cases ran
};

CasesOutcome RunCasesOn(std::string_view input, char delimiter, std::string_view separator,
                        std::size_t chunk, std::size_t block) {
    batch::MemorySource source(input, chunk);
    batch::CsvReader reader(source, delimiter, block);
    batch::StringSink sink;
    batch::CsvWriter writer(sink, delimiter, 256);
    CasesOutcome outcome;
    try {
        const batch::CaseCounts counts = batch::RunCases(reader, writer, {.separator = separator});
        Require(counts.stopped <= counts.cases, "more cases stopped than ran", input);
        outcome.output = sink.text;
    } catch (const batch::CsvError& error) {
        outcome.line = error.line;
    }
    return outcome;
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
    Require(whole.records == pieces.records && whole.line == pieces.line && whole.what == pieces.what,
            "read in pieces, the input reads otherwise than whole", input);

    std::string_view body = input;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const std::optional<Records> grammar = GrammarRead(body, delimiter);
    const bool acceptable = grammar.has_value() && IsUtf8(body);
    if (!whole.records) {
        Require(!acceptable, "refused an input of the grammar", input);
        Require(whole.line >= 1 && whole.line <= lines, "refused at a line outside the input", input);
        Require(!whole.what.empty(), "refused without saying why", input);
    } else {
        Require(acceptable, "read an input outside the grammar", input);
        Require(*whole.records == *grammar, "read other records than the grammar gives", input);
        const std::string written = Written(*whole.records, delimiter);
        const Outcome again = Read(written, delimiter, SIZE_MAX, 8192);
        Require(again.records == whole.records, "records written and read back differ", input);
    }

    // The cases: done, or refused at a line of the input; the same whether
    // read whole or in pieces.
    const std::string_view separator = delimiter == ';' ? "," : ".";
    const CasesOutcome cases_whole = RunCasesOn(input, delimiter, separator, SIZE_MAX, 8192);
    const CasesOutcome cases_pieces = RunCasesOn(input, delimiter, separator, chunk, 7);
    Require(cases_whole.output == cases_pieces.output && cases_whole.line == cases_pieces.line,
            "read in pieces, the cases come out otherwise than read whole", input);
    if (cases_whole.line == 0) {
        Require(whole.records.has_value(), "cases ran on an input the reader refuses", input);
        Require(Read(cases_whole.output, delimiter, SIZE_MAX, 4096).records.has_value(),
                "the cases' output does not read back", input);
    } else {
        Require(cases_whole.line <= lines, "cases refused at a line outside the input", input);
    }
    return 0;
}

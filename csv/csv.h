#pragma once

// CSV as RFC 4180 reads it, one record at a time: a field may be quoted with
// '"', a quote inside a quoted field is doubled, and a quoted field may hold
// the delimiter and line breaks. Lines end in LF or CR LF. Fields are bytes in
// whatever encoding the file has: spreadsheets on Windows write their code
// page. Before the first record, a UTF-8 byte-order mark and a line "sep=C"
// naming the delimiter, as spreadsheets write them, are read apart.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// Where the reader's bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer; 0 only at the end of the input.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// Bytes held in memory, handed out at most chunk bytes at a time.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::size_t chunk = SIZE_MAX)
        : rest_(bytes), chunk_(chunk == 0 ? 1 : chunk) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view rest_;
    std::size_t chunk_;
};

// Where the writer's bytes go. Write takes them all or throws.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const char* bytes, std::size_t size) = 0;
};

class StringSink : public ByteSink {
public:
    void Write(const char* bytes, std::size_t size) override { text.append(bytes, size); }
    std::string text;
};

// Input that is not CSV as above, at the line (from 1) where it shows.
struct CsvError {
    std::uint64_t line;
    std::string what;
};

// What stands before the first record.
struct CsvPreamble {
    bool byte_order_mark = false;  // the UTF-8 one, EF BB BF
    // From a first line "sep=C" (after the mark, if any): any one byte but CR
    // and LF, which the caller judges.
    std::optional<char> delimiter;
};

// A record's fields stay valid until the reader's next Next.
class CsvRecord {
public:
    std::size_t Size() const { return fields_.size(); }
    std::string_view Field(std::size_t i) const { return fields_[i]; }
    // The line the record starts on, from 1.
    std::uint64_t Line() const { return line_; }
    // An empty line: nothing between two line ends, not even "".
    bool BlankLine() const { return fields_.size() == 1 && fields_[0].empty() && !quoted_; }
    // Every field empty or only spaces and tabs, as a spreadsheet's row left
    // blank is written.
    bool Blank() const {
        for (const std::string_view field : fields_) {
            for (const char c : field) {
                if (c != ' ' && c != '\t') return false;
            }
        }
        return true;
    }
    // Some field was quoted. Otherwise no field holds the delimiter, a quote or
    // a line break.
    bool Quoted() const { return quoted_; }
    // The bytes of the fields from first to last, delimiters between, as
    // they stand in the input; only for a record whose fields are all plain
    // (not quoted) and that lay in one block, else empty.
    std::optional<std::string_view> Span(std::size_t first, std::size_t last) const {
        if (!in_block_) return std::nullopt;
        const std::string_view end = fields_[last];
        return std::string_view(fields_[first].data(),
                                static_cast<std::size_t>(end.data() + end.size() - fields_[first].data()));
    }

private:
    friend class CsvReader;
    // Into the reader's block, or into text_ for a record that had to be
    // unquoted or spans blocks.
    std::vector<std::string_view> fields_;
    std::string text_;               // such a record's texts, one after another
    std::vector<std::size_t> ends_;  // where each of them ends in text_
    std::uint64_t line_ = 0;
    bool quoted_ = false;
    bool in_block_ = false;  // fields_ are views into the block, one after another
};

class CsvReader {
public:
    // delimiter: one byte other than '"', CR and LF.
    CsvReader(ByteSource& source, char delimiter, std::size_t block_size = std::size_t{1} << 20);

    // Reads what stands before the first record, if not yet read; the first
    // Next does it too.
    const CsvPreamble& Preamble();
    char Delimiter() const { return delimiter_; }
    // Another delimiter, as the preamble may name; only before the first Next.
    void SetDelimiter(char delimiter);

    // The next record into record: true; false at the end of the input.
    // Throws CsvError for input that is not CSV.
    bool Next(CsvRecord& record);

    // Bytes taken from the source so far.
    std::uint64_t BytesRead() const { return block_offset_ + static_cast<std::uint64_t>(pos_ - block_.get()); }

    // A longer record is refused: memory stays bounded by it, whatever the input.
    static constexpr std::uint64_t kMaxRecordBytes = std::uint64_t{64} << 20;

    // The block holds at least the longest preamble: a mark, "sep=C" and CR LF.
    static constexpr std::size_t kMinBlockBytes = 16;

private:
    bool Fill();
    bool ReadPlainRecord(CsvRecord& record);
    bool ReadRecord(CsvRecord& record);
    [[noreturn]] void Fail(std::uint64_t line, std::string what) const;

    ByteSource& source_;
    char delimiter_;
    const std::size_t block_size_;
    std::unique_ptr<char[]> block_;
    const char* pos_;
    const char* end_;
    std::uint64_t block_offset_ = 0;   // stream offset of block_[0]
    std::uint64_t record_offset_ = 0;  // stream offset where the record under way starts
    std::uint64_t record_line_ = 1;
    bool at_end_ = false;  // the source has said it has no more
    bool started_ = false;
    CsvPreamble preamble_;
    std::uint64_t line_ = 1;
    // Per byte: ends a stretch of plain bytes outside quotes.
    bool stops_unquoted_[256];
};

// Writes records, quoting a field only when it holds the delimiter, a quote
// or a line break; every line ends in LF.
class CsvWriter {
public:
    // The sink gets the bytes in pieces of about half of buffer_size.
    CsvWriter(ByteSink& sink, char delimiter, std::size_t buffer_size = std::size_t{1} << 20);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Only before anything is written.
    void SetDelimiter(char delimiter);
    // The byte-order mark and a line "sep=" with the delimiter, as the
    // preamble has them; only before the first field.
    void Preamble(const CsvPreamble& preamble);

    void Field(std::string_view text) {
        if (NeedsQuotes(text) || (at_start_ && fields_ == 0 && ReadApartAtStart(text))) {
            QuotedField(text);
        } else {
            PlainField(text);
        }
    }
    // A text the caller knows needs no quotes.
    void PlainField(std::string_view text) {
        Room(text.size() + 1);
        if (fields_ != 0) *cursor_++ = delimiter_;
        ++fields_;
        // An empty view may have no data at all, which memcpy must not see.
        if (!text.empty()) std::memcpy(cursor_, text.data(), text.size());
        cursor_ += text.size();
        record_bytes_ += text.size();
    }
    // Several fields at once, delimiters between, as CsvRecord::Span gives
    // them; never the output's first.
    void PlainFields(std::string_view text, std::size_t count) {
        PlainField(text);
        fields_ += count - 1;
    }
    void EndRecord();
    // Hands what is buffered to the sink; also done every megabyte.
    void Flush();
    bool NeedsQuotes(std::string_view text) const {
        for (const char c : text) {
            if (needs_quotes_[static_cast<unsigned char>(c)]) return true;
        }
        return false;
    }

private:
    void QuotedField(std::string_view text);
    // The output's first field must not read as a preamble: not start with a
    // byte-order mark, nor be "sep=C" (the first line if it stands alone).
    // Quoted, it does neither.
    // A first field that begins the line "sep=" and one byte: "sep=;" alone,
    // "sep=" before the delimiter and an empty field, "sep" before "=" as the
    // delimiter.
    static bool ReadApartAtStart(std::string_view text) {
        return text.starts_with("\xEF\xBB\xBF") || text == "sep" || text == "sep=" ||
               (text.size() == 5 && text.starts_with("sep="));
    }
    void Room(std::size_t size) {
        if (static_cast<std::size_t>(limit_ - cursor_) < size) MakeRoom(size);
    }
    void MakeRoom(std::size_t size);

    ByteSink& sink_;
    char delimiter_;
    const std::size_t flush_bytes_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    char* cursor_;
    char* limit_;
    std::size_t fields_ = 0;        // in the record under way
    std::size_t record_bytes_ = 0;  // of its fields' texts
    bool at_start_ = true;          // no record written yet
    bool needs_quotes_[256];
};

}  // namespace batch

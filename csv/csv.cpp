#include "csv/csv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "calc/catalogue.h"

namespace batch {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, chunk_, rest_.size()});
    if (n == 0) return 0;
    std::memcpy(buffer, rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
}

CsvReader::CsvReader(ByteSource& source, char delimiter, std::size_t block_size)
    : source_(source),
      delimiter_(delimiter),
      block_size_(std::max(block_size, kMinBlockBytes)),
      block_(new char[block_size_]),
      pos_(block_.get()),
      end_(block_.get()) {
    SetDelimiter(delimiter);
}

void CsvReader::SetDelimiter(char delimiter) {
    delimiter_ = delimiter;
    for (int byte = 0; byte < 256; ++byte) {
        stops_unquoted_[byte] =
            byte == '"' || byte == '\r' || byte == '\n' || byte == static_cast<unsigned char>(delimiter);
    }
}

void CsvReader::Fail(std::uint64_t line, std::string what) const { throw CsvError{line, std::move(what)}; }

bool CsvReader::Fill() {
    if (at_end_) return false;
    block_offset_ += static_cast<std::uint64_t>(end_ - block_.get());
    const std::size_t n = source_.Read(block_.get(), block_size_);
    pos_ = block_.get();
    end_ = pos_ + n;
    if (n == 0) {
        at_end_ = true;
        return false;
    }
    if (block_offset_ - record_offset_ > kMaxRecordBytes) {
        Fail(record_line_, calc::Say(calc::Said::CsvRowTooLong));
    }
    return true;
}

namespace {

// The preamble at the start of held, and how many bytes it takes; nothing
// while more bytes could still change the reading (at_end: none will come).
std::optional<std::pair<CsvPreamble, std::size_t>> PreambleIn(std::string_view held, bool at_end) {
    constexpr std::string_view kSep = "sep=";
    CsvPreamble preamble;
    std::size_t taken = 0;
    if (held.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(held) && !at_end) return std::nullopt;
    if (held.starts_with(kByteOrderMark)) {
        preamble.byte_order_mark = true;
        taken = kByteOrderMark.size();
    }
    const std::string_view line = held.substr(taken);
    const auto without_line = std::pair{preamble, taken};
    // "sep=C", then LF, CR LF or the end of the input: wait while the bytes
    // held could still become that.
    if (!at_end) {
        if (line.size() <= kSep.size() && kSep.starts_with(line)) return std::nullopt;
        if (line.size() == kSep.size() + 1 && line.starts_with(kSep)) return std::nullopt;
    }
    if (!line.starts_with(kSep) || line.size() < kSep.size() + 1) return without_line;
    const char delimiter = line[kSep.size()];
    if (delimiter == '\r' || delimiter == '\n') return without_line;
    const std::string_view end = line.substr(kSep.size() + 1);
    std::size_t end_bytes = 0;
    if (end.empty()) {
        end_bytes = 0;  // the input ends with the line
    } else if (end.front() == '\n') {
        end_bytes = 1;
    } else if (end.front() == '\r') {
        if (end.size() == 1 && !at_end) return std::nullopt;
        if (end.size() == 1 || end[1] != '\n') return without_line;
        end_bytes = 2;
    } else {
        return without_line;
    }
    preamble.delimiter = delimiter;
    return std::pair{preamble, taken + kSep.size() + 1 + end_bytes};
}

}  // namespace

const CsvPreamble& CsvReader::Preamble() {
    if (started_) return preamble_;
    started_ = true;
    // The preamble may arrive in pieces from a slow source; no more is read
    // than it takes to tell.
    std::size_t held = 0;
    std::optional<std::pair<CsvPreamble, std::size_t>> found;
    while (!(found = PreambleIn(std::string_view(block_.get(), held), at_end_))) {
        const std::size_t n = source_.Read(block_.get() + held, block_size_ - held);
        if (n == 0) at_end_ = true;
        held += n;
    }
    end_ = block_.get() + held;
    preamble_ = found->first;
    pos_ = block_.get() + found->second;
    if (preamble_.delimiter) ++line_;
    return preamble_;
}

bool CsvReader::Next(CsvRecord& record) {
    if (!started_) Preamble();
    if (pos_ == end_ && !Fill()) return false;

    record.fields_.clear();
    record.quoted_ = false;
    record.in_block_ = false;
    record.line_ = line_;
    record_line_ = line_;
    record_offset_ = BytesRead();
    if (ReadPlainRecord(record)) return true;
    record.fields_.clear();
    ReadRecord(record);
    const std::string_view text = record.text_;
    std::size_t begin = 0;
    for (const std::size_t end : record.ends_) {
        record.fields_.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return true;
}

// Most records hold no quote and no lone CR, and lie whole in the block: their
// fields are views into it, found by one scan. False for any other, which the
// full reading takes from the same start.
bool CsvReader::ReadPlainRecord(CsvRecord& record) {
    const char* field = pos_;
    if (field != end_ && *field == '"') return false;
    for (const char* stop = field;; ++stop) {
        while (stop != end_ && !stops_unquoted_[static_cast<unsigned char>(*stop)]) ++stop;
        if (stop == end_) return false;
        if (*stop == delimiter_) {
            record.fields_.emplace_back(field, static_cast<std::size_t>(stop - field));
            field = stop + 1;
            if (field != end_ && *field == '"') return false;
            continue;
        }
        const bool crlf = *stop == '\r' && stop + 1 != end_ && stop[1] == '\n';
        if (*stop != '\n' && !crlf) return false;
        record.fields_.emplace_back(field, static_cast<std::size_t>(stop - field));
        record.in_block_ = true;
        pos_ = stop + (crlf ? 2 : 1);
        ++line_;
        return true;
    }
}

// The full reading, state by state, into record.text_ and record.ends_; it
// may refill the block as often as the record needs.
bool CsvReader::ReadRecord(CsvRecord& record) {
    std::string& text = record.text_;
    std::vector<std::size_t>& ends = record.ends_;
    text.clear();
    ends.clear();

    enum class At { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturn };
    At at = At::FieldStart;
    std::uint64_t quote_line = 0;
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            if (at == At::Quoted) Fail(quote_line, calc::Say(calc::Said::CsvQuoteNeverClosed));
            // A CR that ends the input ends its last line, as an editor that
            // ends lines in CR alone would leave it.
            if (at == At::CarriageReturn) ++line_;
            ends.push_back(text.size());
            return true;
        }
        switch (at) {
            case At::FieldStart:
                if (*pos_ == '"') {
                    ++pos_;
                    at = At::Quoted;
                    record.quoted_ = true;
                    quote_line = line_;
                    continue;
                }
                at = At::Unquoted;
                [[fallthrough]];
            case At::Unquoted: {
                const char* stop = pos_;
                while (stop != end_ && !stops_unquoted_[static_cast<unsigned char>(*stop)]) ++stop;
                text.append(pos_, stop);
                pos_ = stop;
                if (pos_ == end_) continue;
                const char c = *pos_++;
                if (c == delimiter_) {
                    ends.push_back(text.size());
                    at = At::FieldStart;
                } else if (c == '\n') {
                    ++line_;
                    ends.push_back(text.size());
                    return true;
                } else if (c == '\r') {
                    at = At::CarriageReturn;
                } else {
                    Fail(line_, calc::Say(calc::Said::CsvQuoteInsideField));
                }
                continue;
            }
            case At::Quoted: {
                const char* stop = pos_;
                while (stop != end_ && *stop != '"' && *stop != '\n') ++stop;
                text.append(pos_, stop);
                pos_ = stop;
                if (pos_ == end_) continue;
                const char c = *pos_++;
                if (c == '"') {
                    at = At::QuoteInQuoted;
                } else {
                    ++line_;
                    text.push_back(c);
                }
                continue;
            }
            case At::QuoteInQuoted: {
                const char c = *pos_++;
                if (c == '"') {
                    text.push_back(c);
                    at = At::Quoted;
                } else if (c == delimiter_) {
                    ends.push_back(text.size());
                    at = At::FieldStart;
                } else if (c == '\n') {
                    ++line_;
                    ends.push_back(text.size());
                    return true;
                } else if (c == '\r') {
                    at = At::CarriageReturn;
                } else {
                    Fail(line_, calc::Say(calc::Said::CsvTextAfterQuote));
                }
                continue;
            }
            case At::CarriageReturn:
                // UTF-16's CR LF: CR, NUL, LF, NUL, or NUL, CR, NUL, LF.
                if (*pos_ == '\0') Fail(line_, calc::Say(calc::Said::CsvUtf16LineEnd));
                if (*pos_ != '\n') Fail(line_, calc::Say(calc::Said::CsvLoneCarriageReturn));
                ++pos_;
                ++line_;
                ends.push_back(text.size());
                return true;
        }
    }
}

CsvWriter::CsvWriter(ByteSink& sink, char delimiter, std::size_t buffer_size)
    : sink_(sink),
      delimiter_(delimiter),
      flush_bytes_(std::max<std::size_t>(buffer_size, 64) / 2),
      capacity_(flush_bytes_ * 2),
      buffer_(new char[capacity_]),
      cursor_(buffer_.get()),
      limit_(buffer_.get() + capacity_) {
    SetDelimiter(delimiter);
}

void CsvWriter::SetDelimiter(char delimiter) {
    delimiter_ = delimiter;
    for (int byte = 0; byte < 256; ++byte) {
        needs_quotes_[byte] =
            byte == '"' || byte == '\r' || byte == '\n' || byte == static_cast<unsigned char>(delimiter);
    }
}

void CsvWriter::Preamble(const CsvPreamble& preamble) {
    Room(kByteOrderMark.size() + 6);
    if (preamble.byte_order_mark) {
        std::memcpy(cursor_, kByteOrderMark.data(), kByteOrderMark.size());
        cursor_ += kByteOrderMark.size();
    }
    if (preamble.delimiter) {
        std::memcpy(cursor_, "sep=", 4);
        cursor_ += 4;
        *cursor_++ = delimiter_;
        *cursor_++ = '\n';
    }
}

void CsvWriter::QuotedField(std::string_view text) {
    // Every character doubled at worst, the quotes and the delimiter.
    Room(text.size() * 2 + 3);
    if (fields_ != 0) *cursor_++ = delimiter_;
    ++fields_;
    *cursor_++ = '"';
    for (const char c : text) {
        if (c == '"') *cursor_++ = '"';
        *cursor_++ = c;
    }
    *cursor_++ = '"';
    record_bytes_ += text.size() + 2;
}

void CsvWriter::EndRecord() {
    Room(3);
    // A lone empty field would be an empty line, which readers skip.
    if (fields_ == 1 && record_bytes_ == 0) {
        *cursor_++ = '"';
        *cursor_++ = '"';
    }
    *cursor_++ = '\n';
    at_start_ = false;
    fields_ = 0;
    record_bytes_ = 0;
    if (static_cast<std::size_t>(cursor_ - buffer_.get()) >= flush_bytes_) Flush();
}

void CsvWriter::MakeRoom(std::size_t size) {
    Flush();
    if (size > capacity_) {
        // A field longer than the buffer: a buffer that holds it.
        capacity_ = size;
        buffer_.reset(new char[capacity_]);
        cursor_ = buffer_.get();
        limit_ = cursor_ + capacity_;
    }
}

void CsvWriter::Flush() {
    if (cursor_ != buffer_.get()) {
        sink_.Write(buffer_.get(), static_cast<std::size_t>(cursor_ - buffer_.get()));
    }
    cursor_ = buffer_.get();
}

}  // namespace batch

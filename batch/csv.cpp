/*
 * Reads and writes CSV bytes through ByteSource and ByteSink. CsvReader reads its source into a
 * fixed block, skips a leading byte order mark, checks that every byte above ASCII forms
 * well-formed UTF-8, counts lines and refuses rows that grow too long. Each record is first tried
 * by a fast scan whose fields are views into the block. Any record that needs more is read again
 * from the same start by a state machine that copies it into the record's own text and records
 * where each field ends. CsvWriter buffers its output, quoting fields where needed, and flushes
 * once a record leaves the buffer at least half full.
 */
#include "batch/csv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace batch {

namespace {

// Skipped only at the very start of the input, so it never becomes part of the first field.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Gives at most chunk_ bytes per call, so a reader sees the text arrive in pieces, as from a slow
// source, and 0 once rest_ is used up.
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
      block_size_(std::max<std::size_t>(block_size, kByteOrderMark.size())),
      block_(new char[block_size_]),
      pos_(block_.get()),
      end_(block_.get()) {
    // Outside quotes a scan stops at a delimiter, a quote, CR, LF or any byte from 0x80 up, the
    // last so that it can be checked as UTF-8. Inside quotes the delimiter and CR are plain text,
    // so a scan stops only at a quote, LF or a high byte.
    for (int byte = 0; byte < 256; ++byte) {
        const bool high = byte >= 0x80;
        stops_unquoted_[byte] = high || byte == '"' || byte == '\r' || byte == '\n' ||
                                byte == static_cast<unsigned char>(delimiter);
        stops_quoted_[byte] = high || byte == '"' || byte == '\n';
    }
}

void CsvReader::Fail(std::uint64_t line, std::string what) const {
    throw CsvError{line, std::move(what)};
}

// block_offset_ grows by the block just used before the next block is read. Once the source gives
// 0, at_end_ keeps every later call from reading again.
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
    // Measured only when a block is refilled, so a row's length is counted in whole blocks; the
    // error names the line on which the row began.
    if (block_offset_ - record_offset_ > kMaxRecordBytes) {
        Fail(record_line_, "a row longer than 64 MiB (is a quote never closed?)");
    }
    return true;
}

// Unicode's well-formed sequences: the lead byte fixes how many continuation
// bytes follow and the range of the first (no overlong forms, no surrogates,
// nothing above U+10FFFF); the others are 80..BF.
void CsvReader::Utf8Lead(unsigned char byte) {
    // The lead byte fixes how many continuation bytes follow and narrows the range of the first
    // one only. After E0 it must lie in A0..BF, after ED in 80..9F, after F0 in 90..BF and after
    // F4 in 80..8F. C0, C1, F5 and above, and a lone continuation byte all fail here.
    utf8_low_ = 0x80;
    utf8_high_ = 0xbf;
    if (byte >= 0xc2 && byte <= 0xdf) {
        utf8_due_ = 1;
    } else if (byte >= 0xe0 && byte <= 0xef) {
        utf8_due_ = 2;
        if (byte == 0xe0) utf8_low_ = 0xa0;
        if (byte == 0xed) utf8_high_ = 0x9f;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
        utf8_due_ = 3;
        if (byte == 0xf0) utf8_low_ = 0x90;
        if (byte == 0xf4) utf8_high_ = 0x8f;
    } else {
        Fail(line_, "bytes that are not UTF-8");
    }
}

// Only the first continuation byte has a narrowed range; from then on each must lie in 80..BF.
void CsvReader::Utf8Byte(unsigned char byte) {
    if (byte < utf8_low_ || byte > utf8_high_) Fail(line_, "bytes that are not UTF-8");
    utf8_low_ = 0x80;
    utf8_high_ = 0xbf;
    --utf8_due_;
}

bool CsvReader::Next(CsvRecord& record) {
    if (!started_) {
        // The mark may arrive in pieces from a slow source.
        started_ = true;
        std::size_t held = 0;
        while (held < kByteOrderMark.size()) {
            const std::size_t n = source_.Read(block_.get() + held, block_size_ - held);
            if (n == 0) break;
            held += n;
        }
        end_ = block_.get() + held;
        at_end_ = held == 0;
        if (std::string_view(block_.get(), held).starts_with(kByteOrderMark)) {
            pos_ += kByteOrderMark.size();
        }
    }
    // An input that ends in a newline gives no empty last record: the next call finds no bytes and
    // returns false.
    if (pos_ == end_ && !Fill()) return false;

    record.fields_.clear();
    record.quoted_ = false;
    record.in_block_ = false;
    record.line_ = line_;
    // Kept in the reader as well, so that Fill can name the row's first line when it grows too
    // long.
    record_line_ = line_;
    record_offset_ = BytesRead();
    // The fast scan moves pos_ only when it succeeds, so the full reading starts at the same byte.
    // Fields the fast scan may already have added are cleared first.
    if (ReadPlainRecord(record)) return true;
    record.fields_.clear();
    ReadRecord(record);
    const std::string_view text = record.text_;
    std::size_t begin = 0;
    // The views are made only after text_ has stopped growing, so a reallocation cannot leave them
    // pointing at freed bytes.
    for (const std::size_t end : record.ends_) {
        record.fields_.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return true;
}

// Most records hold no quote, no byte above ASCII and no lone CR, and lie
// whole in the block: their fields are views into it, found by one scan.
// False for any other, which the full reading takes from the same start.
bool CsvReader::ReadPlainRecord(CsvRecord& record) {
    const char* field = pos_;
    if (utf8_due_ != 0 || (field != end_ && *field == '"')) return false;
    for (const char* stop = field;; ++stop) {
        while (stop != end_ && !stops_unquoted_[static_cast<unsigned char>(*stop)]) ++stop;
        // The record may go on in the next block; the full reading refills and takes it from the
        // start.
        if (stop == end_) return false;
        if (*stop == delimiter_) {
            record.fields_.emplace_back(field, static_cast<std::size_t>(stop - field));
            field = stop + 1;
            if (field != end_ && *field == '"') return false;
            continue;
        }
        // A CR as the block's last byte is not a CR LF here, so the full reading, which can
        // refill, decides.
        const bool crlf = *stop == '\r' && stop + 1 != end_ && stop[1] == '\n';
        if (*stop != '\n' && !crlf) return false;
        record.fields_.emplace_back(field, static_cast<std::size_t>(stop - field));
        // These fields point into the block, which the next Fill overwrites.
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

    // QuoteInQuoted follows a quote inside a quoted field: a second quote means a literal quote,
    // and anything else must end the field. CarriageReturn allows only an LF to follow.
    enum class At { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturn };
    At at = At::FieldStart;
    std::uint64_t quote_line = 0;
    for (;;) {
        // At the end of the input the last field closes the record unless a character, a quote or
        // a CR is left open. "a," then gives two fields, "a" and "".
        if (pos_ == end_ && !Fill()) {
            if (utf8_due_ != 0) Fail(line_, "bytes that are not UTF-8 (a character cut off at the end)");
            if (at == At::Quoted) Fail(quote_line, "a quote opened here is never closed");
            if (at == At::CarriageReturn) {
                Fail(line_, "a carriage return that does not end a line (lines end in LF or CR LF)");
            }
            ends.push_back(text.size());
            return true;
        }
        // Continuation bytes are checked before any state sees them. A delimiter, quote or line
        // end there lies outside 80..BF and fails, so it can never split a character.
        if (utf8_due_ != 0) {
            Utf8Byte(static_cast<unsigned char>(*pos_));
            text.push_back(*pos_++);
            continue;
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
                // The block ran out mid-field; the loop refills and the scan goes on from the new
                // block.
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
                } else if (c == '"') {
                    Fail(line_, "a quote inside a field that does not start with one "
                                "(quote the whole field and double the quotes inside)");
                } else {
                    Utf8Lead(static_cast<unsigned char>(c));
                    text.push_back(c);
                }
                continue;
            }
            case At::Quoted: {
                const char* stop = pos_;
                while (stop != end_ && !stops_quoted_[static_cast<unsigned char>(*stop)]) ++stop;
                text.append(pos_, stop);
                pos_ = stop;
                if (pos_ == end_) continue;
                const char c = *pos_++;
                if (c == '"') {
                    at = At::QuoteInQuoted;
                } else if (c == '\n') {
                    ++line_;
                    text.push_back(c);
                } else {
                    Utf8Lead(static_cast<unsigned char>(c));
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
                    Fail(line_, "text after the closing quote of a field "
                                "(a quote inside a quoted field must be doubled)");
                }
                continue;
            }
            case At::CarriageReturn:
                if (*pos_ != '\n') {
                    Fail(line_, "a carriage return that does not end a line (lines end in LF or CR LF)");
                }
                ++pos_;
                ++line_;
                ends.push_back(text.size());
                return true;
        }
    }
}

// Flushing at half the buffer leaves room for the next record before Room has to flush. Sizes
// below 64 become 64: a buffer_size of 10 gives a flush at 32 bytes and a capacity of 64.
CsvWriter::CsvWriter(ByteSink& sink, char delimiter, std::size_t buffer_size)
    : sink_(sink),
      delimiter_(delimiter),
      flush_bytes_(std::max<std::size_t>(buffer_size, 64) / 2),
      capacity_(flush_bytes_ * 2),
      buffer_(new char[capacity_]),
      cursor_(buffer_.get()),
      limit_(buffer_.get() + capacity_) {
    for (int byte = 0; byte < 256; ++byte) {
        needs_quotes_[byte] = byte == '"' || byte == '\r' || byte == '\n' ||
                              byte == static_cast<unsigned char>(delimiter);
    }
}

// For x"y the text is 3 bytes and 7 are written: the delimiter, then "x""y" with its quotes.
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
    // The doubled quotes are not counted: record_bytes_ only tells whether the record has written
    // anything. A quoted empty field adds 2, so EndRecord adds nothing more.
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

// The buffer only grows, and flush_bytes_ stays as it was, so a grown buffer is still flushed
// after any record that passes the old threshold.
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

// cursor_ returns to the buffer's start even when nothing was pending.
void CsvWriter::Flush() {
    if (cursor_ != buffer_.get()) {
        sink_.Write(buffer_.get(), static_cast<std::size_t>(cursor_ - buffer_.get()));
    }
    cursor_ = buffer_.get();
}

}  // namespace batch

// Read with qpdf: a well-kept C++ library with an API for a PDF's attached
// files, which tolerates and recovers damaged files and renders nothing.
// It reports what it cannot read by exceptions: every one is caught here.

#include "cases/pdf_case.h"

#include <qpdf/Constants.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>

namespace cases {

namespace {

struct TooLarge {};

// Collects a stream's unpacked bytes, up to a limit: a small damaged or
// hostile file may unpack to far more than memory holds. Past the limit it
// throws to stop the unpacking, and remembers it should qpdf catch that.
class CappedSink final : public Pipeline {
public:
    explicit CappedSink(std::string& bytes, std::size_t limit = kMaxAttachedCaseBytes)
        : Pipeline("attached case", nullptr), bytes_(bytes), limit_(limit) {}
    void write(unsigned char const* data, size_t length) override {
        if (overflowed_ || length > limit_ - bytes_.size()) {
            overflowed_ = true;
            throw TooLarge{};
        }
        bytes_.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}
    bool Overflowed() const { return overflowed_; }

private:
    std::string& bytes_;
    std::size_t limit_;
    bool overflowed_ = false;
};

bool EndsWithCsv(const std::string& name) {
    constexpr std::string_view kSuffix = ".csv";
    if (name.size() < kSuffix.size()) return false;
    return std::equal(kSuffix.begin(), kSuffix.end(), name.end() - static_cast<std::ptrdiff_t>(kSuffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The attached file's stream: the first of type text/csv, else the first
// named "*.csv" (in the order of the PDF's name tree); a null handle when
// there is neither.
QPDFObjectHandle AttachedCase(QPDF& pdf) {
    struct Attached {
        std::string name;
        std::string type;
        QPDFObjectHandle stream;
    };
    QPDFEmbeddedFileDocumentHelper attachments(pdf);
    std::vector<Attached> files;
    for (const auto& [key, attached] : attachments.getEmbeddedFiles()) {
        QPDFObjectHandle stream = attached->getEmbeddedFileStream();
        if (!stream.isStream()) continue;
        // The type belongs on the stream; Qt 6.4 writes it on the file's
        // entry in the attachment list instead.
        std::string type = QPDFEFStreamObjectHelper(stream).getSubtype();
        if (QPDFObjectHandle on_entry = attached->getObjectHandle().getKey("/Subtype");
            type.empty() && on_entry.isName()) {
            type = on_entry.getName().substr(1);  // without the name's leading "/"
        }
        files.push_back({attached->getFilename(), type, stream});
    }
    for (const Attached& file : files) {
        if (file.type == "text/csv") return file.stream;
    }
    for (const Attached& file : files) {
        if (EndsWithCsv(file.name)) return file.stream;
    }
    return QPDFObjectHandle::newNull();
}

std::string Damaged(const std::string& detail) {
    return "The PDF is damaged (" + detail +
           "): the case it carries cannot be read. Open an undamaged copy of it, or the case file itself.";
}

// The text between <tag> and </tag> in xml; empty when it is not there.
std::string Between(const std::string& xml, const std::string& tag) {
    const std::string open = "<" + tag + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = xml.find("</" + tag + ">", from);
    return end == std::string::npos ? std::string() : xml.substr(from, end - from);
}

// What the sheet recorded of its case: the fingerprint in the XMP packet, the
// program in the document information. A PDF without them, or whose
// metadata cannot be read, records nothing: the case is read all the same.
void ReadRecord(QPDF& pdf, PdfCase& read) {
    try {
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        if (metadata.isStream()) {
            // Far more than the sheet's packet of a few hundred bytes.
            std::string xmp;
            CappedSink sink(xmp, 1 << 20);
            if (metadata.pipeStreamData(&sink, nullptr, 0, qpdf_dl_specialized, true) && !sink.Overflowed()) {
                read.fingerprint = Between(xmp, "faultlevel:fingerprint");
            }
        }
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary() && info.getKey("/Creator").isString()) {
            read.program = info.getKey("/Creator").getUTF8Value();
        }
    } catch (...) {
        read.fingerprint.clear();
        read.program.clear();
    }
}

// Reads the case from a PDF that open gives to qpdf.
template <typename Open>
PdfCase CaseThrough(const Open& open) {
    PdfCase read;
    try {
        QPDF pdf;
        // Its warnings would go to standard error, where no user sees them:
        // what matters is said in the message.
        pdf.setSuppressWarnings(true);
        open(pdf);
        QPDFObjectHandle stream = AttachedCase(pdf);
        if (stream.isNull()) {
            read.error =
                "This PDF holds no case: it was not written by this program, or was written before cases were "
                "attached. Open its case file instead, if one was kept.";
            return read;
        }
        // Unpacked (compression and the like); a filter qpdf cannot undo
        // leaves bytes that are not the file.
        CappedSink sink(read.csv);
        bool unpacked = false;
        const bool piped = stream.pipeStreamData(&sink, &unpacked, 0, qpdf_dl_specialized, true);
        if (sink.Overflowed()) throw TooLarge{};
        if (!piped || (!unpacked && !stream.getDict().getKey("/Filter").isNull())) {
            read.csv.clear();
            read.error = Damaged("the attached file cannot be unpacked");
            return read;
        }
        ReadRecord(pdf, read);
    } catch (const TooLarge&) {
        read.csv.clear();
        read.error = "The case the PDF carries is larger than " + std::to_string(kMaxAttachedCaseBytes >> 20) +
                     " MB, too large for the window. Run faultlevel-batch on the case file itself, or on the case "
                     "saved out of the PDF (pdfdetach -saveall, say).";
    } catch (const QPDFExc& error) {
        read.csv.clear();
        read.error = error.getErrorCode() == qpdf_e_password
                         ? "The PDF is locked by a password, which this program does not open. Open an unlocked "
                           "copy of it, or the case file itself."
                         : Damaged(error.getMessageDetail());
    } catch (const std::exception& error) {
        read.csv.clear();
        read.error = Damaged(error.what());
    } catch (...) {
        read.csv.clear();
        read.error = Damaged("unreadable");
    }
    return read;
}

}  // namespace

PdfCase CaseInPdf(std::string_view bytes) {
    return CaseThrough([bytes](QPDF& pdf) { pdf.processMemoryFile("the PDF", bytes.data(), bytes.size()); });
}

PdfCase CaseInPdfFile(const std::string& path) {
    // qpdf keeps the file open and reads each object from it when it is
    // first wanted: the cross-reference table, the attachment list, the case.
    return CaseThrough([&path](QPDF& pdf) { pdf.processFile(path.c_str()); });
}

}  // namespace cases

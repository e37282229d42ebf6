#include "sheet/pagination.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <limits>
#include <utility>

#include "sheet/paper_units.h"

namespace sheet {

namespace {

// Where the layout of a paged document leaves a page: Qt keeps nothing with
// what follows it, stretches the last row before a table's break to the page's
// foot, and splits a row's lines between pages.
class Pagination {
public:
    Pagination(QTextDocument& document, qreal page_height)
        : document_(document), layout_(*document.documentLayout()), page_height_(page_height) {}

    // Moves, one at a time and each decided on the layout the one before left,
    // until none is needed: a heading left last on its page, a list that fits
    // on one page but is broken over two, a table broken at a row. Each move
    // pushes what follows down, so each is further on than the one before.
    void Mend() {
        for (int moves = 0; moves < kMaxMoves && MendFirst(); ++moves) document_.pageCount();
        for (int splits = 0; splits < kMaxMoves && SplitFirstParagraph(); ++splits) document_.pageCount();
    }

private:
    static constexpr int kMaxMoves = 256;

    int PageOf(qreal y) const { return static_cast<int>(y / page_height_); }
    QRectF Place(const QTextBlock& block) const { return layout_.blockBoundingRect(block); }

    template <typename Format>
    static bool StartsPage(const Format& format) {
        return format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    }
    static void BreakBefore(const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }

    // Qt draws a paragraph whole on every page it touches (its lines are
    // culled by the clip only within frames), so a paragraph running over a
    // page break would leave its lines of one page unseen on the other: words
    // in the PDF that pdftotext, search and screen readers read among the
    // running header's. The paragraph becomes two at the break, spaced as
    // the one was. A list item is left as it is: it would become two items.
    bool SplitFirstParagraph() {
        for (QTextFrame::iterator it = document_.rootFrame()->begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (it.currentFrame() || !block.isValid() || block.textList()) continue;
            const QTextLayout* layout = block.layout();
            const qreal top = layout->position().y();
            for (int i = 1; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (PageOf(top + layout->lineAt(i - 1).y()) == PageOf(top + line.y())) continue;
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + line.textStart());
                cursor.beginEditBlock();
                QTextBlockFormat before = block.blockFormat();
                QTextBlockFormat after = before;
                before.setBottomMargin(0);
                after.setTopMargin(0);
                after.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                cursor.setBlockFormat(before);
                cursor.insertBlock(after);
                cursor.endEditBlock();
                return true;
            }
        }
        return false;
    }

    bool MendFirst() {
        QTextBlock before;  // the block before a table
        for (QTextFrame::iterator it = document_.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
                if (MendTable(*table, before)) return true;
            } else if (it.currentBlock().isValid()) {
                before = it.currentBlock();
                if (MendBlock(before)) return true;
            }
        }
        return false;
    }

    bool MendBlock(const QTextBlock& block) {
        if (!block.next().isValid() || StartsPage(block.blockFormat())) return false;
        if (block.blockFormat().headingLevel() > 0) {
            // The first line of what follows (a table's first cell), in full.
            const QRectF heading = Place(block);
            const QRectF next = Place(block.next());
            const qreal next_bottom = next.top() + std::min(next.height(), 2 * heading.height());
            if (PageOf(heading.top()) == PageOf(next_bottom - 1)) return false;
            BreakBefore(block);
            return true;
        }
        // A list whole on the page after, with its heading, where it fits on
        // one: no page holds the last few lines of a list alone.
        QTextList* list = block.textList();
        if (list == nullptr || list->item(0) != block) return false;
        const qreal top = Place(block).top();
        const qreal bottom = Place(list->item(list->count() - 1)).bottom();
        if (PageOf(top) == PageOf(bottom - 1) || bottom - top > page_height_) return false;
        const QTextBlock lead = block.previous();
        if (lead.isValid() && lead.blockFormat().headingLevel() > 0) {
            if (StartsPage(lead.blockFormat())) return false;
            BreakBefore(lead);
        } else {
            BreakBefore(block);
        }
        return true;
    }

    // The top and bottom of a row's cells.
    std::pair<qreal, qreal> RowPlace(QTextTable& table, int row) const {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = std::numeric_limits<qreal>::lowest();
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            top = std::min(top, Place(cell.firstCursorPosition().block()).top());
            bottom = std::max(bottom, Place(cell.lastCursorPosition().block()).bottom());
        }
        return {top, bottom};
    }

    // A row broken over two pages, or moved to the next with the row before
    // stretched to the page's foot: the rows from there on become a table of
    // their own on the next page. A table broken at its first row starts the
    // next page whole, with its heading.
    bool MendTable(QTextTable& table, const QTextBlock& before) {
        const int header = table.format().headerRowCount();
        for (int row = header; row < table.rows(); ++row) {
            const auto [top, bottom] = RowPlace(table, row);
            const bool broken = PageOf(top) != PageOf(bottom - 1);
            const bool moved = row > header && PageOf(top) != PageOf(RowPlace(table, row - 1).second - 1);
            if (!broken && !moved) continue;
            if (row > header) {
                SplitTable(table, row, broken);
                return true;
            }
            if (before.isValid() && before.blockFormat().headingLevel() > 0) {
                if (StartsPage(before.blockFormat())) return false;
                BreakBefore(before);
                return true;
            }
            if (StartsPage(table.format())) return false;
            QTextTableFormat format = table.format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table.setFormat(format);
            return true;
        }
        return false;
    }

    // Moves the rows from `row` on into a table that starts the next page
    // with the same header rows; both keep the columns as laid out.
    void SplitTable(QTextTable& table, int row, bool broken) {
        // A cell's lines are as wide as its column less its padding; a fixed
        // width is in the text layout's pixels.
        const qreal pixel = DocumentDpi(&document_) / LayoutPixelDpi();
        QTextTableFormat format = table.format();
        QList<QTextLength> widths;
        for (int column = 0; column < table.columns(); ++column) {
            const qreal lines = Place(table.cellAt(0, column).firstCursorPosition().block()).width();
            widths << QTextLength(QTextLength::FixedLength, lines / pixel + 2 * format.cellPadding());
        }
        format.setColumnWidthConstraints(widths);
        table.setFormat(format);

        const int header = format.headerRowCount();
        // The layout moves a table whose first row does not fit to the next
        // page whole, header and all; a row that would break starts it there.
        QTextTableFormat next_format = format;
        next_format.setPageBreakPolicy(broken ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        // One edit: the layout is redone once, at its end.
        QTextCursor cursor(&document_);
        cursor.beginEditBlock();
        cursor.setPosition(table.lastPosition() + 1);
        QTextTable* next = cursor.insertTable(header + table.rows() - row, table.columns(), next_format);
        for (int from = 0, to = 0; from < table.rows(); ++from) {
            if (from >= header && from < row) continue;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell source = table.cellAt(from, column);
                QTextTableCell target = next->cellAt(to, column);
                target.setFormat(source.format());
                QTextCursor selection = source.firstCursorPosition();
                selection.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCursor into = target.firstCursorPosition();
                into.setBlockFormat(source.firstCursorPosition().blockFormat());
                into.setCharFormat(source.firstCursorPosition().charFormat());
                into.insertFragment(selection.selection());
            }
            ++to;
        }
        table.removeRows(row, table.rows() - row);
        cursor.endEditBlock();
    }

    QTextDocument& document_;
    QAbstractTextDocumentLayout& layout_;
    const qreal page_height_;
};

}  // namespace

void MendPageBreaks(QTextDocument& document, qreal page_height) { Pagination(document, page_height).Mend(); }

// Every table repeats its header row on each page it continues on.
void RepeatHeaderRows(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setHeaderRowCount(1);
            table->setFormat(format);
        }
    }
}

}  // namespace sheet

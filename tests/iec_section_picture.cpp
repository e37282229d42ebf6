// Draws the sheet's section "IEC 60909 beside this method" for the manual's
// 132/33 kV substation (2 x 30 MVA at 10 %, source 2500 MVA, X/R 20) into a
// PNG, and writes the section as Copy's text gives it to standard output.
// scripts/render-iec-section runs it.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

#include "sheet/document.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: iec_section_picture OUTPUT.png\n");
        return 2;
    }
    using namespace pages;
    using namespace pages::testing;
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    FillFields(page, "Text1=132;Text2=2500;Text3=33;Text9=30;Text7=10;Text8=30;Text12=10");
    {
        CapturedReports reports;
        Click(page, "Command2");
    }
    sheet::SheetContent content = sheet::WorkOutSheet(page);
    content.iec.xr_t1 = 20;
    content.iec.xr_t2 = 20;
    sheet::WorkOutIec(content);

    const QString title = QStringLiteral("IEC 60909 beside this method");
    const QString text = sheet::SheetPlainText(content);
    const qsizetype from = text.indexOf(QLatin1Char('\n') + title + QLatin1Char('\n'));
    const qsizetype to = text.indexOf(QStringLiteral("\n\n"), from + 1);
    std::fputs(qPrintable(text.mid(from + 1, to - from)), stdout);

    // The section's part of the document as the sheet window shows it, at
    // one and a half times the resolution, in grey.
    QObject owner;
    QTextDocument* document = sheet::SheetDocument(content, page.Layout(), &owner);
    document->setTextWidth(1000);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    qreal top = -1;
    qreal bottom = document->size().height();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) continue;
        const qreal y = layout->blockBoundingRect(block).top();
        if (block.text() == title) {
            top = y;
        } else if (top >= 0 && y > top) {
            bottom = y;
            break;
        }
    }
    if (top < 0) return 1;
    constexpr qreal kScale = 1.5;
    QImage image(QSize(1000, qRound(bottom - top)) * kScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -top);
    document->drawContents(&painter, QRectF(0, top, 1000, bottom - top));
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

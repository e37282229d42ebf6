#pragma once

// Drives real page widgets the way a user does, for the page tests.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "pages/page.h"
#include "pages/pages.h"

namespace pages::testing {

inline bool IsLoaded(PageId id) { return LoadedPage(id) != nullptr; }
inline bool IsShown(PageId id) { return IsLoaded(id) && LoadedPage(id)->isVisible(); }

// Unloads every page and lets Qt delete the windows.
inline void UnloadAll() {
    for (PageId id : {PageId::Form4, PageId::Form3, PageId::Form2, PageId::Form1}) {
        if (Page* page = LoadedPage(id)) page->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void Type(Page& page, const char* field, const QString& text) {
    auto* edit = page.ControlAs<QLineEdit>(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types "Field=text" pairs, separated by ";", into the page's fields. A text
// beyond ASCII, which has no keys here, arrives as from an input method.
inline void FillFields(Page& page, const QString& inputs) {
    for (const QString& pair : inputs.split(';', Qt::SkipEmptyParts)) {
        const QByteArray field = pair.section('=', 0, 0).toUtf8();
        const QString text = pair.section('=', 1);
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            Type(page, field.constData(), text);
        } else {
            auto* edit = page.ControlAs<QLineEdit>(field.constData());
            edit->setFocus();
            edit->selectAll();
            edit->insert(text);
        }
    }
}

inline void Click(Page& page, const char* control) {
    QWidget* widget = page.Control(control);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->click();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
}

// Chooses an item from the selector's drop-down list with the mouse.
inline void Choose(Page& page, int item) {
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    const QModelIndex index = list->model()->index(item, 0);
    list->setCurrentIndex(index);
    QTest::keyClick(list, Qt::Key_Return);
}

// The offscreen platform can neither raise a window nor grab the keyboard,
// which the selector's list asks for whenever it opens; said thousands of
// times, it would bury the report. Nor can it pass on a window's size limits,
// which a message box with more than one text sets.
inline QtMessageHandler& OriginalLog() {
    static QtMessageHandler original = nullptr;
    return original;
}

inline void WithoutOffscreenLimits(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message == QLatin1String("This plugin does not support raise()") ||
                                 message == QLatin1String("This plugin does not support grabbing the keyboard") ||
                                 message == QLatin1String("This plugin does not support propagateSizeHints()"))) {
        return;
    }
    OriginalLog()(type, context, message);
}

inline void QuietenOffscreenLimits() { OriginalLog() = qInstallMessageHandler(WithoutOffscreenLimits); }
inline void RestoreLog() { qInstallMessageHandler(OriginalLog()); }

// Whether a grab shows the colour at a point given in device-independent
// pixels, allowing one device pixel either way for where a line falls.
inline bool InkAt(const QImage& image, int x, int y, const QColor& colour) {
    const qreal scale = image.devicePixelRatio();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixelColor(qRound(x * scale) + dx, qRound(y * scale) + dy) == colour) return true;
        }
    }
    return false;
}

// A rectangle in device-independent pixels as device pixels of a grab.
inline QRect DeviceRect(const QImage& image, const QRect& rect) {
    const qreal scale = image.devicePixelRatio();
    return QRect(rect.topLeft() * scale, rect.size() * scale);
}

// Captures failure reports instead of showing message boxes.
class CapturedReports {
public:
    CapturedReports() {
        SetFailureReporter([this](Page& page, const FailureReport& report) { reports.push_back({&page, report}); });
    }
    ~CapturedReports() { SetFailureReporter({}); }
    struct Entry {
        Page* page;
        FailureReport report;
    };
    std::vector<Entry> reports;
};

}  // namespace pages::testing

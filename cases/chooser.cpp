#include "cases/chooser.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "batch/csv_cases.h"
#include "calc/catalogue.h"

namespace cases {

// The cases as a table: the case's name, then each input whose text is not
// the same on every row (the box and the breaking current too), as the file
// writes it. Columns that hold one text throughout would only push the
// telling ones out of view.
class CaseRowModel : public QAbstractTableModel {
public:
    CaseRowModel(const ReadCases& read, QObject* parent) : QAbstractTableModel(parent), read_(read) {
        for (qsizetype i = 0; i < read.columns.size(); ++i) {
            if (read.varies.value(i)) shown_.append(i);
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(read_.Count());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_.size() + 1);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        if (index.column() == 0) return read_.names.at(index.row());
        return read_.Text(index.row(), shown_.at(index.column() - 1)).toString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > shown_.size()) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        if (section > 0) return read_.columns.at(shown_.at(section - 1));
        return read_.name_column.isEmpty() ? QCoreApplication::translate("cases", "Case") : read_.name_column;
    }

    // Whether the row's name or one of its columns shown holds text, whatever
    // the case: what is found is what can be seen.
    bool Holds(int row, QStringView text) const {
        if (read_.names.at(row).contains(text, Qt::CaseInsensitive)) return true;
        // Most rows of a long screening hold it nowhere: told in one look.
        if (!read_.texts.at(row).contains(text, Qt::CaseInsensitive)) return false;
        for (const qsizetype column : shown_) {
            if (read_.Text(row, column).contains(text, Qt::CaseInsensitive)) return true;
        }
        return false;
    }

private:
    const ReadCases& read_;
    QList<qsizetype> shown_;  // of read_.columns
};

namespace {

// Filters on the row as a whole, its texts read once each, not cell by cell.
class RowFilter : public QSortFilterProxyModel {
public:
    RowFilter(const CaseRowModel& rows, QObject* parent) : QSortFilterProxyModel(parent), rows_(rows) {}
    void SetText(const QString& text) {
        text_ = text;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return text_.isEmpty() || rows_.Holds(row, text_);
    }

private:
    const CaseRowModel& rows_;
    QString text_;
};

}  // namespace

CaseChooser::CaseChooser(const ReadCases& read, QWidget* parent)
    : QDialog(parent),
      model_(new CaseRowModel(read, this)),
      proxy_(new RowFilter(*model_, this)),
      filter_(new QLineEdit(this)),
      view_(new QTableView(this)) {
    setWindowTitle(QCoreApplication::translate("cases", "Open case"));
    label_ = new QLabel(this);
    label_->setBuddy(filter_);
    filter_->setAccessibleName(QCoreApplication::translate("cases", "Find a case"));
    filter_->setPlaceholderText(QCoreApplication::translate("cases", "part of a name or of an input"));
    filter_->setClearButtonEnabled(true);
    filter_->installEventFilter(this);

    proxy_->setSourceModel(model_);
    view_->setModel(proxy_);
    view_->setAccessibleName(QCoreApplication::translate("cases", "Cases"));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->hide();
    // Rows of one height and columns measured on the first rows only: a
    // long screening costs nothing until it is scrolled.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setResizeContentsPrecision(200);
    // As wide as their texts, but no column so wide that it hides the others.
    view_->horizontalHeader()->setMaximumSectionSize(fontMetrics().averageCharWidth() * 60);
    view_->resizeColumnsToContents();
    view_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    open_ = buttons->button(QDialogButtonBox::Open);
    open_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(view_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(filter_, &QLineEdit::textChanged, this, &CaseChooser::Filter);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &CaseChooser::CurrentChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(filter_);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    // Wide enough for every column, within the screen.
    int columns = view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth();
    for (int column = 0; column < proxy_->columnCount(); ++column) columns += view_->columnWidth(column);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    resize(std::clamp(columns + layout->contentsMargins().left() + layout->contentsMargins().right(), 720,
                      std::max(720, room)),
           480);
    filter_->setFocus();
    if (proxy_->rowCount() > 0) view_->setCurrentIndex(proxy_->index(0, 0));
    Count();
    CurrentChanged();
}

std::optional<int> CaseChooser::Chosen() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return proxy_->mapToSource(current).row();
}

void CaseChooser::Filter(const QString& text) {
    static_cast<RowFilter*>(proxy_)->SetText(text.trimmed());
    // The first row that is left is the one Enter opens.
    if (!view_->currentIndex().isValid() && proxy_->rowCount() > 0) view_->setCurrentIndex(proxy_->index(0, 0));
    // Measured again on the rows now at the top: a long name far down the
    // file was not among those measured first.
    view_->resizeColumnsToContents();
    Count();
    CurrentChanged();
}

// The file's cases, or while a text is looked for, how many hold it: a text
// found nowhere says so.
void CaseChooser::Count() {
    const QLocale locale;
    const qsizetype total = model_->rowCount();
    QString said;
    if (filter_->text().trimmed().isEmpty()) {
        said = QString::fromStdString(calc::SayCount(calc::Said::WindowChooserHolds, static_cast<std::uint64_t>(total),
                                                     {locale.toString(total).toStdString()}));
    } else {
        const qsizetype matching = proxy_->rowCount();
        said = QString::fromStdString(
            calc::SayCount(calc::Said::WindowChooserMatches, static_cast<std::uint64_t>(matching),
                           {locale.toString(matching).toStdString(), locale.toString(total).toStdString()}));
    }
    // The box's mnemonic after the count, as before it.
    label_->setText(said + QStringLiteral(" &Find:"));
}

void CaseChooser::CurrentChanged() { open_->setEnabled(view_->currentIndex().isValid()); }

// The arrows and page keys in the filter box move through the rows, so the
// hand need not leave the keyboard between finding a case and opening it.
bool CaseChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
            QCoreApplication::sendEvent(view_, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace cases

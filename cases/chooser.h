#pragma once

// The choice of one case among a file's several: a table of the cases, each
// row with its name and the inputs that differ from row to row, and a filter
// box above it, so that a screening of many thousand rows stays usable.

#include <QDialog>
#include <optional>

#include "cases/file.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace cases {

class CaseRowModel;

class CaseChooser : public QDialog {
    Q_OBJECT

public:
    // read must outlive the dialog.
    explicit CaseChooser(const ReadCases& read, QWidget* parent = nullptr);

    // The current row's case, by its index in read.cases; nothing when the
    // filter leaves no row.
    std::optional<int> Chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Filter(const QString& text);
    void CurrentChanged();
    void Count();

    CaseRowModel* model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* filter_;
    QLabel* label_ = nullptr;
    QTableView* view_;
    QPushButton* open_;
};

}  // namespace cases

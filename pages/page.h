#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "pages/layout.h"

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QPaintEvent;

namespace pages {

class Page;

// A page's fields as a calculation sees them: by control name, UTF-8. It also
// notes which fields a run wrote, for the failure report.
class PageFields : public calc::FieldAccess {
public:
    explicit PageFields(Page& page) : page_(page) {}

    std::string ReadText(std::string_view name) override;
    void WriteText(std::string_view name, std::string_view text) override;
    int CheckValue() override;

    void StartRun();
    const std::vector<std::string>& Written() const { return written_; }

private:
    Page& page_;
    std::vector<std::string> written_;
};

// A top-level page built from its layout table. It does what concerns only
// itself (hiding and showing its results, filling its selector, describing its
// controls) and says through its signals what the user asked for beyond that;
// the page registry (pages.h) connects them.
class Page : public QWidget {
    Q_OBJECT

public:
    Page(PageId id, const PageLayout& layout);

    PageId Id() const { return id_; }
    const PageLayout& Layout() const { return layout_; }

    // The control's table row; nullptr for unknown names.
    const ControlRow* Row(std::string_view name) const;

    // The control's widget; nullptr for painted controls and unknown names.
    QWidget* Control(std::string_view name) const;
    template <typename Widget>
    Widget* ControlAs(std::string_view name) const {
        return qobject_cast<Widget*>(Control(name));
    }

    // A field's text as the page holds it; multi-line fields end each line with
    // carriage return and line feed, whatever the platform's convention.
    QString Text(std::string_view name) const;
    void SetText(std::string_view name, const QString& text);

    // The page selector's chosen item, -1 while none has been chosen.
    int ListIndex() const;

    void ShowResults();
    void HideResults();
    bool ResultsVisible() const;

    // "calculate" on the page itself: shows the results, runs the page's
    // calculation on its fields and describes the results it wrote. The stop,
    // if the run stopped; Fields().Written() then tells how far it came.
    std::optional<calc::CalcStop> RunCalculation();

    PageFields& Fields() { return fields_; }

signals:
    void CalculateRequested();
    // The selector's item was chosen (ListIndex tells which), the current one too.
    void PageChosen();
    void HelpRequested();
    // Ctrl+P or the background's context menu, on a calculation page.
    void SheetRequested();
    // An input or the box changed: the page hid its results.
    void InputsChanged();
    // "calculate" ran on the page's fields, to the end or to a stop.
    void Calculated();
    // Ctrl+S, Ctrl+O or the background's context menu, on a calculation page.
    void SaveCaseRequested();
    void OpenCaseRequested();
    // Local files dropped on a calculation page, in the drag's order.
    void FilesDropped(const QStringList& paths);
    // The background's context menu, built and about to be shown: owners may
    // add items of their own after the page's.
    void ContextMenuShowing(QMenu* menu);
    // The user closed the page's window; the page is deleted soon after.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectEvent(const EventRow& row);
    void Perform(Action action);
    void OfferSheetAndCases();
    void FillSelector();
    void DescribeResults();
    void ForgetResultValues();

    const PageId id_;
    const PageLayout& layout_;
    QHash<QString, QWidget*> controls_;
    PageFields fields_;
};

}  // namespace pages

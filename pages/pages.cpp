#include "pages/pages.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <array>

#include "pages/descriptions.h"
#include "pages/page.h"
#include "pages/text_field.h"

namespace pages {

namespace {

std::array<QPointer<Page>, 4> loaded;
std::function<void()> all_unloaded_handler;
FailureReporter failure_reporter;
bool unloading_hidden_pages = false;

QPointer<Page>& Slot(PageId page) { return loaded[static_cast<std::size_t>(page)]; }

constexpr std::array<PageId, 3> kCalculationPages = {PageId::Form1, PageId::Form2, PageId::Form3};

bool IsCalculationPage(PageId page) { return page != PageId::Form4; }

// Once the report is read, the next key replaces the input at fault.
void SelectForMending(Page& page, std::string_view field) {
    auto* edit = page.ControlAs<TextField>(field);
    if (!edit || !edit->isVisibleTo(&page)) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->SelectAllFromStart();
}

void RunLoad(Page& page) {
    for (const EventRow& row : page.Layout().events) {
        if (row.event == Event::Load && row.action == Action::FillSelector) FillSelector(page);
    }
}

}  // namespace

Page& GetPage(PageId id) {
    QPointer<Page>& slot = Slot(id);
    if (slot.isNull()) {
        slot = new Page(id, LayoutOf(id));
        RunLoad(*slot);
    }
    return *slot;
}

Page* LoadedPage(PageId id) { return Slot(id).data(); }

void ShowPage(PageId id) {
    Page& page = GetPage(id);
    page.show();
    page.activateWindow();
}

void HidePage(PageId id) { GetPage(id).hide(); }

void FillSelector(Page& page) {
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    // Adding items makes the first one current and shows its text; the page
    // opens with its own name shown and no item chosen.
    const QString shown = selector->currentText();
    for (const char* item : kSelectorItems) selector->addItem(QString::fromUtf8(item));
    selector->setCurrentIndex(-1);
    selector->setEditText(shown);
}

void SelectPage(Page& page) {
    // ListIndex is read afresh before each test, as the pages have always done.
    QPointer<Page> chooser(&page);
    auto index = [&] { return chooser ? chooser->ListIndex() : -1; };
    if (index() == 0) ShowPage(PageId::Form1);
    if (index() == 0) HidePage(PageId::Form2);
    if (index() == 0) HidePage(PageId::Form3);
    if (index() == 1) ShowPage(PageId::Form2);
    if (index() == 1) HidePage(PageId::Form1);
    if (index() == 1) HidePage(PageId::Form3);
    if (index() == 2) ShowPage(PageId::Form3);
    if (index() == 2) HidePage(PageId::Form1);
    if (index() == 2) HidePage(PageId::Form2);
}

void Calculate(Page& page) {
    page.ShowResults();
    PageFields& fields = page.Fields();
    fields.StartRun();
    const auto stop = page.Layout().calculation(fields, {});
    DescribeResults(page, fields.Written());
    if (stop) {
        const FailureReport report{*stop, fields.Written()};
        const QPointer<Page> reported(&page);
        if (failure_reporter) {
            failure_reporter(page, report);
        } else {
            ShowFailureMessage(page, report);
        }
        if (reported && !stop->field.empty()) SelectForMending(*reported, stop->field);
    }
}

void OpenHelp() { ShowPage(PageId::Form4); }

void PageUnloaded(Page& page) {
    QPointer<Page>& slot = Slot(page.Id());
    if (slot == &page) slot = nullptr;
    if (unloading_hidden_pages) return;
    if (IsCalculationPage(page.Id())) {
        bool any_visible = false;
        for (PageId id : kCalculationPages) any_visible |= LoadedPage(id) && LoadedPage(id)->isVisible();
        if (!any_visible) {
            unloading_hidden_pages = true;
            for (PageId id : kCalculationPages) {
                if (Page* hidden = LoadedPage(id)) hidden->close();
            }
            unloading_hidden_pages = false;
        }
    }
    for (const QPointer<Page>& other : loaded) {
        if (other) return;
    }
    if (all_unloaded_handler) all_unloaded_handler();
}

void SetAllPagesUnloadedHandler(std::function<void()> handler) {
    all_unloaded_handler = std::move(handler);
}

void SetFailureReporter(FailureReporter reporter) { failure_reporter = std::move(reporter); }

void ShowFailureMessage(Page& page, const FailureReport& report) {
    QMessageBox box(QMessageBox::Warning, FailureTitle(page), FailureText(page, report),
                    QMessageBox::Ok, &page);
    if (const QString advice = FailureAdvice(page, report); !advice.isEmpty()) {
        box.setInformativeText(advice);
    }
    box.exec();  // modal: the page waits until the user has read it
}

}  // namespace pages

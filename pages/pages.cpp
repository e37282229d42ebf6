#include "pages/pages.h"

#include <QMessageBox>
#include <QPointer>
#include <array>
#include <vector>

#include "pages/page.h"
#include "pages/text_field.h"

namespace pages {

namespace {

std::array<QPointer<Page>, 4> loaded_pages;
std::vector<std::function<void(Page&)>> page_setups;
std::function<void()> all_unloaded_handler;
FailureReporter failure_reporter;
bool unloading_hidden_pages = false;

QPointer<Page>& SlotOf(PageId page) { return loaded_pages[static_cast<std::size_t>(page)]; }

constexpr std::array<PageId, 3> kCalculationPages = {PageId::Form1, PageId::Form2, PageId::Form3};

bool IsCalculationPage(PageId page) { return page != PageId::Form4; }

// Once the report is read, the next key replaces the input at fault.
void SelectForMending(Page& page, std::string_view field) {
    auto* edit = page.ControlAs<TextField>(field);
    if (!edit || !edit->isVisibleTo(&page)) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->SelectAllFromStart();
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

// The report of a stopped calculation unless a reporter is set: a modal
// message box over the page.
void ShowFailureMessage(Page& page, const FailureReport& report) {
    QMessageBox box(QMessageBox::Warning, FailureTitle(page), FailureText(page, report), QMessageBox::Ok, &page);
    if (const QString advice = FailureAdvice(page, report); !advice.isEmpty()) {
        box.setInformativeText(advice);
    }
    box.exec();  // modal: the page waits until the user has read it
}

void Calculate(Page& page) {
    const std::optional<calc::CalcStop> stop = page.RunCalculation();
    if (!stop) return;
    const FailureReport report{*stop, page.Fields().Written()};
    const QPointer<Page> reported(&page);
    if (failure_reporter) {
        failure_reporter(page, report);
    } else {
        ShowFailureMessage(page, report);
    }
    if (reported && stop->input) SelectForMending(*reported, reported->Layout().table->Control(*stop->input));
}

void PageClosed(Page& page) {
    QPointer<Page>& slot = SlotOf(page.Id());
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
    for (const QPointer<Page>& other : loaded_pages) {
        if (other) return;
    }
    if (all_unloaded_handler) all_unloaded_handler();
}

}  // namespace

Page& GetPage(PageId id) {
    QPointer<Page>& slot = SlotOf(id);
    if (slot.isNull()) {
        auto* page = new Page(id, LayoutOf(id));
        slot = page;
        QObject::connect(page, &Page::CalculateRequested, page, [page] { Calculate(*page); });
        QObject::connect(page, &Page::PageChosen, page, [page] { SelectPage(*page); });
        QObject::connect(page, &Page::HelpRequested, page, [] { OpenHelp(); });
        QObject::connect(page, &Page::Closed, page, [page] { PageClosed(*page); });
        for (const auto& setup : page_setups) setup(*page);
    }
    return *slot;
}

Page* LoadedPage(PageId id) { return SlotOf(id).data(); }

void ShowPage(PageId id) {
    Page& page = GetPage(id);
    page.show();
    page.activateWindow();
}

void HidePage(PageId id) { GetPage(id).hide(); }

void OpenHelp() { ShowPage(PageId::Form4); }

void AddPageSetup(std::function<void(Page&)> setup) { page_setups.push_back(std::move(setup)); }

void SetAllPagesUnloadedHandler(std::function<void()> handler) { all_unloaded_handler = std::move(handler); }

void SetFailureReporter(FailureReporter reporter) { failure_reporter = std::move(reporter); }

}  // namespace pages

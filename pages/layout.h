#pragma once

// A page is described by a table of its controls; the framework (page.h) turns
// the table into widgets. Positions are in twips, as the pages were drawn.

#include <optional>
#include <span>
#include <string_view>

#include "calc/calc.h"

namespace pages {

// 15 twips make one device-independent pixel (1440 twips an inch at 96 dpi);
// Qt's high-DPI scaling takes it from there. The only place twips are converted.
int PixelsFromTwips(int twips);

enum class PageId { Form1, Form2, Form3, Form4 };

enum class Kind {
    TextBox,        // single-line text field
    MultiLineText,  // multi-line text field
    Caption,        // static text
    CheckBox,
    Button,
    Selector,  // the page selector: an editable drop-down list
    Line,      // painted; its "rectangle" is x1, y1, x2, y2
    Circle,    // painted outline, the largest circle centred in its rectangle
    Picture,
};

struct Rgb {
    int red;
    int green;
    int blue;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kDarkGrey{64, 64, 64};
inline constexpr Rgb kDarkBlue{0, 0, 64};
inline constexpr Rgb kBlue{0, 0, 192};

struct Twips {
    int left;
    int top;
    int width;   // for a line: the end point's x
    int height;  // for a line: the end point's y
};

// Font sizes in points. kPageFont: the page's own font; kDialogFont: the
// toolkit's default dialog font.
inline constexpr double kPageFont = 0;
inline constexpr double kDialogFont = -1;
inline constexpr double kLargeFont = 13.5;

inline constexpr bool kHidden = false;

// One control. Members of a control array are named with their index, as
// "Line5(0)". For a picture, the text is the resource path of the image.
struct ControlRow {
    const char* name;
    Kind kind;
    Twips rect;
    const char* text = "";
    // Quantity and unit, for a screen reader and the tooltip; empty for
    // controls whose own text says what they are.
    const char* accessible_name = "";
    double points = kPageFont;
    std::optional<Rgb> text_colour = std::nullopt;
    std::optional<Rgb> back_colour = std::nullopt;
    bool visible = true;
};

enum class Event { Load, Change, Click };
enum class Action { FillSelector, HideResults, Calculate, SelectPage, OpenHelp };

struct EventRow {
    const char* control;  // "page" for the page itself
    Event event;
    Action action;
};

// A calculation with the core's run options (a working to keep, for the sheet).
using CalculationWith = std::optional<calc::CalcStop> (*)(calc::FieldAccess&, const calc::RunOptions&);

struct PageLayout {
    const char* name;  // short, for messages: "one transformer"
    const char* caption;
    int client_width;  // twips
    int client_height;
    double font_points;
    // Creation order is stacking order: pictures, then the painted diagram, then
    // captions, then everything else in table order, the later row on top.
    std::span<const ControlRow> controls;
    std::span<const char* const> result_group;
    std::span<const char* const> focus_order;
    const char* initial_focus;
    std::span<const EventRow> events;
    CalculationWith calculation = nullptr;  // run by "calculate" and by the sheet
    // That calculation's quantities, with the control that holds each: what
    // the sheet, the fingerprint and the case files name the fields by.
    const calc::CalculationTable* table = nullptr;
    const char* description = "";  // what the drawing shows, for a screen reader
};

// The three calculation pages in the order of the page selector's items.
inline constexpr const char* kSelectorItems[] = {"1 Transformer", "2 Transformer are parallel",
                                                 "3 Transformer are parallel"};

const PageLayout& LayoutOf(PageId page);

}  // namespace pages

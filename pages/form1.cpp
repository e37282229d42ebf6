// The single-transformer page, the start-up page: one transformer between the
// primary and the secondary bus, with the fault on the secondary bus.

#include "pages/forms.h"

namespace pages {

namespace {

// Rects are in twips, so Text1 at {2280, 1200, 615, 420} becomes 152, 80, 41 and 28 pixels. The
// inputs open with 132, 100 and 33, and with a blank rating and impedance. The three results and
// their KA, KA and MVA captions start hidden, since kHidden is false, and appear together on
// calculate. Line rows hold end points, not a size. Line5 to Line7 draw the red fault mark, and
// the two overlapping circles draw the transformer. Within each stacking layer the later row lies
// on top.
constexpr ControlRow kControls[] = {
    // Inputs.
    {"Text1", Kind::TextBox, {2280, 1200, 615, 420}, "132", "Primary bus voltage, kV"},
    {"Text2", Kind::TextBox, {6480, 1200, 1095, 420}, "100", "Source short-circuit level, MVA"},
    {"Text9", Kind::TextBox, {4320, 3000, 975, 375}, "", "Transformer rating, MVA", kPageFont, kDarkGrey},
    {"Text7", Kind::TextBox, {4320, 3600, 975, 375}, "", "Transformer impedance, Z %", kPageFont, kDarkGrey},
    {"Text3", Kind::TextBox, {3120, 5160, 615, 420}, "33", "Secondary bus voltage, kV"},
    // Results.
    {"Text4",
     Kind::TextBox,
     {5760, 2280, 975, 375},
     "",
     "Fault current referred to the primary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text5",
     Kind::TextBox,
     {5760, 3960, 975, 375},
     "",
     "Fault current at the secondary bus, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text6",
     Kind::TextBox,
     {6360, 5160, 975, 375},
     "",
     "Fault level at the secondary bus, MVA",
     kPageFont,
     kRed,
     {},
     kHidden},
    // Captions.
    {"Label1", Kind::Caption, {840, 1200, 1335, 375}, "Bus Voltage"},
    {"Label2", Kind::Caption, {3000, 1200, 855, 255}, "KV"},
    {"Label4", Kind::Caption, {4440, 1200, 1935, 375}, " Short circuit MVA"},
    {"Label3", Kind::Caption, {7680, 1200, 855, 255}, "MVA"},
    {"Label14", Kind::Caption, {3600, 3000, 855, 375}, "MVA"},
    {"Label10", Kind::Caption, {3600, 3600, 855, 375}, "Z %"},
    {"Label6", Kind::Caption, {1680, 5160, 1335, 375}, "Bus Voltage"},
    {"Label5", Kind::Caption, {3840, 5160, 855, 255}, "KV"},
    {"Label7", Kind::Caption, {6840, 2280, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label8", Kind::Caption, {6840, 3960, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label9", Kind::Caption, {7440, 5160, 855, 375}, "MVA", "", kPageFont, {}, {}, kHidden},
    {"Label15", Kind::Caption, {10080, 240, 735, 375}, "Help", "", kLargeFont, kDarkBlue, kRed},
    {"Label11", Kind::Caption, {8880, 6120, 2655, 375}, kCreditLine1, "", kPageFont, kRed},
    {"Label12", Kind::Caption, {8880, 6480, 2655, 375}, kCreditLine2},
    {"Label13", Kind::Caption, {8880, 6840, 2655, 375}, kCreditLine3},
    // Other controls.
    {"Check1", Kind::CheckBox, {1080, 6120, 3495, 375}, "Ignore Source Impedance"},
    {"Command2", Kind::Button, {5160, 5880, 2175, 855}, "calculate", "", kLargeFont},
    {"Combo1", Kind::Selector, {0, 0, 4575, 315}, "1 Transformer", "", kDialogFont},
    // Diagram.
    {"Line1", Kind::Line, {960, 1680, 10680, 1680}},
    {"Line2", Kind::Line, {5640, 1680, 5640, 3000}},
    {"Shape1", Kind::Circle, {5400, 2880, 495, 735}},
    {"Shape2", Kind::Circle, {5400, 3240, 495, 735}},
    {"Line3", Kind::Line, {5640, 3840, 5640, 5640}},
    {"Line4", Kind::Line, {1320, 5640, 9840, 5640}},
    {"Line5", Kind::Line, {7680, 5640, 7920, 6120}, "", "", kPageFont, kRed},
    {"Line6", Kind::Line, {7920, 6120, 8040, 5880}, "", "", kPageFont, kRed},
    {"Line7", Kind::Line, {8040, 5880, 8160, 6360}, "", "", kPageFont, kRed},
};

// Shown and hidden as one: each result field is followed by its unit caption. The page reaches
// every name through Row and Control without a null check, so each name must be a row of
// kControls. The failure text skips the captions and lists unwritten fields in this order.
constexpr const char* kResultGroup[] = {"Text4", "Label7", "Text5", "Label8", "Text6", "Label9"};

// Tab follows this list: each consecutive pair goes to setTabOrder, from Check1 through Text7,
// with the impedance field coming last, after the results.
constexpr const char* kFocusOrder[] = {"Check1", "Text1", "Text2", "Command2", "Combo1", "Text9",
                                       "Text3",  "Text4", "Text5", "Text6",    "Text7"};

// Beyond those the calculation's table gives: each input's change hides the
// results (page.cpp).
constexpr EventRow kEvents[] = {
    {"page", Event::Load, Action::FillSelector},   {"Check1", Event::Click, Action::HideResults},
    {"Command2", Event::Click, Action::Calculate}, {"Combo1", Event::Click, Action::SelectPage},
    {"Label15", Event::Click, Action::OpenHelp},
};

}  // namespace

// 12045 by 7740 twips gives an 803 by 516 pixel client area. The name fills the failure title.
// Each input row of the table gets a Change event that hides the results. The calculation runs on
// calculate with default options, and focus opens on Check1.
const PageLayout kForm1{
    .name = "one transformer",
    .caption = " one Transformer Short Circuit Current calculation (3 phase short)",
    .client_width = 12045,
    .client_height = 7740,
    .font_points = 12,
    .controls = kControls,
    .result_group = kResultGroup,
    .focus_order = kFocusOrder,
    .initial_focus = "Check1",
    .events = kEvents,
    .calculation = &calc::RunSingleTransformerWith,
    .table = &calc::kSingleTransformerTable,
    .description =
        "One-line diagram: the source feeds the primary bus at the top; one transformer, drawn as two overlapping "
        "circles, connects it to the secondary bus below, which carries a red fault mark. Each input lies beside the "
        "part it describes; after calculate, the primary-side current shows beside the primary lead, the secondary "
        "fault current beside the secondary lead and the fault level beside the secondary bus.",
};

}  // namespace pages

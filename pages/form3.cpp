// The three-transformer page: announced for three transformers in parallel,
// it carries a notice and calculates for one transformer, like the start-up
// page.

#include "pages/forms.h"

namespace pages {

namespace {

// The same fields and defaults as the start-up page, at other places. Text8 is an editable
// 18-point text field used as a notice, at 136, 136 pixels and 505 by 169 pixels. It spans twips
// 2040 to 9615 across and 2040 to 4575 down. It therefore covers Text9, Text7, Text4 and Text5 and
// their captions, but not Text6, which sits at 5040. Its row comes after Combo1, so it is created
// last in the top layer and stacks above them. Command1, in the top right corner, takes the place
// of the Help caption on the other pages.
constexpr ControlRow kControls[] = {
    // Inputs.
    {"Text1", Kind::TextBox, {2160, 1080, 615, 420}, "132", "Primary bus voltage, kV"},
    {"Text2", Kind::TextBox, {6360, 1080, 1095, 420}, "100", "Source short-circuit level, MVA"},
    {"Text9", Kind::TextBox, {3840, 2880, 975, 375}, "", "Transformer rating, MVA", kPageFont, kDarkGrey},
    {"Text7", Kind::TextBox, {3840, 3480, 975, 375}, "", "Transformer impedance, Z %", kPageFont, kDarkGrey},
    {"Text3", Kind::TextBox, {2640, 5040, 615, 420}, "33", "Secondary bus voltage, kV"},
    // Results.
    {"Text4",
     Kind::TextBox,
     {5280, 2160, 975, 375},
     "",
     "Fault current referred to the primary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text5",
     Kind::TextBox,
     {5280, 3840, 975, 375},
     "",
     "Fault current at the secondary bus, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text6",
     Kind::TextBox,
     {5880, 5040, 975, 375},
     "",
     "Fault level at the secondary bus, MVA",
     kPageFont,
     kRed,
     {},
     kHidden},
    // Captions.
    {"Label1", Kind::Caption, {720, 1080, 1335, 375}, "Bus Voltage"},
    {"Label2", Kind::Caption, {2880, 1080, 855, 255}, "KV"},
    {"Label4", Kind::Caption, {4320, 1080, 1935, 375}, " Short circuit MVA"},
    {"Label3", Kind::Caption, {7560, 1080, 855, 255}, "MVA"},
    {"Label14", Kind::Caption, {3120, 2880, 855, 375}, "MVA"},
    {"Label10", Kind::Caption, {3120, 3480, 855, 375}, "Z %"},
    {"Label6", Kind::Caption, {1200, 5040, 1335, 375}, "Bus Voltage"},
    {"Label5", Kind::Caption, {3360, 5040, 855, 255}, "KV"},
    {"Label7", Kind::Caption, {6360, 2160, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label8", Kind::Caption, {6360, 3840, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label9", Kind::Caption, {6960, 5040, 855, 375}, "MVA", "", kPageFont, {}, {}, kHidden},
    {"Label11", Kind::Caption, {8760, 6000, 2655, 375}, kCreditLine1},
    {"Label12", Kind::Caption, {8760, 6360, 2655, 375}, kCreditLine2},
    {"Label13", Kind::Caption, {8760, 6720, 2655, 375}, kCreditLine3},
    // Other controls.
    {"Check1", Kind::CheckBox, {960, 6000, 3495, 375}, "Ignore Source Impedance"},
    {"Command2", Kind::Button, {5040, 5760, 2175, 855}, "calculate", "", kLargeFont},
    {"Command1", Kind::Button, {10680, 0, 855, 495}, "help", "", kDialogFont},
    {"Combo1", Kind::Selector, {0, 0, 4575, 315}, "3 Transformer  are parallel", "", kDialogFont},
    // The notice comes last among the fields so that it lies above all it
    // overlaps; the covered fields stay reachable with the keyboard.
    {"Text8", Kind::TextBox, {2040, 2040, 7575, 2535}, "wait for next version", "Notice", 18},
    // Diagram.
    {"Line1", Kind::Line, {840, 1560, 10560, 1560}},
    {"Line2", Kind::Line, {5160, 1560, 5160, 2880}},
    {"Shape1", Kind::Circle, {4920, 2760, 495, 735}},
    {"Shape2", Kind::Circle, {4920, 3120, 495, 735}},
    {"Line3", Kind::Line, {5160, 3720, 5160, 5520}},
    {"Line4", Kind::Line, {1200, 5520, 9720, 5520}},
    {"Line5", Kind::Line, {4200, 5520, 4440, 6000}, "", "", kPageFont, kRed},
    {"Line6", Kind::Line, {4440, 6000, 4560, 5760}, "", "", kPageFont, kRed},
    {"Line7", Kind::Line, {4560, 5760, 4680, 6240}, "", "", kPageFont, kRed},
};

// The same group as the start-up page: three results, each with its unit caption.
constexpr const char* kResultGroup[] = {"Text4", "Label7", "Text5", "Label8", "Text6", "Label9"};

// Thirteen stops, starting at the help button, which also has first focus. The notice Text8 is
// last, so Tab reaches every field it covers before it.
constexpr const char* kFocusOrder[] = {"Command1", "Check1", "Text9",    "Text1", "Text2",  "Text3", "Text4",
                                       "Text5",    "Text6",  "Command2", "Text7", "Combo1", "Text8"};

// Beyond those the calculation's table gives: each input's change hides the
// results (page.cpp).
constexpr EventRow kEvents[] = {
    {"page", Event::Load, Action::FillSelector},
    {"Check1", Event::Click, Action::HideResults},
    {"Command2", Event::Click, Action::Calculate},
    {"Combo1", Event::Click, Action::SelectPage},
    // A button named "help" opens the help page, as its user expects.
    {"Command1", Event::Click, Action::OpenHelp},
};

}  // namespace

// 12705 by 7365 twips gives 847 by 491 pixels. The calculation and table are the start-up page's,
// so its results, sheet and case files match that page. The name here gives the failure title its
// own wording.
const PageLayout kForm3{
    .name = "three transformers in parallel",
    .caption = "Three transformer in parallel Short Circuit Current calculation (3 phase short)",
    .client_width = 12705,
    .client_height = 7365,
    .font_points = 12,
    .controls = kControls,
    .result_group = kResultGroup,
    .focus_order = kFocusOrder,
    .initial_focus = "Command1",
    .events = kEvents,
    .calculation = &calc::RunSingleTransformerWith,
    .table = &calc::kSingleTransformerTable,
    .description =
        "One-line diagram of one transformer between the primary and the secondary bus, with a red fault mark on the "
        "secondary bus. A large notice, wait for next version, covers the transformer and its fields; they can still "
        "be reached with the Tab key. The page calculates for one transformer.",
};

}  // namespace pages

// The two-transformer page: two transformers in parallel between a common
// primary and a common secondary bus; transformer 1 on the left.

#include "pages/forms.h"

namespace pages {

namespace {

// Seven inputs: the common bus voltages and source level, then the rating and impedance of
// transformer 1 (Text9, Text7) and transformer 2 (Text8, Text12). Six hidden results: each
// transformer's share on both sides, plus the bus totals, Text6 in MVA and Text5 in kA.
// Control-array members keep their index in the name. Line5(0) and Line6(0) are the right-hand
// transformer's leads down from the primary bus and to the secondary bus. Line5(1), Line6(1) and
// Line7 form the red fault mark. Label15 and Label18 are transformer 2's MVA and Z % captions, the
// two that take clicks.
constexpr ControlRow kControls[] = {
    // Inputs.
    {"Text1", Kind::TextBox, {2160, 1080, 615, 420}, "132", "Primary bus voltage, kV"},
    {"Text2", Kind::TextBox, {6360, 1080, 1095, 420}, "100", "Source short-circuit level, MVA"},
    {"Text9", Kind::TextBox, {2640, 2880, 975, 375}, "", "Transformer 1 rating, MVA", kPageFont, kDarkGrey},
    {"Text7", Kind::TextBox, {2640, 3480, 975, 375}, "", "Transformer 1 impedance, Z %", kPageFont, kDarkGrey},
    {"Text8", Kind::TextBox, {6240, 2880, 975, 375}, "", "Transformer 2 rating, MVA", kPageFont, kDarkGrey},
    {"Text12", Kind::TextBox, {6240, 3480, 975, 375}, "", "Transformer 2 impedance, Z %", kPageFont, kDarkGrey},
    {"Text3", Kind::TextBox, {2040, 5040, 615, 420}, "33", "Secondary bus voltage, kV"},
    // Results.
    {"Text4",
     Kind::TextBox,
     {4080, 2160, 975, 375},
     "",
     "Transformer 1 share referred to the primary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text13",
     Kind::TextBox,
     {3960, 3840, 975, 375},
     "",
     "Transformer 1 share at the secondary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text10",
     Kind::TextBox,
     {7680, 2160, 975, 375},
     "",
     "Transformer 2 share referred to the primary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text11",
     Kind::TextBox,
     {7680, 3840, 975, 375},
     "",
     "Transformer 2 share at the secondary side, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text6",
     Kind::TextBox,
     {4920, 5040, 975, 375},
     "",
     "Total fault level at the secondary bus, MVA",
     kPageFont,
     kRed,
     {},
     kHidden},
    {"Text5",
     Kind::TextBox,
     {3960, 5640, 975, 375},
     "",
     "Total fault current at the secondary bus, kA",
     kPageFont,
     kRed,
     {},
     kHidden},
    // Captions.
    {"Label1", Kind::Caption, {720, 1080, 1335, 375}, "Bus Voltage"},
    {"Label2", Kind::Caption, {2880, 1080, 855, 255}, "KV"},
    {"Label4", Kind::Caption, {4320, 1080, 1935, 375}, " Short circuit MVA"},
    {"Label3", Kind::Caption, {7560, 1080, 855, 255}, "MVA"},
    {"Label14", Kind::Caption, {1920, 2880, 855, 375}, "MVA"},
    {"Label10", Kind::Caption, {1920, 3480, 855, 375}, "Z %"},
    {"Label15", Kind::Caption, {5520, 2880, 855, 375}, "MVA"},
    {"Label18", Kind::Caption, {5520, 3480, 855, 375}, "Z %"},
    {"Label6", Kind::Caption, {600, 5040, 1335, 375}, "Bus Voltage"},
    {"Label5", Kind::Caption, {2760, 5040, 855, 255}, "KV"},
    {"Label7", Kind::Caption, {5160, 2160, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label19", Kind::Caption, {5040, 3840, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label16", Kind::Caption, {8760, 2160, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label17", Kind::Caption, {8760, 3840, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label9", Kind::Caption, {6000, 5040, 855, 375}, "MVA", "", kPageFont, {}, {}, kHidden},
    {"Label8", Kind::Caption, {5040, 5640, 855, 375}, "KA", "", kPageFont, {}, {}, kHidden},
    {"Label11", Kind::Caption, {8760, 6000, 2655, 375}, kCreditLine1, "", kPageFont, kRed},
    {"Label12", Kind::Caption, {8760, 6360, 2655, 375}, kCreditLine2, "", kPageFont, kBlue},
    {"Label13", Kind::Caption, {8760, 6720, 2655, 375}, kCreditLine3},
    // Other controls.
    {"Check1", Kind::CheckBox, {960, 6000, 3495, 375}, "Ignore Source Impedance"},
    {"Command2", Kind::Button, {6240, 5880, 2175, 855}, "calculate", "", kLargeFont},
    {"Combo1", Kind::Selector, {0, 0, 4575, 315}, "2 Transformer are parallel", "", kDialogFont},
    // Diagram; Line5 and Line6 are control arrays of two lines each.
    {"Line1", Kind::Line, {840, 1560, 10560, 1560}},
    {"Line2", Kind::Line, {3960, 1560, 3960, 2880}},
    {"Shape1", Kind::Circle, {3720, 2760, 495, 735}},
    {"Shape2", Kind::Circle, {3720, 3120, 495, 735}},
    {"Line3", Kind::Line, {3960, 3720, 3960, 5520}},
    {"Line5(0)", Kind::Line, {7560, 1560, 7560, 2880}},
    {"Shape3", Kind::Circle, {7320, 2760, 495, 735}},
    {"Shape4", Kind::Circle, {7320, 3120, 495, 735}},
    {"Line6(0)", Kind::Line, {7560, 3720, 7560, 5520}},
    {"Line4", Kind::Line, {1200, 5520, 9720, 5520}},
    {"Line5(1)", Kind::Line, {5640, 5520, 5880, 6000}, "", "", kPageFont, kRed},
    {"Line6(1)", Kind::Line, {5880, 6000, 6000, 5760}, "", "", kPageFont, kRed},
    {"Line7", Kind::Line, {6000, 5760, 6120, 6240}, "", "", kPageFont, kRed},
};

// Twelve names, each result field followed by the caption beside it: Text4 with Label7, Text5 with
// Label8, Text6 with Label9, Text10 with Label16, Text11 with Label17, Text13 with Label19. A
// failure message lists unwritten fields in this order, so Text13, transformer 1's secondary
// share, comes last.
constexpr const char* kResultGroup[] = {"Text4",  "Label7",  "Text5",  "Label8",  "Text6",  "Label9",
                                        "Text10", "Label16", "Text11", "Label17", "Text13", "Label19"};

// Tab starts from the calculate button, which also takes the first focus, and walks these sixteen
// controls in turn. Hidden results are passed over, because hidden widgets cannot take focus.
constexpr const char* kFocusOrder[] = {"Command2", "Text6", "Text3", "Text2", "Text1",  "Check1", "Combo1", "Text9",
                                       "Text4",    "Text5", "Text7", "Text8", "Text10", "Text11", "Text12", "Text13"};

// Beyond those the calculation's table gives: each input's change hides the
// results (page.cpp).
constexpr EventRow kEvents[] = {
    {"page", Event::Load, Action::FillSelector},
    {"Check1", Event::Click, Action::HideResults},
    // Transformer 2's captions hide the results; transformer 1's do nothing.
    {"Label15", Event::Click, Action::HideResults},
    {"Label18", Event::Click, Action::HideResults},
    {"Command2", Event::Click, Action::Calculate},
    {"Combo1", Event::Click, Action::SelectPage},
};

}  // namespace

// 12585 by 7740 twips gives 839 by 516 pixels, wider than the one-transformer page. It runs
// RunParallelPairWith over kParallelPairTable. The sheet and case files therefore name its inputs
// and results by that table's quantities, and that table's input rows are the ones whose Change
// hides the results.
const PageLayout kForm2{
    .name = "two transformers in parallel",
    .caption = "Two Transformer in parllel  Short Circuit Current calculation (3 phase short)",
    .client_width = 12585,
    .client_height = 7740,
    .font_points = 12,
    .controls = kControls,
    .result_group = kResultGroup,
    .focus_order = kFocusOrder,
    .initial_focus = "Command2",
    .events = kEvents,
    .calculation = &calc::RunParallelPairWith,
    .table = &calc::kParallelPairTable,
    .description =
        "One-line diagram: two transformers in parallel, each drawn as two overlapping circles, between a common "
        "primary bus at the top and a common secondary bus below, which carries a red fault mark. Transformer 1 is on "
        "the left, transformer 2 on the right, each with its rating and impedance beside it; after calculate, each "
        "transformer shows its share of the fault current on the primary and secondary side, and the secondary bus "
        "shows the total fault level and current.",
};

}  // namespace pages

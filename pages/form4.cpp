// The help page: the per-unit method in five steps, beside a picture of a
// substation's one-line diagram.

#include "pages/forms.h"

namespace pages {

namespace {

// Kept exactly as the page has always shown it, blanks and spellings included.
constexpr const char* kHelpText =
    "  Five easy step to calculated 3 phase short circuit current of Transformer \r\n"
    "1. Let base MVA= 1 MVA\r\n"
    "2.Calculate per unit Source impedance from fault MVA as \r\n"
    "    Zsource(p.u)=Base MVA(1MVA)/Fault MVA\r\n"
    "3. Change the per unit impedance of Transformet for new base MVA(1MVA) as \r\n"
    " New p.u Z=old p.u Z *(Old  KV base /New kv bse )^2*(New MVA base/Old MVA  base)\r\n"
    "since volthge Old  KV base =New kv bse so (Old  KV base /New kv bse )=1 and \r\n"
    "New MV base = 1 MVA and Old MVA= Trans formmer MVA so simple equation as \r\n"
    "New p.u Z=old p.u Z *(1/Transformer   MVA)\r\n"
    "4.Fault MVA=Base MVA(1 MVA)/(xsource p.u+new Zp.u of transformer)\r\n"
    "5. fault current =fault MVA/(1.73*base KV)\r\n"
    "           base KV is the normal voltge at faulty point\r\n";

constexpr ControlRow kControls[] = {
    {"Text1", Kind::MultiLineText, {480, 240, 11535, 7095}, kHelpText, "Help text", kLargeFont},
    // 960 by 1280 pixels at natural size; the window clips it to its middle band.
    {"Image1",
     Kind::Picture,
     {7560, -5880, 14400, 19200},
     ":/help-picture.png",
     "Picture: one-line diagram of a substation transformer"},
};

constexpr const char* kFocusOrder[] = {"Text1"};

}  // namespace

const PageLayout kForm4{
    .name = "help",
    .caption = "help",
    .client_width = 18810,
    .client_height = 8595,
    .font_points = 12,
    .controls = kControls,
    .result_group = {},
    .focus_order = kFocusOrder,
    .initial_focus = "Text1",
    .events = {},
    .description = "The per-unit method in five steps, beside a picture of a substation's one-line diagram.",
};

}  // namespace pages

#pragma once

#include "pages/layout.h"

namespace pages {

// The credit lines of the calculation pages.
inline constexpr const char* kCreditLine1 = "Fault Level 1.0";
inline constexpr const char* kCreditLine2 = "per-unit method";
inline constexpr const char* kCreditLine3 = "1 MVA base";

extern const PageLayout kForm1;
extern const PageLayout kForm2;
extern const PageLayout kForm3;
extern const PageLayout kForm4;

}  // namespace pages

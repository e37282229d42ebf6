#pragma once

// The working of one run, step by step, for a sheet a reviewer can check by
// hand. Every number in it is a number of the run itself, written as a result
// field would be written (15 significant digits, the run's separator). Fields
// are named by quantity; the calculation's table gives a page's control.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc.h"
#include "calc/quantities.h"

namespace calc {

// A quantity's field as the run read it.
struct WorkingRead {
    Quantity quantity;
    std::string text;   // exactly as read
    std::string value;  // the number it gave; empty when it gave none
};

// One numbered step, or one check of a step that has two ("9a", "9b").
struct WorkingStep {
    std::string_view label;        // "1" ... "17", "9a"
    std::string_view working_out;  // as the failure report says it: "the fault level"
    std::string_view symbol;       // what the step gives: "zf", "S"
    // In symbols: "Z% / 100"; empty for a step that only writes the value
    // worked out before it into its result field.
    std::string formula;
    std::string numbers;              // the same with the run's operands: "10 / 100"
    std::string value;                // the result; empty for the step that stopped
    std::string_view unit;            // "p.u.", "MVA", "kA", or empty (a ratio)
    std::optional<Quantity> written;  // the result whose field received value, if any
};

// The symbols the formulas use for the quantities they read.
struct WorkingSymbol {
    Quantity quantity;
    std::string_view symbol;
    std::string_view unit;
};

struct Working {
    std::string separator;               // of every number below
    std::vector<WorkingSymbol> symbols;  // of this calculation's inputs and read-backs
    std::vector<WorkingRead> reads;      // in the order of the run
    std::vector<WorkingStep> steps;      // in order; after a stop, the stopped one last
    // The results in the order written, with the texts their fields received.
    std::vector<std::pair<Quantity, std::string>> results;
    std::optional<int> check_value;  // the box as first read; empty if never read
    std::optional<CalcStop> stop;    // why and where the run stopped
};

}  // namespace calc

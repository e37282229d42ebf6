#pragma once

// What the calculations read and write, named by quantity. A page holds each
// quantity in a control of its own; the table of a calculation says which.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace calc {

enum class Quantity {
    PrimaryVoltage,    // kV
    SourceLevel,       // short-circuit level of the source at the primary bus, MVA
    SecondaryVoltage,  // kV, the voltage at the fault
    Rating,            // MVA, the one transformer
    Impedance,         // percent on its own rating
    Rating1,           // MVA, transformer 1 of a pair (the left one)
    Impedance1,
    Rating2,  // transformer 2 (the right one)
    Impedance2,
    FaultLevel,        // MVA at the secondary bus (for a pair, the total)
    SecondaryCurrent,  // kA at the secondary bus (for a pair, the total)
    PrimaryCurrent,    // kA, the secondary current referred to the primary side
    Share1Secondary,   // kA, transformer 1's share at the secondary side
    Share1Primary,     // kA, the same referred to the primary side
    Share2Secondary,
    Share2Primary,
};
inline constexpr std::size_t kQuantityCount = 16;

// One quantity of a calculation: the control that holds it on the pages, the
// symbol its formulas use, its unit, and what it is.
struct QuantityRow {
    Quantity quantity;
    std::string_view control;  // "Text9"
    std::string_view symbol;   // "Sr1"
    std::string_view unit;     // "MVA", "%", "kV", "kA"
    std::string_view meaning;  // "rating of transformer 1"
    // The pages' name for it, which their field's accessible name gives with
    // its unit: "Transformer 1 rating".
    std::string_view label;
    bool result = false;
    // For a result that a later step reads back from its field, rounded as
    // the page shows it: its symbol there, as "I (shown)"; empty otherwise.
    std::string_view shown = {};
};

// The intermediate values of a calculation's formulas.
struct SymbolRow {
    std::string_view symbol;  // "zf"
    std::string_view unit;    // "p.u.", "MVA", or empty for a ratio
    std::string_view meaning;
    // What a step that gives it works out, on the sheet, where that is not
    // what a report of a stop there says (a1 is on the way to the impedance
    // of transformer 1, but no impedance itself); empty where it is.
    std::string_view step = {};
};

// A calculation's quantities and symbols, inputs first in the order a
// reader meets them, then results in the order they are written.
class CalculationTable {
public:
    constexpr CalculationTable(std::span<const QuantityRow> rows, std::span<const SymbolRow> symbols)
        : rows_(rows), symbols_(symbols) {
        for (const QuantityRow& row : rows) {
            index_[static_cast<std::size_t>(row.quantity)] = &row;
            controls_[static_cast<std::size_t>(row.quantity)] = row.control;
        }
    }

    std::span<const QuantityRow> Rows() const { return rows_; }
    std::span<const SymbolRow> Symbols() const { return symbols_; }
    // nullptr for a quantity the calculation does not have.
    const QuantityRow* Row(Quantity quantity) const { return index_[static_cast<std::size_t>(quantity)]; }
    // "" for a quantity the calculation does not have.
    std::string_view Control(Quantity quantity) const { return controls_[static_cast<std::size_t>(quantity)]; }
    // The same for a stop's input or the result a step wrote; "" for none.
    std::string_view Control(std::optional<Quantity> quantity) const { return quantity ? Control(*quantity) : ""; }

private:
    std::span<const QuantityRow> rows_;
    std::span<const SymbolRow> symbols_;
    std::array<const QuantityRow*, kQuantityCount> index_{};
    // Read on every field access of a run: one load, no test.
    std::array<std::string_view, kQuantityCount> controls_{};
};

// The two calculations' tables. Control names are those of the pages.
inline constexpr QuantityRow kSingleTransformerRows[] = {
    {Quantity::PrimaryVoltage, "Text1", "Vp", "kV", "primary bus voltage", "Primary bus voltage"},
    {Quantity::SourceLevel, "Text2", "Ssc", "MVA", "short-circuit level of the source at the primary bus",
     "Source short-circuit level"},
    {Quantity::SecondaryVoltage, "Text3", "Vs", "kV", "secondary bus voltage, the voltage at the fault",
     "Secondary bus voltage"},
    {Quantity::Rating, "Text9", "Sr", "MVA", "transformer rating", "Transformer rating"},
    {Quantity::Impedance, "Text7", "Z%", "%", "transformer impedance on its own rating", "Transformer impedance"},
    {Quantity::FaultLevel, "Text6", "S", "MVA", "fault level at the secondary bus", "Fault level at the secondary bus",
     true},
    {Quantity::SecondaryCurrent, "Text5", "I", "kA", "fault current at the secondary bus",
     "Fault current at the secondary bus", true, "I (shown)"},
    {Quantity::PrimaryCurrent, "Text4", "H", "kA", "fault current referred to the primary side",
     "Fault current referred to the primary side", true},
};

inline constexpr SymbolRow kSingleTransformerSymbols[] = {
    {"zf", "p.u.", "transformer impedance as a fraction of its own rating"},
    {"zt", "p.u.", "transformer impedance per unit on 1 MVA"},
    {"zs", "p.u.", "source impedance per unit on 1 MVA"},
    {"zsum", "p.u.", "total impedance per unit on 1 MVA"},
    {"S", "MVA", "fault level at the secondary bus"},
    {"I", "kA", "fault current at the secondary bus"},
    {"r", "", "voltage ratio, secondary over primary"},
    {"H", "kA", "fault current referred to the primary side"},
};

inline constexpr QuantityRow kParallelPairRows[] = {
    {Quantity::PrimaryVoltage, "Text1", "Vp", "kV", "primary bus voltage", "Primary bus voltage"},
    {Quantity::SourceLevel, "Text2", "Ssc", "MVA", "short-circuit level of the source at the primary bus",
     "Source short-circuit level"},
    {Quantity::SecondaryVoltage, "Text3", "Vs", "kV", "secondary bus voltage, the voltage at the fault",
     "Secondary bus voltage"},
    {Quantity::Rating1, "Text9", "Sr1", "MVA", "rating of transformer 1", "Transformer 1 rating"},
    {Quantity::Impedance1, "Text7", "Z1%", "%", "impedance of transformer 1 on its own rating",
     "Transformer 1 impedance"},
    {Quantity::Rating2, "Text8", "Sr2", "MVA", "rating of transformer 2", "Transformer 2 rating"},
    {Quantity::Impedance2, "Text12", "Z2%", "%", "impedance of transformer 2 on its own rating",
     "Transformer 2 impedance"},
    {Quantity::FaultLevel, "Text6", "S", "MVA", "total fault level at the secondary bus",
     "Total fault level at the secondary bus", true},
    {Quantity::SecondaryCurrent, "Text5", "I", "kA", "total fault current at the secondary bus",
     "Total fault current at the secondary bus", true, "I (shown)"},
    {Quantity::Share1Secondary, "Text13", "I1", "kA", "share of transformer 1, secondary side",
     "Transformer 1 share at the secondary side", true, "I1 (shown)"},
    {Quantity::Share1Primary, "Text4", "H1", "kA", "share of transformer 1 referred to the primary side",
     "Transformer 1 share referred to the primary side", true},
    {Quantity::Share2Secondary, "Text11", "I2", "kA", "share of transformer 2, secondary side",
     "Transformer 2 share at the secondary side", true, "I2 (shown)"},
    {Quantity::Share2Primary, "Text10", "H2", "kA", "share of transformer 2 referred to the primary side",
     "Transformer 2 share referred to the primary side", true},
};

inline constexpr SymbolRow kParallelPairSymbols[] = {
    {"a1", "1/MVA", "reciprocal of the rating of transformer 1", "the reciprocal of the rating of transformer 1"},
    {"z1", "p.u.", "impedance of transformer 1 per unit on 1 MVA"},
    {"a2", "1/MVA", "reciprocal of the rating of transformer 2", "the reciprocal of the rating of transformer 2"},
    {"z2", "p.u.", "impedance of transformer 2 per unit on 1 MVA"},
    {"zp", "p.u.", "the two transformer impedances in parallel"},
    {"zs", "p.u.", "source impedance per unit on 1 MVA"},
    {"zsum", "p.u.", "total impedance per unit on 1 MVA"},
    {"S", "MVA", "total fault level at the secondary bus"},
    {"M1", "MVA \u00d7 %", "rating of transformer 1 times 100"},
    {"S1", "MVA", "fault level of transformer 1 alone behind an infinitely strong source"},
    {"M2", "MVA \u00d7 %", "rating of transformer 2 times 100"},
    {"S2", "MVA", "fault level of transformer 2 alone behind an infinitely strong source"},
    {"I", "kA", "total fault current at the secondary bus"},
    {"I1", "kA", "share of transformer 1, secondary side"},
    {"P1", "kA \u00d7 kV", "share of transformer 1 at the secondary side times the secondary bus voltage"},
    {"H1", "kA", "share of transformer 1 referred to the primary side"},
    {"I2", "kA", "share of transformer 2, secondary side"},
    {"P2", "kA \u00d7 kV", "share of transformer 2 at the secondary side times the secondary bus voltage"},
    {"H2", "kA", "share of transformer 2 referred to the primary side"},
};

inline constexpr CalculationTable kSingleTransformerTable(kSingleTransformerRows, kSingleTransformerSymbols);
inline constexpr CalculationTable kParallelPairTable(kParallelPairRows, kParallelPairSymbols);

}  // namespace calc

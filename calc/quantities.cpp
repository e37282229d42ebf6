/*
 * Finds which quantity a page control holds by scanning the table's rows in order, giving nullopt
 * for a control that no row names.
 */
#include "calc/quantities.h"

namespace calc {

std::optional<Quantity> CalculationTable::QuantityOf(std::string_view control) const {
    for (const QuantityRow& row : rows_) {
        // Names must match exactly, case included, so "text1" finds nothing.
        if (row.control == control) return row.quantity;
    }
    return std::nullopt;
}

}  // namespace calc

#pragma once

// What a row may ask beyond its results, and the columns that answer it: each
// transformer of a pair alone (--one-out), the currents of IEC 60909 (--iec),
// the switchgear duty (the input column breaking_ka) and the case's
// fingerprint (--fingerprint). Every figure comes
// from the core's own calculations (calc/questions.h, calc/iec60909.h), on the
// row's inputs and results.

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/iec60909.h"
#include "calc/quantities.h"

namespace batch {

inline constexpr std::string_view kBreakingKa = calc::CaseInputRowOf(calc::CaseInput::BreakingCurrent).column;
// The status of a row whose breaking_ka cannot be a rating. Not one of the
// calculation's failures: the calculation ran, and its results stand.
inline constexpr std::string_view kBadBreakingCurrent = "BadBreakingCurrent";
// The status of a row whose optional IEC input cannot be used: this method's
// results stand, the IEC figures stay empty.
inline constexpr std::string_view kBadIecInput = "BadIecInput";

enum class Answer {
    T1AloneMva,
    T1AloneKa,
    T2AloneMva,
    T2AloneKa,
    IecMaxKa,
    IecMaxMva,
    IecMinKa,
    IecMinMva,
    IecMinOneOutKa,
    Kappa,
    IpKa,
    IthKa,
    TauMs,
    IdcPct,
    IbAsymKa,
    IecDutyPct,
    MakingDutyPct,
    IecDuty,
    DutyPct,
    Duty,
    Fingerprint
};
inline constexpr std::size_t kAnswerCount = 21;

struct Questions {
    bool one_out = false;      // a pair, each transformer alone
    bool duty = false;         // the header has breaking_ka
    bool iec = false;          // the currents of IEC 60909
    bool pair = false;         // two transformers: the IEC minimum with one out
    bool fingerprint = false;  // the fingerprint the sheet would print for the row
    bool Any() const { return one_out || duty || iec || fingerprint; }
};

// The optional IEC inputs' fields of a row, by calc::CaseInput (the rows
// whose check is calc::InputCheck::Iec); empty where the header lacks the
// column.
using IecTexts = calc::CaseInputTexts;

struct AnswerColumn {
    std::string_view name;
    Answer answer;
};

// The columns that answer the questions, in their order: the one-out columns,
// the IEC columns (with the duty, the IEC duty columns last), the duty
// columns, then the fingerprint.
std::vector<AnswerColumn> AnswerColumns(const Questions& questions);

// Texts by quantity: a case's inputs as typed and its results as written, or
// the input column of each quantity.
using QuantityTexts = std::array<std::string_view, calc::kQuantityCount>;

struct Answers {
    std::array<std::string, kAnswerCount> texts;  // by Answer; empty where not reached
    // Empty while every question has its answer; otherwise the row's message.
    std::string message;
    // The failure of the one-transformer run that stopped the row; empty when
    // breaking_ka or an IEC input did, whose status is then `status`.
    std::optional<calc::CalcFailure> failure;
    std::string_view status;

    bool Stopped() const { return !message.empty(); }
    // Empties the texts of the questions asked (no others are written).
    void Clear(const Questions& questions);
};

// The row of a case that ran to its end: its texts, its box, its breaking_ka
// field, the separator of its numbers, and its optional IEC inputs.
struct FinishedCase {
    const QuantityTexts& texts;
    int check_value;
    std::string_view breaking_ka;
    std::string_view separator;
    const IecTexts* iec = nullptr;  // with questions.iec
};

// Answers the questions in the columns' order. The first answer that cannot
// be worked out stops the row, as a calculation stops: answers before it keep
// their texts, the later ones stay empty, and the message says why (naming
// the column at fault from column_of). A breaking_ka that is empty or only
// blanks asks for no check. An IEC input that cannot be used stops the IEC
// figures alone: the duty columns still answer. The IEC figures are left empty for a case whose
// source is ignored (ignore_source 1): the standard's network has a source.
void AnswerCase(const Questions& questions, const FinishedCase& finished, const QuantityTexts& column_of,
                Answers& answers);

}  // namespace batch

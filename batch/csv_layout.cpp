#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/answers.h"
#include "batch/csv_cases_parts.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "csv/csv.h"

// The column layout: where each input stands, and what each output column is.

namespace batch::detail {

// The columns as the cases read and write them: where each input stands, and
// the output's columns, the results, answers, status and message the input
// has kept in their places and the others after the input's own.
Layout ColumnLayout(const CsvRecord& header, const HeaderColumns& columns) {
    Layout layout;
    layout.input_columns = header.Size();
    layout.pair = columns.pair;
    layout.questions = columns.questions;
    layout.results = columns.results;
    const std::span<const Column> own_inputs = columns.own_inputs;
    const std::vector<AnswerColumn>& answers = columns.answers;
    const std::vector<std::optional<std::size_t>>& at = columns.at;
    for (const Column& c : kCommonInputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : own_inputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : layout.results) layout.column_of[IndexOf(c.quantity)] = c.name;

    std::size_t k = 0;
    for (const Column& c : kCommonInputs) layout.inputs.push_back({*at[k++], c.quantity});
    for (const Column& c : own_inputs) layout.inputs.push_back({*at[k++], c.quantity});
    layout.ignore_source = at[k++];
    layout.breaking_ka = at[k++];
    if (layout.questions.fingerprint) {
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (!row.fingerprint || !calc::OnCase(row, layout.pair)) continue;
            // Named for the file's kind of case: "xr_t" for one transformer, "xr_t1" for two.
            const std::string_view name = calc::ColumnOf(row, layout.pair);
            std::optional<std::size_t>& column = layout.fingerprint_inputs[static_cast<std::size_t>(row.input)];
            for (std::size_t i = 0; i < header.Size() && !column; ++i) {
                if (header.Field(i) == name) column = i;
            }
        }
    }
    if (layout.questions.iec) {
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (row.check != calc::InputCheck::Iec || !calc::OnCase(row, layout.pair)) continue;
            const std::string_view name = calc::ColumnOf(row, layout.pair);
            std::optional<std::size_t>& at = layout.iec_inputs[static_cast<std::size_t>(row.input)];
            for (std::size_t i = 0; i < header.Size(); ++i) {
                if (header.Field(i) != name) continue;
                if (at) {
                    throw CsvError{header.Line(), calc::Say(calc::Said::HeaderNamedTwice,
                                                            {name, std::to_string(*at + 1), std::to_string(i + 1)})};
                }
                at = i;
            }
        }
    }

    // Result, answer, status and message columns the input already has keep
    // their places. The others follow the input's columns, in the order of a
    // fresh run; an input that ends in status and message, as an earlier
    // output does, keeps them last, with the columns it lacks before them.
    using Kind = OutputColumn::Kind;
    std::vector<OutputColumn> placed(header.Size());
    for (std::size_t i = 0; i < header.Size(); ++i) placed[i] = {Kind::Input, i};
    struct Missing {
        OutputColumn column;
        std::string_view name;
    };
    // Each column the run writes, in a fresh run's order, with its place in
    // the input when the input has it.
    struct Written {
        OutputColumn column;
        std::string_view name;
        std::optional<std::size_t> at;
    };
    std::vector<Written> written;
    for (const Column& c : layout.results) written.push_back({{Kind::Result, 0, c.quantity}, c.name, at[k++]});
    for (const AnswerColumn& c : answers) {
        written.push_back({{Kind::Answer, static_cast<std::size_t>(c.answer)}, c.name, at[k++]});
    }
    for (const auto& [kind, name] : {std::pair{Kind::Status, kStatus}, std::pair{Kind::Message, kMessage}}) {
        written.push_back({{kind, 0}, name, at[k++]});
    }
    // A column the input lacks goes where a fresh run writes it: before the
    // next column of the run's that the input has. One with none after it
    // follows the input's columns.
    std::vector<std::vector<Missing>> before(header.Size());
    std::vector<Missing> missing;
    std::optional<std::size_t> next_held;
    for (std::size_t w = written.size(); w-- > 0;) {
        const Written& c = written[w];
        if (c.at) {
            placed[*c.at] = c.column;
            next_held = c.at;
        } else if (next_held) {
            before[*next_held].insert(before[*next_held].begin(), {c.column, c.name});
        } else {
            missing.insert(missing.begin(), {c.column, c.name});
        }
    }
    // The input's last columns when they are status and message (either or
    // both, in that order); the missing ones but message go before them.
    std::size_t tail = header.Size();
    for (const Kind kind : {Kind::Message, Kind::Status}) {
        if (tail != 0 && placed[tail - 1].kind == kind) --tail;
    }
    std::size_t before_tail = 0;
    if (tail != header.Size()) {
        while (before_tail < missing.size() && missing[before_tail].column.kind != Kind::Message) ++before_tail;
    }
    const auto add = [&layout](const OutputColumn& column, std::string_view name) {
        layout.output.push_back(column);
        layout.output_names.emplace_back(name);
    };
    const auto add_column = [&](std::size_t i) {
        for (const Missing& m : before[i]) add(m.column, m.name);
        add(placed[i], header.Field(i));
    };
    for (std::size_t i = 0; i < tail; ++i) add_column(i);
    for (std::size_t m = 0; m < before_tail; ++m) add(missing[m].column, missing[m].name);
    for (std::size_t i = tail; i < header.Size(); ++i) add_column(i);
    for (std::size_t m = before_tail; m < missing.size(); ++m) add(missing[m].column, missing[m].name);
    layout.placed = std::move(placed);
    return layout;
}

static bool IsWholeNumber(std::string_view text, bool sign_allowed) {
    text = Trimmed(text);
    if (sign_allowed && !text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// split_advice: where "," separates the columns, a row with more fields than
// the header whose fields hold a number and digits side by side may hold a
// number written with a comma ("3,500", "12,5"): say how to keep it whole.
// Returns whether the row has empty fields beyond the header's columns, as a
// spreadsheet writes after a row's last cell: they are read as blanks.
bool CheckRowSize(const CsvRecord& record, const Layout& layout, bool split_advice) {
    if (record.Size() == layout.input_columns) return false;
    bool only_empty_beyond = record.Size() > layout.input_columns;
    for (std::size_t i = layout.input_columns; i < record.Size() && only_empty_beyond; ++i) {
        only_empty_beyond = record.Field(i).empty();
    }
    if (only_empty_beyond) return true;
    using calc::Said;
    bool split = false;
    if (split_advice && record.Size() > layout.input_columns) {
        for (std::size_t i = 0; i + 1 < record.Size() && !split; ++i) {
            split = IsWholeNumber(record.Field(i), true) && IsWholeNumber(record.Field(i + 1), false);
        }
    }
    throw CsvError{record.Line(), calc::SayCount(split ? Said::RowFieldCountSplitNumber : Said::RowFieldCount,
                                                 record.Size(), {std::to_string(layout.input_columns)})};
}

}  // namespace batch::detail

#pragma once

// Within the core only: the steps of the IEC 60909 working, each with what it
// works out, its symbol, unit and formula.

#include <string_view>

namespace calc::step {

// One step: what it works out, the symbol of what it gives and its unit, and
// its formula in symbols. The numbers take the formula's shape, each '#' an
// operand written with the run's digits.
struct StepDef {
    std::string_view working_out;
    std::string_view symbol;
    std::string_view unit;
    std::string_view formula;
    std::string_view numbers;
};

// One transformer's steps; the pair's name each transformer.
struct TransformerSteps {
    StepDef zt, rt, rt_unknown, xt, xt_unknown, xt_pu, kt, ztk;
};

extern const StepDef kCSource;
extern const StepDef kC;
extern const StepDef kCMin;
extern const StepDef kRatio;
extern const StepDef kZq;
extern const StepDef kXq;
extern const StepDef kXqDefault;
extern const StepDef kRq;
extern const StepDef kRqDefault;
extern const StepDef kZqt;
extern const StepDef kZqMin;
extern const StepDef kZqtMin;
extern const TransformerSteps kTransformer;
extern const TransformerSteps kTransformer1;
extern const TransformerSteps kTransformer2;
extern const StepDef kZkOne;
extern const StepDef kZkPair;
extern const StepDef kIk;
extern const StepDef kSk;
extern const StepDef kZkMinOne;
extern const StepDef kZkMinPair;
extern const StepDef kIkMin;
extern const StepDef kSkMin;
extern const StepDef kZkAlone1;
extern const StepDef kIkAlone1;
extern const StepDef kZkAlone2;
extern const StepDef kIkAlone2;
extern const StepDef kZcOne;
extern const StepDef kZcPair;
extern const StepDef kRxPeak;
extern const StepDef kKappa;
extern const StepDef kIp;
extern const StepDef kM;
extern const StepDef kIth;
extern const StepDef kTau;
extern const StepDef kZcDcOne;
extern const StepDef kZcDcPair;
extern const StepDef kRxDc;
extern const StepDef kIdc;
extern const StepDef kIdcPct;
extern const StepDef kIbAsym;
extern const StepDef kBreakerDc;
extern const StepDef kMaking;

}  // namespace calc::step

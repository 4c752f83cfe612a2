// A row that must not compile: tests/library/check_wrong_rows.cmake builds it
// once for each fault named by WRONG_ROW and expects the compiler to stop,
// naming the row's word and the fault.
#include "evaluator/formula_entry.h"
#include "formulas/quantities.h"

namespace {

namespace q = kestrum::quantity;

double ke_p(double momentum, double mass) { return (momentum * momentum) / (mass * 2.0); }
double percentage(double result) { return result * 100.0; }

constexpr kestrum::FormulaEntry kRow =
#if WRONG_ROW == 1  // a precision the writer lacks
    kestrum::Formula<ke_p>("ke_p", "momentum mass", "Kinetic Energy = %.3f J", "Kinetic Energy", "Kinetic Energy",
                           {{q::momentum, q::mass}, q::energy});
#elif WRONG_ROW == 2  // a conversion the writer lacks
    kestrum::Formula<ke_p>("ke_p", "momentum mass", "Kinetic Energy = %g J", "Kinetic Energy", "Kinetic Energy",
                           {{q::momentum, q::mass}, q::energy});
#elif WRONG_ROW == 3  // one value name for two parameters
    kestrum::Formula<ke_p>("ke_p", "momentum", "Kinetic Energy = %.6f J", "Kinetic Energy", "Kinetic Energy",
                           {{q::momentum, q::mass}, q::energy});
#elif WRONG_ROW == 4  // two numbers printed, none derived
    kestrum::Formula<ke_p>("ke_p", "momentum mass", "Kinetic Energy = %.6f J (%.2f%%)", "Kinetic Energy",
                           "Kinetic Energy", {{q::momentum, q::mass}, q::energy});
#elif WRONG_ROW == 5  // a derived number the format does not print
    kestrum::Formula<ke_p, percentage>("ke_p", "momentum mass", "Kinetic Energy = %.6f J", "Kinetic Energy",
                                       "Kinetic Energy", {{q::momentum, q::mass}, q::energy});
#elif WRONG_ROW == 6  // a byte the code page's texts do not use
    kestrum::Formula<ke_p>("ke_p", "momentum mass", "Kinetic Energy = %.6f \xB5J", "Kinetic Energy", "Kinetic Energy",
                           {{q::momentum, q::mass}, q::energy});
#else  // the same row, right: it must compile, or the faults above prove nothing
    kestrum::Formula<ke_p>("ke_p", "momentum mass", "Kinetic Energy = %.6f J", "Kinetic Energy", "Kinetic Energy",
                           {{q::momentum, q::mass}, q::energy});
#endif

}  // namespace

int main() { return kRow.arity == 2 ? 0 : 1; }

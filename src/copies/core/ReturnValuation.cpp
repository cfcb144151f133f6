/*
 * Splits returned copies into two parts at two rates, which one total simply adds and the other
 * rounds in two steps.
 */
#include "copies/core/ReturnValuation.h"

namespace circ {

ReturnValueParts returnValueParts(int c, int s, int m, const ReturnRates& r) {
  const Money& p = r.returnRate;
  const Money& q = r.saleReturnRate;
  if (c > s) {
    if (m < s) return {p * (c - m), q * m};
    return {q * m, p * (c - m)};
  }
  if (m >= s) return {q * c, {}};
  // Seven returned of 8 sold, margin 3: 5 at `p`, 2 at `q`.
  if (c > s - m) return {p * (s - m), q * (c - (s - m))};
  return {p * c, {}};
}

Money returnValue(int c, int s, int m, const ReturnRates& r) {
  const ReturnValueParts v = returnValueParts(c, s, m, r);
  return v.first + v.second;
}

Money reportedReturnValue(int c, int s, int m, const ReturnRates& r) {
  const ReturnValueParts v = returnValueParts(c, s, m, r);
  return (v.first.rounded(2) + v.second).rounded(2);
}

}  // namespace circ

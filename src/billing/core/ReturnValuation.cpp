#include "billing/core/ReturnValuation.h"

namespace circ {

Money returnValue(int c, int s, int m, const ReturnRates& r) {
  const Money& p = r.returnRate;
  const Money& q = r.saleReturnRate;
  if (c > s) return q * m + p * (c - m);
  if (m >= s) return q * c;
  if (c > s - m) return p * (s - m) + q * (c - (s - m));
  return p * c;
}

}  // namespace circ

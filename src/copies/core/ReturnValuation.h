#pragma once
// The value of returned copies, shared by the bill runs and the returns windows: the first copies
// within the day's sale less the margin are valued at the return rate, the rest at the sale-return
// rate; copies beyond the sale value the margin at the sale-return rate and all others at the
// return rate.
#include "common/core/Money.h"

namespace circ {

struct ReturnRates {
  Money returnRate;      // product_ret_amt
  Money saleReturnRate;  // product_sal_ret_amt
};

// copies returned, the sale copies stored with the return and its margin.
Money returnValue(int copies, int saleCopies, int margin, const ReturnRates& rates);

// The same value in its two parts, as the return reports round it: `first` is the part they
// round on its own (the return-rate part, or the margin part when the margin covers the sale),
// `second` the part added after; one rate alone gives the whole value in `first`.
struct ReturnValueParts {
  Money first;
  Money second;
};
ReturnValueParts returnValueParts(int copies, int saleCopies, int margin, const ReturnRates& rates);
// The reports' amount: the first part rounded to paise, the second added, the sum rounded.
Money reportedReturnValue(int copies, int saleCopies, int margin, const ReturnRates& rates);

}  // namespace circ

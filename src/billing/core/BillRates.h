#pragma once
// The rates a bill run needs before it starts: each ticked product's own rate and, for the
// daily product's Sundays, the setting "SUNDAYDAILY". A rate that is not set (no setting, an
// empty or unreadable one, or not above nothing) would bill its copies at nothing; the run is
// refused when it meets one for copies it must bill, naming the product and the first such day.
#include <QDate>
#include <QString>
#include <optional>

namespace circ {

class Db;
struct BillRequest;
struct BillRules;

struct MissingRate {
  QString product, productName;
  QDate day;
  bool sundayRate = false;  // the setting, not the product's own rate
};

// The first day of the period whose copies would be billed at a rate that is not set; none
// when every rate the run needs is set. Reads the copies only when a rate is missing.
std::optional<MissingRate> missingBillRate(Db& db, const BillRequest& req, const BillRules& rules);
QString missingRateText(const MissingRate& m);

}  // namespace circ

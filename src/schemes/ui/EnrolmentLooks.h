#pragma once
// The columns every list of enrolments shows, Sl No to the renewal, laid out alike in each.
#include "common/core/NamedColumns.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

// The shared columns' looks; each list gives its renewal column's own.
template <class Column>
QList<Column> enrolmentLooks(const Column& renewal) {
  namespace C = BrivoListCol;
  return namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                             {C::Serial, {"Code", 3500}},
                             {C::Subscriber, {"Subscriber Name & Address", 22800}},
                             {C::Scheme, {"Scheme", 7500}},
                             {C::FromDate, {"From Date", 4000}},
                             {C::ToDate, {"To Date", 3800}},
                             {C::AgentCode, {"Agent Code", 3800}},
                             {C::AgentName, {"Name", 6800}},
                             {C::Status, {"Status", 1800}},
                             {C::Remarks, {"Remarks", 5000}},
                             {C::RegisterNo, {"Sl No", 5000}},
                             {C::CanvassedBy, {"Canvassed By", 7000}},
                             {C::SubCode, {"Sub Code", 7000}},
                             {C::Incentive, {"Incentive", 4000, true}},
                             {C::Renewal, renewal}});
}

}  // namespace circ

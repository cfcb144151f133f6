#pragma once
// The despatch list's sheet layout (nine columns, two of them and the marker column hidden),
// shared by the report sheet, export and printout tests.
#include "common/core/ReportLayout.h"

namespace circ::test {

inline const ReportLayout& despatchLayout() {
  static const ReportLayout layout(ReportLayout::Form::Standard, {{"Code", 1800},
                                                                  {"Agent Name", 17350},
                                                                  {"Sale", 2000, true},
                                                                  {"Scheme", 2000, true},
                                                                  {"Billable Free", 0, true},
                                                                  {"Free", 1750, true},
                                                                  {"Bonus", 0, true},
                                                                  {"Total", 2850, true},
                                                                  {"", 0}});
  return layout;
}

}  // namespace circ::test

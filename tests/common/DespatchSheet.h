#pragma once
// The despatch list's sheet layout (nine columns, two of them and the marker column hidden),
// shared by the report sheet, export and printout tests: the print order's own.
#include "printorder/core/PrintOrderSheets.h"

namespace circ::test {

inline const ReportLayout& despatchLayout() { return circ::despatchLayout(); }

}  // namespace circ::test

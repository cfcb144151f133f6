#pragma once
// The steps every amendment transfer window shares around transferStaged: the refusal of an
// empty list, the posting of the chosen rows with its messages, the posted rows marked 2 and
// the button disabled after a transfer that wrote.
#include <QVector>
#include <functional>

#include "copies/core/StagedTransfer.h"

namespace circ {

class TransferForm;

// False (after "No Amendmends to Update") when the window lists no row.
bool hasRowsToTransfer(const TransferForm& w);

// Posts `rows` (staged[i] for grid row chosen[i]) on the window's transfer date. A failure
// writes nothing and leaves the list and its marks as they were.
void transferChosenRows(TransferForm& w, StagedSource source, const CopiesScope& scope, const QVector<int>& chosen,
                        const QVector<StagedRow>& staged, const std::function<void(int)>& progress);

}  // namespace circ

#pragma once
// The two pictures that mark rows in selection grids: 1 not selected, 2 selected.
#include <QPixmap>

namespace circ {

// Position 1 or 2; any other position gives a null pixmap.
QPixmap tickImage(int position);

}  // namespace circ

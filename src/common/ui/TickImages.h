#pragma once
// The pictures that mark rows in selection grids: 1 not selected, 2 selected, 3 transferred.
#include <QPixmap>

namespace circ {

// Position 1, 2 or 3; any other position gives a null pixmap.
QPixmap tickImage(int position);

}  // namespace circ

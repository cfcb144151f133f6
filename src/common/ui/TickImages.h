#pragma once
// The pictures that mark rows in selection grids: 1 not selected, 2 selected, 3 transferred.
// A grid shows them by what its marks mean, whatever the mark values: a selected row is ticked.
#include <QPixmap>

namespace circ {

inline constexpr int kUntickedPicture = 1;
inline constexpr int kTickedPicture = 2;
inline constexpr int kDonePicture = 3;

// Position 1, 2 or 3; any other position gives a null pixmap.
QPixmap tickImage(int position);

}  // namespace circ

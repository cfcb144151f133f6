#pragma once
// The masked amount box: always a number with a fixed count of decimals (12 characters,
// 2 decimals, right-aligned unless told otherwise); decimals are typed over, digits go in before
// the point, Backspace and Delete keep the shape. With 0 decimals: a digits-only box that types
// over (card numbers).
#include <QLineEdit>

#include "common/core/AmountMask.h"
#include "common/core/Money.h"

namespace circ {

class AmountEdit : public QLineEdit {
  Q_OBJECT
 public:
  // alignment: 0 left, 1 right, 2 centre.
  explicit AmountEdit(QWidget* parent = nullptr, int maxLength = 12, int decimals = 2, bool minusAllowed = false,
                      int alignment = 1);

  // The amount shown; zero when the box is empty or holds no number.
  Money value() const;
  void setValue(Money amount);

  int decimals() const { return decimals_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  MaskBox state() const;
  void apply(const MaskBox& b);
  int maxLength_;
  int decimals_;
  bool minusAllowed_;
  int alignment_;
};

}  // namespace circ

#pragma once
// A rupee amount in English words, Indian numbering (thousands, lakhs, crores), with the paise,
// as the receipts and cheque slips print it.
#include <QString>

#include "common/core/Money.h"

namespace circ {

// Empty text for amounts over 99999999.99 and for negative amounts.
QString AmountInWords(Money amount);

}  // namespace circ

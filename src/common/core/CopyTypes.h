#pragma once
// Copy types (`copytypemaster`): the classes a type counts under, and the types every year
// holds, which the subsystems handling those copies refer to by code.
#include <QString>
#include <QStringList>

namespace circ {

// copy_type 0, 1, 2, in that order.
inline const QStringList kCopyClasses{QStringLiteral("Sale"), QStringLiteral("Scheme"), QStringLiteral("Free")};

namespace CopyTypeCode {
inline const QString OwnSale = QStringLiteral("CP00000001");
inline const QString HomeDelivery = QStringLiteral("CP00000002");
inline const QString BilledFree = QStringLiteral("CP00000003");
inline const QString UnbilledFree = QStringLiteral("CP00000005");
inline const QString Sponsored = QStringLiteral("CP00000021");
// The sale types of other sales.
inline const QStringList OtherSales{QStringLiteral("CP00000053"), QStringLiteral("CP00000054"),
                                    QStringLiteral("CP00000096"), QStringLiteral("CP00000181"),
                                    QStringLiteral("CP00000182"), QStringLiteral("CP00000183"),
                                    QStringLiteral("CP00000184"), QStringLiteral("CP00000185")};
}  // namespace CopyTypeCode

// The copy-type series; the scheme master issues its scheme copy types from it as well.
inline const QString kCopyTypeSeries = QStringLiteral("COPY_NO");

}  // namespace circ

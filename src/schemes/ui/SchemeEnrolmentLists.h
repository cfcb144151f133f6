#pragma once
// The three lists of enrolments: every enrolment of a unit with its call-centre verification
// (details), those ending in a range with their address slips (expiry), and those marked for an
// address slip (address).
#include "schemes/core/BrivoEntries.h"
#include "schemes/ui/SchemeSheetList.h"

namespace circ {

// The details and address lists' columns, in the order of a row their cells() make (the value
// of column c is row[c - 1]); the address list ends at Renewal, the details list adds the
// call-centre verification and the event.
namespace EnrolmentListCol {
using namespace BrivoListCol;  // Sl No to Renewal, as every list of enrolments shows them
enum : int {
  Crm = Renewal + 1, InitialStatus, FinalStatus, InitialResponse, FinalResponse, TokenNo, Comment, CommentedBy,
  EventCode, EventName
};
}  // namespace EnrolmentListCol

inline const QString kNoCallCentreText =
    QStringLiteral("The call-centre tables cannot be read: the verification columns stay empty.   ");

class frmSchemeDetailsList : public SchemeSheetList {
  Q_OBJECT
 public:
  frmSchemeDetailsList();

 protected:
  void adjustFilter(SchemeListFilter& f) const override;
  QVariantList cells(const SchemeListRow& r, int number) const override;
};

class frmSchemeExpiryList : public SchemeSheetList {
  Q_OBJECT
 public:
  frmSchemeExpiryList();

 protected:
  void adjustFilter(SchemeListFilter& f) const override;
  QVariantList cells(const SchemeListRow& r, int number) const override;
  // "Print - F7": one address slip per listed row, handed to the spooler.
  void PrintReport() override;
};

class frmSchemeAddressList : public SchemeSheetList {
  Q_OBJECT
 public:
  frmSchemeAddressList();

 protected:
  void adjustFilter(SchemeListFilter& f) const override;
  QVariantList cells(const SchemeListRow& r, int number) const override;
};

}  // namespace circ

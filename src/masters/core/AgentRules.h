#pragma once
// The rules of the agent master's fields, free of widgets: the checks before a line goes into
// the list and before a new agent is saved, the products the lookups offer, the "Disable Agent
// From" refusal, the Enter order and the defaults of a new agent. Checks return the message to
// show (information icon) and the field refused; an empty message means the value passes. The
// store runs the save's checks again inside its save (agentSaveRefusal), on the values it stores.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "masters/core/AgentRecord.h"

namespace circ {

// The leading number of a typed text ("12.5x" gives 12.5); 0, with *ok false, when the text
// does not begin with a number.
Money leadingNumber(const QString& text, bool* ok = nullptr);
// The leading number of a typed text, exactly as typed, compared with a whole number:
// negative, zero or positive as it is below, equal to or above `limit`. 0, with *ok false,
// when the text does not begin with a number.
int compareLeadingNumber(const QString& text, int limit, bool* ok = nullptr);

// What the line fields hold when "Add To List " is pressed.
struct LineEntry {
  QString agentCode;
  QString productCode, productName;    // TxProductCode, LbProductName
  QString promoterCode, promoterName;  // TxPromoterCode, LbPromoterName
  QString editionCode;
  QString securityText;  // TxSecurityDeposit
  QString areaCode;
  QString dropCode;
  QString commissionText;  // TxCommission
  bool commissionPercent = false;
  QString marginText;  // TxMargin
  bool salaryAgent = false;
};
FieldCheck checkLineEntry(const LineEntry& e);
// A listed line as its values give it, for the checks of the line's own fields. Its names are
// its codes: whether the masters hold the codes is checkLineCodes' question.
LineEntry lineEntryOf(const AgentLine& line);

// What the window holds when a new agent is saved.
struct NewAgentEntry {
  QString name;
  int agentTypeIndex = -1;  // -1: no entry chosen
  QString address1;
  QDate dob, doj;  // doj: none (invalid) leaves the dates unchecked
  bool malayalamSlip = false;
  QString malayalamName, malayalamLocation;
  QString regionCode;
  QString firstLineCode;  // agent code of the list's first line
};
FieldCheck checkNewAgent(const NewAgentEntry& e);
// An agent record as the checks of a new agent see it: the date of joining is the one entered
// (AgentRecord::joiningDate), else the earliest of its listed lines'.
NewAgentEntry newAgentEntryOf(const AgentRecord& agent);
// The lines of the list: they end at the first line without an agent code.
QList<AgentLine> listedLines(const QList<AgentLine>& lines);
// An edited agent needs a first line in the list; nothing else is checked.
FieldCheck checkEditedAgent(const QString& firstLineCode);

// The row of the list that holds the line of `productCode`, or -1 for a product not listed.
// Matched by code, so a product picked again through its lookup replaces its line.
int lineIndexForProduct(const QList<AgentLine>& lines, const QString& productCode);

// Agent codes are kept in capitals: the code box is rewritten when it loses the focus.
QString agentCodeOnLeave(const QString& typed);
// Names that a lookup puts beside route, region, dropping point, product and promoter codes.
QString shownLookupName(const QString& name);
// The product whose promoters are offered for a line of `lineProduct`.
QString promoterProduct(const QString& lineProduct);
// The product whose editions (and, for the evening paper, routes) are offered.
QString editionProduct(const QString& workingProduct, const QString& lineProduct);

// Ticking "Disable Agent From" while the line has copies is refused with this message.
FieldCheck disableRefusal(const QString& currentCopiesText);
// Caption of the "Disable Agent From" box once its rule has run.
QString disableCaption(bool ticked);

// The control that Enter moves to from `field`; `field` itself where the focus stays; empty
// where the field has no Enter rule.
QString nextFieldOnEnter(const QString& field, const QString& regionCodeText, bool salaryTicked);

// Defaults of a new agent in the working product; unset members keep what the clearing left.
// The window sets each tick before its value (the tick's rule resets the value).
struct AgentDefaults {
  std::optional<bool> securityPercent;
  std::optional<QString> security;
  std::optional<bool> billPrint;
  std::optional<bool> commissionPercent;
  std::optional<QString> commission;
};
AgentDefaults newAgentDefaults(const QString& workingProduct);

// User rights of the agent master (the installation may list other users).
bool mayEditStallAndStatus(const QString& userId);  // "Stall Agency", "Disable Agent From" while editing
bool mayEditSalaryAndBank(const QString& userId);   // "Salary Agent", bank and account number

}  // namespace circ

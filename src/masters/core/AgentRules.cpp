/*
 * Holds the entry rules of the agent master, with no database access. Typed numbers are judged by
 * their leading part, and the checks return the first refusal as a message and the box to go to,
 * or an empty result. Records are turned into the same entry structures as the boxes, so that one
 * set of rules serves both. The product mappings here decide which rows the promoter and edition
 * lookups offer, so changing them also changes which codes a save accepts.
 */
#include "masters/core/AgentRules.h"

#include <QHash>
#include <QRegularExpression>

#include "common/core/Config.h"
#include "common/core/Counts.h"

namespace circ {

namespace {
// Group 1 is the sign, 2 the whole digits, 3 the decimals after them, 4 the decimals when no whole
// digit stands before the point. The end is not anchored, so text after the number is ignored: "
// -12.5 kg" gives "-", "12" and "5", and ".5" fills group 4 alone.
const QRegularExpression& leadingNumberPattern() {
  static const QRegularExpression re(R"(^\s*([+-]?)(?:(\d+)\.?(\d*)|\.(\d+)))");
  return re;
}
}  // namespace

// "27%" gives 27. Text that does not start with a number gives zero with ok set to false, so a
// caller that must tell "0" from "abc" has to pass ok.
Money leadingNumber(const QString& text, bool* ok) {
  const QRegularExpressionMatch m = leadingNumberPattern().match(text);
  if (!m.hasMatch()) {
    if (ok) *ok = false;
    return Money();
  }
  return Money::parse(m.captured(0).trimmed(), ok);
}

// Only the sign of the result has a meaning: below, equal to or above the limit. Text without a
// number also returns 0, so ok must be looked at before 0 is taken as equal.
int compareLeadingNumber(const QString& text, int limit, bool* ok) {
  const QRegularExpressionMatch m = leadingNumberPattern().match(text);
  if (ok) *ok = m.hasMatch();
  if (!m.hasMatch()) return 0;
  // Leading zeros are dropped because the comparison goes by length first: "007" would otherwise
  // count as longer than "10".
  QString whole = m.captured(2);
  while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
  // ".5" has no whole digits; it is compared as 0 with a fraction.
  if (whole.isEmpty()) whole = "0";
  const QString fraction = m.captured(3) + m.captured(4);
  // Only a digit other than zero counts, so "100.00" equals 100 while "100.001" lies above it.
  const bool fractionPart = fraction.contains(QRegularExpression("[1-9]"));
  const bool zero = whole == "0" && !fractionPart;
  // "-0.00" is not taken as negative, so it equals a limit of 0.
  const bool negative = m.captured(1) == "-" && !zero;
  // Widened before the sign is turned, as the lowest int has no positive counterpart in int.
  const QString target = QString::number(limit < 0 ? -qint64(limit) : qint64(limit));
  // Magnitudes compared digit by digit, however long the typed number.
  int cmp = whole.size() != target.size() ? (whole.size() < target.size() ? -1 : 1) : QString::compare(whole, target);
  // The fraction matters only when the whole parts are equal; otherwise they have decided already.
  if (cmp == 0 && fractionPart) cmp = 1;
  // Different signs settle it without the magnitudes: "-5" is below 100.
  if (negative != (limit < 0)) return negative ? -1 : 1;
  // Below zero the larger magnitude is the smaller number: "-7" against -5 compares 7 with 5,
  // gives 1, and is turned to -1.
  return negative ? -cmp : cmp;
}

namespace {
FieldCheck refuse(const QString& message, const QString& focus) { return {message, focus}; }
}  // namespace

// The tests run in a fixed order and the first that fails is reported, so moving one changes which
// message the user sees first.
FieldCheck checkLineEntry(const LineEntry& e) {
  const QString product = QStringLiteral("Please Check the Product Code .   ");
  const QString promoter = QStringLiteral("Please Check the Promoter Code .   ");
  if (e.agentCode.isEmpty()) return refuse("Please Check the Agent Code .   ", "TxAgentCode");
  // The name is asked for as well as the code, so a code whose name was not filled in is refused
  // too.
  if (e.productCode.isEmpty() || e.productName.isEmpty()) return refuse(product, "TxProductCode");
  if (e.promoterCode.isEmpty() || e.promoterName.isEmpty()) return refuse(promoter, "TxPromoterCode");
  if (e.editionCode.isEmpty()) return refuse("Please Select the Route.   ", "TxEditionCode");
  // The limits hold for the number as typed, before any rounding to paise.
  bool securityNumeric = false;
  // The comparison must stand first, since it sets securityNumeric. Text without a number passes
  // here, unlike the commission below. The limit itself is refused: "99.999" passes, "100" does
  // not, whether or not the contribution is a percentage.
  if (compareLeadingNumber(e.securityText, 100, &securityNumeric) >= 0 && securityNumeric)
    return refuse("Please Check the Security Deposit Percentage.   ", "TxSecurityDeposit");
  if (e.areaCode.isEmpty()) return refuse("Please Select the Area.   ", "TxAreaCode");
  if (e.dropCode.isEmpty()) return refuse("Please enter the dropping point.   ", "TxDroppingPoint");
  if (e.commissionPercent) {
    // A commission that is not a number cannot be compared with the limit: refused alike.
    bool numeric = false;
    const int c = compareLeadingNumber(e.commissionText, 100, &numeric);
    // Here 100 is still allowed and "100.01" is refused. A commission that is an amount has no
    // upper limit.
    if (!numeric || c > 0)
      return refuse("Please Check the Commission Percentage.   ", "TxCommission");
  }
  // For a salary agent the margin must be a number above zero; for others it may be empty, and
  // only the size test below applies.
  if (e.salaryAgent) {
    bool numeric = false;
    const Money m = leadingNumber(e.marginText, &numeric);
    if (!numeric || m <= Money()) return refuse("Please Check the Margin Copies.   ", "TxMargin");
  }
  // A count that its column cannot hold is refused before it is used.
  if (!countFits(leadingNumber(e.marginText).paise() / 100))
    return refuse("Please Check the Margin Copies.   ", "TxMargin");
  return {};
}

FieldCheck checkNewAgent(const NewAgentEntry& e) {
  if (e.name.isEmpty()) return refuse("Please enter the Agent name.   ", "TxAgentName");
  if (e.agentTypeIndex < 0) return refuse("Please select the Agent Type.   ", "CbAgentType");
  if (e.address1.isEmpty()) return refuse("Please Enter the address.   ", "Txaddress1");
  // Joining on the day of birth is refused too. Without a valid joining date the test is skipped.
  if (e.doj.isValid() && e.doj <= e.dob) return refuse("Please Check the dates.   ", "DtDOB");
  // The region is required only for a Malayalam slip.
  if (e.malayalamSlip) {
    if (e.malayalamName.isEmpty()) return refuse("Please enter the name in malayalam.   ", "TxMalName");
    if (e.malayalamLocation.isEmpty()) return refuse("Please enter the location in malayalam.   ", "TxMalLocation");
    if (e.regionCode.isEmpty()) return refuse("Please enter the Region code.   ", "TxRegionCode");
  }
  if (e.firstLineCode.isEmpty()) return refuse("Please enter the details of the agent.   ", "TxProductCode");
  return {};
}

// Stops at the first blank code instead of skipping it: "A1", "", "A2" gives just "A1".
QList<AgentLine> listedLines(const QList<AgentLine>& lines) {
  QList<AgentLine> out;
  for (const AgentLine& l : lines) {
    if (l.agentCode.trimmed().isEmpty()) break;
    out << l;
  }
  return out;
}

// The codes stand in for the product and promoter names, so the name tests of checkLineEntry add
// nothing for a record. Amounts become text again because the checks read text.
LineEntry lineEntryOf(const AgentLine& l) {
  return {.agentCode = l.agentCode,
          .productCode = l.productCode,
          .productName = l.productCode,
          .promoterCode = l.promoterCode,
          .promoterName = l.promoterCode,
          .editionCode = l.editionCode,
          .securityText = l.securityContribution.toString(3),
          .areaCode = l.areaCode,
          .dropCode = l.dropCode,
          .commissionText = l.commission.toString(3),
          .commissionPercent = l.commissionPercent,
          .marginText = QString::number(l.marginCopies),
          .salaryAgent = l.salaryAgent};
}

NewAgentEntry newAgentEntryOf(const AgentRecord& a) {
  const QList<AgentLine> lines = listedLines(a.lines);
  // Of several line dates the earliest is the strictest one to hold against the date of birth.
  // Lines after a blank code count for neither the date nor the first code. If no date is valid,
  // joined stays invalid and checkNewAgent leaves the date test out.
  QDate joined = a.joiningDate;
  if (!joined.isValid())
    for (const AgentLine& l : lines)
      if (l.doj.isValid() && (!joined.isValid() || l.doj < joined)) joined = l.doj;
  return {.name = a.name,
          .agentTypeIndex = a.agentType,
          .address1 = a.address1,
          .dob = a.dob,
          .doj = joined,
          .malayalamSlip = a.malayalamSlip,
          .malayalamName = a.malayalamName,
          .malayalamLocation = a.malayalamLocation,
          .regionCode = a.regionCode,
          .firstLineCode = lines.isEmpty() ? QString() : lines.first().agentCode};
}

// Same message as for a new agent, but the focus goes to the agent code instead of the product.
FieldCheck checkEditedAgent(const QString& firstLineCode) {
  if (firstLineCode.isEmpty()) return refuse("Please enter the details of the agent.   ", "TxAgentCode");
  return {};
}

// Blanks around either code are ignored, case is not. The first match wins, and -1 means none.
int lineIndexForProduct(const QList<AgentLine>& lines, const QString& productCode) {
  const QString p = productCode.trimmed();
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].productCode.trimmed() == p) return i;
  return -1;
}

QString agentCodeOnLeave(const QString& typed) { return typed.toUpper(); }

// The two blanks are part of the text, so even an empty name gives a text that is not empty.
QString shownLookupName(const QString& name) { return QStringLiteral("  ") + name; }

// Only these two products have promoters of their own; any other line uses those of "ZAV".
QString promoterProduct(const QString& lineProduct) {
  return (lineProduct == "ZAV" || lineProduct == kEveningPaper) ? lineProduct : QStringLiteral("ZAV");
}

// The working product decides first, and the line's product counts only for the evening paper:
// working in "ZAV", a "QDLY" line still gets the editions of "ZAV".
QString editionProduct(const QString& workingProduct, const QString& lineProduct) {
  if (workingProduct == kEveningPaper) return lineProduct;
  if (workingProduct == "QDLY") return QStringLiteral("QDLY");
  return QStringLiteral("ZAV");
}

// Empty text or text without a number counts as no copies and lets the change through; "12"
// refuses it and is quoted in the message.
FieldCheck disableRefusal(const QString& currentCopiesText) {
  if (leadingNumber(currentCopiesText).isZero()) return {};
  return refuse(
      "Agent have " + currentCopiesText + " Copies.              \r\nNot able to change Status                ",
      "ChDisable");
}

QString disableCaption(bool ticked) {
  return ticked ? QStringLiteral("Agent Disabled From") : QStringLiteral("Agent Enabled From");
}

// The table holds the fixed steps. A field that is not in it, such as CmAppend, gives an empty
// name: no next field.
QString nextFieldOnEnter(const QString& field, const QString& regionCodeText, bool salaryTicked) {
  static const QHash<QString, QString> next = {
      {"TxAgentName", "TxLocation"},
      {"TxLocation", "Txaddress1"},
      {"Txaddress1", "TxAddress2"},
      {"TxAddress2", "TxAddress3"},
      {"TxAddress3", "TxPhone"},
      {"TxPhone", "DtDOB"},
      {"DtDOB", "TxRegionCode"},
      {"ChMalayalam", "ChExclusive"},
      {"ChExclusive", "CbAgentType"},
      {"CbAgentType", "CbCharacter"},
      {"CbCharacter", "TxMalName"},
      {"TxMalName", "TxMalLocation"},
      {"TxMalLocation", "TxAgentCode"},
      {"TxAgentCode", "TxProductCode"},
      {"TxProductCode", "TxPromoterCode"},
      {"TxPromoterCode", "TxEditionCode"},
      {"TxEditionCode", "TxVehicleCode"},
      {"TxVehicleCode", "TxAreaCode"},
      {"TxAreaCode", "TxDroppingPoint"},
      {"TxDroppingPoint", "TxSecurityDeposit"},
      {"TxSecurityDeposit", "ChSecPer"},
      {"ChSecPer", "TxCommission"},
      {"TxCommission", "ChCommission"},
      {"ChCommission", "ChDisable"},
      {"ChDisable", "DtDisabled"},
      {"DtDisabled", "CmAppend"},
      {"DtDOJ", "ChSalary"},
      {"TxMargin", "CmNew"},
      {"ChkBill", "ChkSlip"},
      {"ChkSlip", "ChDisable"},
  };
  // These two depend on what the window holds, so they are settled before the table: an empty
  // region keeps the focus where it is, and a ticked salary box leads to the margin.
  if (field == "TxRegionCode") return regionCodeText.trimmed().isEmpty() ? field : QStringLiteral("ChMalayalam");
  if (field == "ChSalary") return salaryTicked ? QStringLiteral("TxMargin") : QStringLiteral("TxCommission");
  return next.value(field);
}

// Amounts are given as text, as the boxes hold them. Members that a branch does not set keep the
// initial values of AgentDefaults, so for other products the security text and bill print stay at
// those.
AgentDefaults newAgentDefaults(const QString& workingProduct) {
  AgentDefaults d;
  if (workingProduct == "ZAV") {
    d.securityPercent = true;
    d.security = "5";
    d.billPrint = true;
    d.commissionPercent = true;
    d.commission = "27";
  } else if (workingProduct == kEveningPaper) {
    d.securityPercent = false;
    d.security = "0.2";
    d.commission = "2.7";
    d.billPrint = true;
  } else {
    d.commissionPercent = true;
    d.commission = "25";
  }
  return d;
}

// This right and the one for salary and bank have separate keys and separate user lists, so
// holding one does not bring the other.
bool mayEditStallAndStatus(const QString& userId) {
  return Config::permits("agent_stall_status", {"215", "372", "390", "472"}, userId);
}

bool mayEditSalaryAndBank(const QString& userId) {
  return Config::permits("agent_salary_bank", {"1", "19", "40", "43", "267"}, userId);
}

}  // namespace circ

#pragma once
// The agents' journals: the dated journal entry report with its debit and credit totals, and
// the month-by-month debit or credit summaries per journal head or per agent. Rows come from one
// set-based query each (every value bound); the sheets are laid from the rows and the print of
// the entry report reads only its sheet.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/MonthAxis.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

// ---- journal entry report

struct JournalEntryRequest {
  QString schema, unit, product;
  QDate from, to;
  bool allUses = false;  // the second data view: journals of both use flags
  QString agent;         // empty: every agent
  QString head;          // empty: every journal head
};

struct JournalEntryRow {
  QString code;
  QDate date;
  QString voucher, agent, agentName, head;
  Money debit, credit;
  QString narration;
};

// The entry report's sheet columns in sheet order, named wherever they are written, totalled,
// printed or read back; their captions, widths and printed widths are declared beside the writer.
namespace JournalEntryCol {
enum : int {
  Serial = 1, JournalNo, Date, Voucher, AgentCode, AgentName, Head, Debit, Credit, Remarks, Marker,
  Count = Marker
};
}

// The live journals of the unit and working product (their agents with a detail row of the
// product), by date and number.
std::vector<JournalEntryRow> readJournalEntries(Db& db, const JournalEntryRequest& request);
// Titles, captions and widths: the agent columns hidden when an agent is given, the head column
// when a head is given.
void setJournalEntrySheet(ReportSheet& sheet, const QStringList& titles, bool agentGiven, bool headGiven);
// The journals from row 5, then (when there are any) a blank row and the grand total; returns the
// last row written (4: none).
int writeJournalEntriesCells(ReportSheet& sheet, const std::vector<JournalEntryRow>& rows);
// The same rows read straight into a block of compact rows (a year of a large unit runs to
// hundreds of thousands), which stands on the sheet (ReportSheet::setRows) and reads as the cells
// writeJournalEntriesCells writes.
struct JournalEntryList {
  std::shared_ptr<const SheetRows> rows;  // the journals, the blank row and the grand total
  std::vector<std::optional<RowKind>> rowKinds;  // per kind of row of the block
  int journals = 0;
  Money debit, credit;
};
JournalEntryList readJournalEntryList(Db& db, const JournalEntryRequest& request);
int writeJournalEntries(ReportSheet& sheet, const JournalEntryList& list);
PrnOutcome printJournalEntries(const ReportSheet& sheet);

// ---- debit/credit summaries

enum class JournalSide { Debit, Credit };
enum class SummaryView { Heads, Agents };

struct JournalSummaryRequest {
  QString schema;
  QStringList units;     // the unit chosen, or all the user's units
  QStringList products;
  MonthAxis months;      // whole calendar months
  JournalSide side = JournalSide::Debit;
  SummaryView view = SummaryView::Heads;
  QString agent;         // empty: every agent
};

// One sheet row: a journal head (keyed by its code) or an agent (keyed by its code), with the
// sums of its months; a month without journals is absent.
struct JournalSummaryRow {
  QString key;
  QString agentCode, agentName, location, head;
  std::vector<std::optional<Money>> months;
};

std::vector<JournalSummaryRow> readJournalSummary(Db& db, const JournalSummaryRequest& request);

// The summary sheet's columns: the row's four, a column per month, then the total.
namespace JournalSummaryCol {
enum : int { Serial = 1, AgentCode, AgentName, Description, FirstMonth };
}
// Month k of the axis, counting from 0.
constexpr int journalMonthColumn(int k) { return JournalSummaryCol::FirstMonth + k; }
constexpr int journalTotalColumn(int months) { return journalMonthColumn(months); }

struct SummarySheetShape {
  SummaryView view = SummaryView::Heads;
  MonthAxis months;
  int monthWidth = 3500;
  int totalWidth = 3500;
};
// Rows 1 to 4 and the month columns; the body cleared.
void setJournalSummarySheet(ReportSheet& sheet, const QStringList& titles, const SummarySheetShape& shape);
// The rows from row 5, an empty row and the total row; returns the total row.
int writeJournalSummary(ReportSheet& sheet, const SummarySheetShape& shape, const std::vector<JournalSummaryRow>& rows);

// The journal heads of the program's own schema whose code starts with the typed text (taken
// literally), by code; the lookup window words them as agents.
LookupRequest journalHeadLookup(const QString& typed);

}  // namespace circ

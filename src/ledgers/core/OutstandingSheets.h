#pragma once
// The sheets of the agewise debtors and the period's outstanding: three title rows, two header
// rows (4 and 5), agents from row 6; and their printouts, made from the sheet alone, on 71-line
// pages of 28 agents.
#include <QString>
#include <vector>

#include "common/core/ReportSheet.h"
#include "ledgers/core/AgentOutstanding.h"

namespace circ {

constexpr int kOutstandingFirstRow = 6;
constexpr int kOutstandingMarkerColumn = 9;

enum class OutstandingKind { Agewise, Period };

// Lays out the titles and headers; rows from 6 keep what they hold.
void setOutstandingSheet(ReportSheet& sheet, OutstandingKind kind, const QString& productName,
                         const QString& unitName);

// Writes the agents from row 6 (after clearing the body); returns the last row written
// (5 when none).
int writeAgewise(ReportSheet& sheet, const std::vector<AgewiseAgent>& agents);
// The agents, an empty row and the "Grand Total" row; returns the total's row.
int writeOutstanding(ReportSheet& sheet, const std::vector<OutstandingAgent>& agents);

struct OutstandingPrint {
  QString path;
  bool printed = false;
  int stopRow = 0;  // the first sheet row not printed
};

// The printout's lines made from the sheet, and the same written to a print file of its own name
// and handed to the spooler.
QStringList outstandingPrintLines(const ReportSheet& sheet, OutstandingKind kind, int* stopRow = nullptr);
OutstandingPrint printOutstanding(const ReportSheet& sheet, OutstandingKind kind);

}  // namespace circ

#pragma once
// The agents' character letters: letters typed in the agent master, followed by the letters
// derived from the daily product's recent journals: "C" a dishonoured cheque in the last six
// months, "B" any bonus, "X", "Y", "Z" a bonus of 2, 1.5 or 1 percent in the last three.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct CharacterWindows {
  QDate dishonourFrom;  // the first day of the sixth month before today's
  QDate bonusFrom;      // the first day of the third month before today's
};
CharacterWindows characterWindows(const QDate& today);

struct CharacterSection {
  QChar letter;
  QString title;
  QStringList serials;  // the agents that received the letter
};

// Rewrites every agent's letters of the year handed in: the typed letters (every character but
// the five derived ones, compared exactly) in their order, then the derived letters in the
// order C, B, X, Y, Z. One transaction; the letters are rebuilt from each agent's letters as
// they stand when the statement runs, so letters typed elsewhere meanwhile are kept. `year`
// names the year's schema.
QList<CharacterSection> updateAgentCharacters(Db& db, const QDate& today, const WorkingYear& year);

// Empties every agent's stored letters (agent_char) of the year `year` names.
void clearAgentCharacters(Db& db, const WorkingYear& year);

// The report's columns: the section's title, or the agent's letter, then the agent's serial.
namespace CharacterCol {
enum : int { Letter = 1, Serial, Count = Serial };
}  // namespace CharacterCol

// Empties the sheet and gives it the report's columns.
void layOutCharacterSheet(ReportSheet& sheet);
// The sections as the report shows them, on a sheet laid out afresh: a title row, one row per agent (letter, serial),
// a blank row between sections. Returns the last row written.
int fillCharacterSheet(ReportSheet& sheet, const QList<CharacterSection>& sections);

}  // namespace circ

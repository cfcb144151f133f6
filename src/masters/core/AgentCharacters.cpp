#include "masters/core/AgentCharacters.h"

#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/ShownRecord.h"
#include "common/core/ReportSheet.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {
const QString kDishonourHead = QStringLiteral("JE00011");
const QString kDailyProduct = QStringLiteral("ZAV");

struct Letter {
  QChar letter;
  QString condition;  // on the journal j
  bool dishonour;
  QString title;
};

QList<Letter> letters() {
  return {{'C', "j.je_journal_code = '" + kDishonourHead + "'", true, "Cheque Dishonoured between "},
          {'B', "j.je_bonus_per > 0", false, "Bonus Recieved between "},
          {'X', "j.je_bonus_per = 2", false, "2% Bonus Recieved between "},
          {'Y', "j.je_bonus_per = 1.5", false, "1.5% Bonus Recieved between "},
          {'Z', "j.je_bonus_per = 1", false, "1% Bonus Recieved between "}};
}

// The typed letters: the stored ones without the derived letters (REPLACE matches exactly).
QString keptLetters(const QString& column) {
  QString e = column;
  for (const Letter& l : letters()) e = "REPLACE(" + e + ", '" + l.letter + "', '')";
  return e;
}
}  // namespace

CharacterWindows characterWindows(const QDate& today) {
  const QDate first = FirstDayOfMonth(today);
  return {first.addMonths(-6), first.addMonths(-3)};
}

QList<CharacterSection> updateAgentCharacters(Db& db, const QDate& today, const WorkingYear& year) {
  const CharacterWindows w = characterWindows(today);
  const QString schema = year.finDb;
  const QString journals = qualified(schema, "circ_journalentry");
  const QString agents = qualified(schema, "circ_agmaster");

  // Per agent with a journal in the windows: which letters it earned.
  QString flags = "SELECT j.je_agent_serialno AS serial";
  QVariantList params;
  for (const Letter& l : letters()) {
    flags += QString(", MAX(%1 AND j.je_date >= ?) AS has_%2").arg(l.condition).arg(l.letter);
    params << (l.dishonour ? w.dishonourFrom : w.bonusFrom);
  }
  flags += " FROM " + journals + " j WHERE j.je_product_code = ? AND j.je_date >= ? GROUP BY j.je_agent_serialno";
  params << kDailyProduct << w.dishonourFrom;

  QString derived;
  for (const Letter& l : letters()) derived += QString(", IF(f.has_%1, '%1', '')").arg(l.letter);
  const QString rebuilt = "CONCAT(" + keptLetters("m.agent_char") + derived + ")";

  // Every agent's row is rewritten: a try that met a deadlock or waited in vain for an agent
  // another workstation saves is run again, its sections listed afresh.
  QList<CharacterSection> sections;
  // A run over every agent of the unit: no window showed the rows it rewrites.
  const UnshownWrites run(db);
  Transaction::run(db, [&](Transaction& t) {
    sections.clear();
    // The rebuilt letters keep no derived letter of before, so whichever column the server
    // assigns first, both end with the same letters.
    db.exec("UPDATE " + agents + " m LEFT JOIN (" + flags + ") f ON f.serial = m.agent_slno SET m.agent_character = " +
                rebuilt + ", m.agent_char = " + rebuilt,
            params);

    QString list;
    for (const Letter& l : letters()) {
      if (!list.isEmpty()) list += " UNION ALL ";
      list += QString("SELECT '%1' AS letter, serial FROM (%2) f%1 WHERE has_%1").arg(l.letter).arg(flags);
      const QDate from = l.dishonour ? w.dishonourFrom : w.bonusFrom;
      sections.append({l.letter, l.title + shortDate(from) + " and " + shortDate(today), {}});
    }
    QVariantList listParams;
    for (int i = 0; i < sections.size(); ++i) listParams += params;
    QSqlQuery q = db.query("SELECT letter, serial FROM (" + list + ") s ORDER BY letter, serial", listParams);
    enum Field { LetterField, SerialField };  // the select list's order
    while (q.next())
      for (CharacterSection& s : sections)
        if (s.letter == q.value(LetterField).toString().at(0)) s.serials << q.value(SerialField).toString();
    t.commit();
  });
  return sections;
}

void clearAgentCharacters(Db& db, const WorkingYear& year) {
  // One statement: a stop rolls it back whole, so every agent keeps its letters or none does. Its
  // own commit, so that a stop coming after it is known to have come once they were cleared.
  const UnshownWrites run(db);
  Transaction tx(db);
  db.exec("UPDATE " + qualified(year.finDb, "circ_agmaster") + " SET agent_char = ''");
  tx.commit();
}

void layOutCharacterSheet(ReportSheet& sheet) {
  namespace C = CharacterCol;
  // The sheet has no head row: a section's title stands over its letters.
  const QList<ReportColumn> columns =
      namedColumns({{C::Letter, {.width = 1000}}, {C::Serial, {.width = 15000}}});
  sheet.clearAll();
  sheet.setColumnCount(int(columns.size()));
  writeColumnHeads(sheet, 1, columns);
}

int fillCharacterSheet(ReportSheet& sheet, const QList<CharacterSection>& sections) {
  namespace C = CharacterCol;
  layOutCharacterSheet(sheet);
  int row = 0;
  for (const CharacterSection& s : sections) {
    if (row > 0) ++row;  // a blank row between sections
    sheet.raiseRowCount(++row);
    sheet.setText(row, C::Letter, s.title);
    for (const QString& serial : s.serials) {
      sheet.raiseRowCount(++row);
      sheet.setText(row, C::Letter, QString(s.letter));
      sheet.setText(row, C::Serial, serial);
    }
  }
  return row;
}

}  // namespace circ

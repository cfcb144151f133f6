#pragma once
// Every number series the program takes codes from, in one list. Set-up gives a new
// installation a row of each, for each of its products and units, so that every window can
// save its first record. Reading or taking a code from a series that the list does not name
// is noted (nothing else changes), so that a series written into the code without a place
// here is found by the tests.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace circ {

struct SeriesName {
  // The key, with "{P}" standing for a product code and "{U}" for a unit code.
  QString key;
  // The first code a new installation issues, with the same marks.
  QString firstCode;
};

// The key and first code of every series of the list for these products and units (a series
// without "{P}" once per unit, without "{U}" once), in list order.
QList<std::pair<QString, QString>> seriesRows(const QStringList& products, const QStringList& units);

// Whether `key` is one of the list's series for some product and unit.
bool isListedSeries(const QString& key);

// Notes a key that the list does not name (the number series services call it).
void noteSeriesKey(const QString& key);
// The keys noted so far that the list does not name, each once, and forgetting them.
QStringList unlistedSeriesKeys();
void forgetUnlistedSeriesKeys();

}  // namespace circ

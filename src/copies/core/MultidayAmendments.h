#pragma once
// How the copies of a unit's agents moved over a range of days: per agent the copies on a base
// date and just before the range, the net change of every day, the plus and minus of the range
// and the reasons, grouped by promoter or edition. Read in four set-based queries.
#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

namespace circ {

class Db;

struct MultidayRequest {
  QString unit;
  QString product;
  bool byEdition = false;  // else by promoter
  QString groupCode;       // a custom agent group: its agents, with or without amendments
  enum Kind { All, Plus, Minus } kind = All;
  bool includeAuto = false;
  QDate base, start, end;
  QStringList copyTypes;  // the copy types counted
  QString schema;         // the year's circulation schema
};

struct MultidayAgent {
  QString serial, code, name, edition, promoter, inspector, editionCode, promoterCode;
  int base = 0;
  int initial = 0;
  QMap<int, int> days;  // day index from the start date -> plus less minus
  int plus = 0;
  int minus = 0;  // a negative number
  QString reasons;
  int final() const { return initial + plus + minus; }
};

struct MultidayGroup {
  QString name;
  QList<MultidayAgent> agents;
};

QList<MultidayGroup> multidayAmendments(Db& db, const MultidayRequest& request);

}  // namespace circ

#pragma once
// The multi-day print order: for a unit and the working product, every agent's copies on each
// of up to 257 report dates, grouped by promoter, edition, route or area. One engine serves the
// windows (the multi-day print order, its scheme-wise variant, the older window, the unsold and
// the evening paper's print orders, the periodicals' print orders); they differ in the rules
// below and in the choices their boxes give.
//
// The copies of every date come from one reading of the copy spans over the dates' span, summed
// per agent and date here; a date costs no query of its own. Automatic amendments are not told
// apart by the spans, so where a window leaves them out one more query reads the other rows of
// the few lines that hold automatic rows, and those lines are worked out from them.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AgentStretches.h"
#include "printorder/core/MultiDayRules.h"

namespace circ {

class Db;

// The grouping of the report (the category list's entries, in the windows' order).
enum class MultiDayCategory { None, Promoter, Edition, Route, Area, Inspector, Bureau, Subarea };
// The category list's text of an entry ("Promoter", ...); empty for None.
QString categoryText(MultiDayCategory category);

enum class MultiDayKind {
  Newer,       // the multi-day print order: copy-type boxes, stall choice, character list
  SchemeWise,  // every copy type in a tick grid, character as free text
  Older,       // the older window: no area, no automatic-amendment box, no bonus, no Avoid Zero
  Unsold,      // copies, returns and their share per agent and date, in blocks of three rows
  EveningPaper,  // the evening paper's seven-day print order: scheme combinations, its own categories
};

// A scheme-combination condition on the agents' and the copy lines' scheme codes: equal to the
// code, or any but it.
struct SchemeCombination {
  QString code;
  bool equal = true;
  bool holds(const QString& schemeCode) const;
};

// How the automatic amendments (amendment_auto_flag set) count.
enum class AutoAmendments {
  Counted,                    // as any row
  LeftOutBesideDefaultLines,  // only on the agents' own default lines (sub code "DEF..."); a
                              // subscriber line's copies are those of its latest other row
  AgentsFromOtherRows,        // counted in the figures, but an agent is listed only for a row
                              // of another kind
};

enum class StallChoice { Everyone, StallsOnly, AgentsOnly };

// What sets a window of the family apart.
struct MultiDayRules {
  MultiDayKind kind = MultiDayKind::Newer;
  bool areaCategory = true;          // "Area" among the categories
  bool routeCategory = true;         // "Route" among the categories
  bool blocks = false;               // each agent and total a block of rows "S", "U" and "%"
  bool returns = false;              // the returned copies of each date are read
  bool disabledLeftOut = false;      // disabled agents are not listed
  bool masterAreaRequired = false;   // agents whose area has no master area are not listed
  bool areaByCode = false;           // "Area" groups by the area's code
  bool eveningCategories = false;    // Promoter, Inspector, Bureau, Edition (by the agent's route), Subarea
  bool characterExact = false;       // the character list keeps agents of exactly that letter
  bool thursdaysForWeekly = false;   // a range of the weekly product reports its Thursdays
  bool unitRequired = false;
  bool avoidZero = true;
  bool autoBox = true;               // "Include AutoAmendments"
  bool frozenLeftOut = false;        // agents with agent_freeze set are not listed
  bool promoterOfProduct = false;    // promoter names of the working product only
  bool otherSalesInSale = false;     // "Sale" counts the other-sales copy types too
  bool areaNameColumn = false;       // column 5 shows the agent's area
  bool lnhAlways = false;            // the "LNH" column stands whatever the character
  // The holidays skipped are those of the unit reported on; otherwise the working unit's,
  // whatever unit is reported.
  bool holidaysOfReportedUnit = false;
  int summaryLastRow = 30;           // the summary sheet reaches at least this row
  QString summaryTitleEnd;           // after the category's text in the summary's title

  static MultiDayRules of(MultiDayKind kind);
  // The automatic amendments under the box ("Include AutoAmendments" ticked or not).
  AutoAmendments autoAmendments(bool includeTicked) const;
  // Whether sale copies earn the bonus copy: in the multi-day window only while "Sale" and
  // "Free" are both ticked, always in the scheme-wise window, never in the older one.
  bool bonus(const CopyTypeBoxes& boxes) const;
  // The summary's title row for a category.
  QString summaryTitle(MultiDayCategory category) const;
};

// The window's choices as one value.
struct MultiDayRequest {
  // Filled by of(): the year's schema and product, the session's flag.
  QString schema, product;
  bool countFlaggedRows = false;  // rows and agents with use flag 1 count too

  QString unit;
  MultiDayCategory category = MultiDayCategory::None;
  QString categoryCode;  // only the agents of this promoter, edition, route or master area
  QString agentGroup;    // only the agents of this group; empty: every agent
  QString character;     // only agents whose character holds this text
  bool characterFromAgentChar = false;  // read agent_char (free text) rather than agent_character
  StallChoice stalls = StallChoice::Everyone;
  bool frozenLeftOut = false;
  bool promoterOfProduct = false;
  std::optional<QStringList> copyTypes;  // none: every copy type
  AutoAmendments autoAmendments = AutoAmendments::Counted;
  QList<QDate> dates;  // ascending
  QDate lastDate;      // agents are listed for the copy lines they hold on this day
  bool bonus = false;  // sale copies earn the print order's bonus copy
  bool disabledLeftOut = false;   // agents with agent_disabled set are not listed
  bool masterAreaRequired = false;  // agents whose area has no master area are not listed
  bool areaByCode = false;        // the "Area" groups go by the area's code (else by priority)
  bool returns = false;           // read the returned copies of each date (circ_return)
  // Room the server gives a date's returns as one list (the session's group_concat_max_len; its
  // max_allowed_packet caps it too): a list cut short is refused, never read as fewer returns.
  qint64 packedListBytes = qint64(1) << 30;
  bool byKind = false;            // keep each agent's copies by class (MultiDayAgent::sale ...)
  bool editionFromRoute = false;  // "Edition" is the edition of the agent's route (agent_route)
  bool characterExact = false;    // the agent's character is exactly `character`
  // Only agents of this scheme combination and their copy lines of it.
  std::optional<SchemeCombination> schemeCombination;
  QString holidayUnit;            // whose holidays are skipped; empty: the report's unit
  bool holidaysSkipped = true;    // nothing is reported for a holiday
  // A unit of at least twice this many agents is read in stretches of agents at once, over a
  // range of at least `daysForStretches` days: a month reads faster in one piece, as cutting its
  // spans' reading by agents costs the server more than the stretches gain. The listed agents'
  // cells are made a run of this many agents each at once (at most one a reading's connection).
  int agentsPerStretch = kAgentsPerStretch;
  int daysForStretches = 60;
  // The returns of a unit read in stretches of agents are read in this many stretches of days at
  // once: a row an agent and date, each stretch's rows are held whole until read, and the smaller
  // ones go round the pooled connections more evenly.
  int returnDayStretches = (kPooledReadConnections + 1) * 4;

  // The year's schema, product and unit (the holidays' unit too) and the session's flag.
  static MultiDayRequest of(const WorkingYear& year, const WorkSession& session);
};

struct MultiDayAgent {
  QString code, serial, name, location, character;
  QString promoterName, editionName, areaName;
  QString groupCode, groupName;  // the category's code and name
  QString schemeCode;            // the agent's scheme combination
  DayCells copies;               // per report date, the bonus copy included
  // Per report date, where the request reads returns: the copies returned against that date's
  // issue; empty without a return, on a holiday or before the agent had a counted copy line.
  DayCells returns;
  // Per report date, the copies by class: sale (sponsored apart), scheme, free, sponsored.
  QVector<int> sale, scheme, free, sponsored;
  bool stall = false;
  int showTarget = 0;              // agent_show_target: 0 an agency agent, else a stall
  QString promoterMasterProduct;   // the product whose field staff the agent's promoter belongs to
};

struct MultiDayReport {
  QList<QDate> dates;
  QVector<bool> holidays;  // per report date: nothing is reported for it
  MultiDayCategory category = MultiDayCategory::None;
  int bonusThreshold = 0;
  std::vector<MultiDayAgent> agents;  // in report order

  // Some date is not a holiday.
  bool anyReported() const;
};

MultiDayReport computeMultiDayPrintOrder(Db& db, const MultiDayRequest& request);

// ---- what the windows' boxes list

struct MultiDayCopyTypes {
  QList<QStringList> all;     // code, name of every copy type, by priority
  QStringList otherSale;      // copy_other_sale = 1
  QStringList scheme;         // with a scheme code, by code
};
MultiDayCopyTypes readMultiDayCopyTypes(Db& db, const WorkingYear& year);

// F1 in the category code box: the promoters, editions, routes (of `unit` and the year's product)
// or the master areas of the year; nothing without a category. `promoterProduct` is the product
// whose promoters are listed.
std::optional<LookupRequest> categoryLookup(const WorkingYear& year, MultiDayCategory category, const QString& unit,
                                            const QString& promoterProduct);
// F1 in the group box: the agent groups with members of the year's product in `unit`
// (`caption` and `headers` as the window shows them), or every group of `unit` (the older window).
LookupRequest agentGroupLookup(const WorkingYear& year, const QString& unit, bool withMembersOnly,
                               const QString& caption, const QStringList& headers);

}  // namespace circ

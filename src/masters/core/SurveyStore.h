#pragma once
// Agent surveys and the comments others add to them; a survey is known by its unit and number
// (numbers repeat across units). The survey list of a unit and a period.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include "common/core/FieldCheck.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct SurveyRecord {
  QString number;
  QDate date;
  QString agentCode, agentSerial, agentName, agentLocation, agentPhone;
  int sale = 0, billableFree = 0, scheme = 0, free = 0, total = 0;
  QDate amendFrom, amendTo;
  int plus = 0, minus = 0;
  QString type, typeName;
  bool satisfied = false;
  bool satisfiedChosen = true;  // yes or no chosen; a survey the window holds may have neither
  QString agentResponse;
  QString qrxResponse;  // stored without the responder's name
  QString qrxBy;        // the responder's user name (empty: none)
};

// The survey window's rules of either save, in its order, each told with the critical icon: an
// agent picked (its serial there), a type picked (its name there), satisfied or not chosen.
FieldCheck checkSurvey(const SurveyRecord& s);

// The survey series of the year's product and unit.
QString surveySeriesKey(const WorkingYear& year);

// Stores a new survey of the year's unit and product: the number taken from the series inside the transaction, the
// series advanced in it. Returns the number. A missing series throws NumberSeriesMissing (its message shown), a
// survey checkSurvey refuses FieldRefused before the number is taken; nothing is stored.
QString saveSurvey(Db& db, const WorkingYear& year, const WorkSession& session, const SurveyRecord& s);
// The responses of a survey as a window loaded or saved them.
struct SurveyResponses {
  QString agent, qrx;
};
enum class SurveyUpdate { Stored, NotFound, ChangedElsewhere };
// Stores an edit of the unit's survey in the year's schema inside the caller's transaction: the agent's and the
// department's responses. The survey is locked and its responses must still be those `shown`
// (else nothing is written: ChangedElsewhere); a first department response (none shown)
// records its user, a later one keeps that user.
SurveyUpdate updateSurvey(Db& db, const WorkingYear& year, const WorkSession& session, const QString& unit,
                          const QString& number, const QString& agentResponse, const QString& qrxResponse,
                          const SurveyResponses& shown);
// The unit's survey in the year with its agent (serial, details of the year's product) and type.
std::optional<SurveyRecord> loadSurvey(Db& db, const WorkingYear& year, const QString& unit, const QString& number);

struct SurveyComment {
  QString written;  // "yyyy/mm/dd hh:mm:ss AMPM"
  QString text;
  QString user;
};
// The comments of the unit's survey in the year, in the order written (users unknown left out).
QList<SurveyComment> surveyComments(Db& db, const WorkingYear& year, const QString& unit, const QString& number);
// A comment on the unit's survey in the year by the user `userId`, kept with that unit so that
// the survey finds it again.
void addSurveyComment(Db& db, const WorkingYear& year, const QString& userId, const QString& unit,
                      const QString& number, const QString& agentSerial, const QString& agentCode, const QString& text);
QString commentStamp(const QDateTime& t);

// The responder's name and the response as the window and the list show them.
QString responseWithName(const QString& user, const QString& response);

struct SurveyListRow {
  QString unit;  // the survey's own unit: with the number, its key
  QString number, agentCode, agentName, location, edition, promoter, createdBy, typeName;
  QDate date;
  int sale = 0;
  bool satisfied = false;
  QString qrx;          // responder's name, " > " and the response, cut to 255 characters
  QString lastComment;  // the latest comment's user, " > " and its text
};
// Surveys of agents of `unit` with details of the year's product, dated from `from` to `to`,
// by number; one query.
QList<SurveyListRow> surveyList(Db& db, const QString& unit, const QDate& from, const QDate& to,
                                const WorkingYear& year);
// The survey list's columns in sheet order, each named where it is written or read back.
namespace SurveyListCol {
enum : int {
  Serial = 1, Code, Name, Location, Edition, Promoter, Date, CreatedBy, ResponseType, Sale, Satisfied, Qrx,
  LastComment,
  Number,  // the survey's number, hidden: the key the survey window opens by
  Count = Number
};
}  // namespace SurveyListCol
void layOutSurveyList(ReportSheet& sheet, const QString& productName, const QString& unitName);
// Rows from 5; returns the last row written (4 when none).
int fillSurveyList(ReportSheet& sheet, const QList<SurveyListRow>& rows);

}  // namespace circ

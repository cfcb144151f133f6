/*
 * Stores agent surveys and their comments in the year's schema and lays the survey list out on a
 * report sheet. A new survey takes its number from a series and is inserted in a transaction
 * opened here; later responses go through an update that compares the stored texts with those the
 * user was shown. Follow-up comments are separate rows tied to the survey by unit and number, and
 * the list picks the latest one for each survey. The sheet functions share one layout, so headers
 * and rows agree; the list must be laid out before it is filled.
 */
#include "masters/core/SurveyStore.h"

#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberSeries.h"
#include "common/core/ReportLayout.h"

namespace circ {

namespace {
QString users(const WorkingYear& year) { return qualified(year.masterDb, "userdetails"); }
// A NULL column becomes a null QString, which compares equal to an empty one; updateSurvey relies
// on this when a response was never stored.
QString text(const QSqlQuery& q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }
}  // namespace

// The rules run in order and the first failure is returned. Texts are trimmed before the test, so
// boxes holding blanks are refused.
FieldCheck checkSurvey(const SurveyRecord& s) {
  const auto blank = [](const QString& t) { return t.trimmed().isEmpty(); };
  if (blank(s.agentCode) || blank(s.agentSerial))
    return {QStringLiteral("Please Select an Agent Code.   "), QStringLiteral("TxAgentCode"), true};
  // The type's name is required along with its code although saveSurvey stores just the code.
  if (blank(s.type) || blank(s.typeName))
    return {QStringLiteral("Please Select The Survey Type.   "), QStringLiteral("TxSurveyType"), true};
  // Whether an answer was given is a flag of its own, because satisfied == false alone could mean
  // "no" or "not answered". No box is named for this message.
  if (!s.satisfiedChosen) return {QStringLiteral("Please Specify Whether the Agent is Satisfied or Not   "), {}, true};
  return {};
}

// The series is kept per product and unit: product "BRV" in unit "01" counts under "SUR_BRV_01".
QString surveySeriesKey(const WorkingYear& year) { return "SUR_" + year.product + "_" + year.unit; }

QString saveSurvey(Db& db, const WorkingYear& year, const WorkSession& session, const SurveyRecord& s) {
  const QString surveys = qualified(year.finDb, "circ_survey");
  // Run again after a deadlock or a lock wait that ended (the survey series is shared by the
  // unit's workstations); each try takes its number afresh.
  QString number;
  Transaction::run(db, [&](Transaction& t) {
    // Checked inside the transaction and ahead of the number, so a refused survey uses none up.
    refuseUnless(checkSurvey(s));
    // The test looks at the whole unit, not just the product. The series of two products in a unit
    // count separately, so a number that the other product already holds is passed over.
    number = takeNextCode(db, session.seriesSchema, surveySeriesKey(year), [&](const QString& code) {
      return rowExists(db, "SELECT 1 FROM " + surveys + " WHERE unit_code = ? AND survey_slno = ?", {year.unit, code});
    });
    // The other-sale and subscriber-sale copies are written as 0, not left out: loadSurvey and
    // surveyList add them to the sale copies, and a NULL in that sum would make the whole sum
    // NULL. The total is stored as handed in, not worked out here.
    insertAudited(db, session, surveys,
                  {{"unit_code", year.unit},
                   {"product_code", year.product},
                   {"survey_slno", number},
                   {"survey_date", s.date},
                   {"survey_agent_code", s.agentCode.trimmed()},
                   {"survey_agent_slno", s.agentSerial.trimmed()},
                   {"survey_sale_copies", s.sale},
                   {"survey_bf_copies", s.billableFree},
                   {"survey_scheme_copies", s.scheme},
                   {"survey_oth_sale_copies", 0},
                   {"survey_sub_sale_copies", 0},
                   {"survey_free_copies", s.free},
                   {"survey_tot_copies", s.total},
                   {"survey_amend_from", s.amendFrom},
                   {"survey_amend_to", s.amendTo},
                   {"survey_plus", s.plus},
                   {"survey_minus", s.minus},
                   {"survey_type", s.type.trimmed()},
                   {"survey_satisfied", s.satisfied ? 1 : 0},
                   {"survey_agent_comment", s.agentResponse.trimmed()},
                   {"survey_qrx_comment", s.qrxResponse.trimmed()}});
    t.commit();
  });
  // The number of the try that was committed, since a repeated try replaces the earlier value.
  return number;
}

// Opens no transaction of its own. The caller must hold one, or the lock taken by FOR UPDATE would
// end before the comparison and the update are done.
SurveyUpdate updateSurvey(Db& db, const WorkingYear& year, const WorkSession& session, const QString& unit,
                          const QString& number, const QString& agentResponse, const QString& qrxResponse,
                          const SurveyResponses& shown) {
  const QString surveys = qualified(year.finDb, "circ_survey");
  QSqlQuery q = db.query("SELECT survey_agent_comment, survey_qrx_comment FROM " + surveys +
                             " WHERE unit_code = ? AND survey_slno = ? FOR UPDATE",
                         {unit, number.trimmed()});
  enum Field { Agent, Qrx };  // the select list's order
  if (!q.next()) return SurveyUpdate::NotFound;
  // Another department's answer stored since this one was shown is not written over.
  if (text(q, Agent) != shown.agent || text(q, Qrx) != shown.qrx) return SurveyUpdate::ChangedElsewhere;
  // One stamp serves the modified columns and the responder, so they name the same user.
  const Stamp st = stamp(session);
  // The first department response records its user; later edits keep that user.
  const bool first = shown.qrx.isEmpty() && !qrxResponse.isEmpty();
  // IF(1, user, old) writes the user and IF(0, user, old) keeps the stored one. With nothing shown
  // and "OK" entered, first is 1; with "OK" shown and "OK, done" entered it is 0. Judging by the
  // shown text works because the check above has found it equal to the stored one.
  db.exec(
      "UPDATE " + surveys +
          " SET survey_qrx_created_by = IF(?, ?, survey_qrx_created_by), survey_agent_comment = ?,"
          " survey_qrx_comment = ?, modified_by = ?, modified_date = ?, modified_time = ?"
          " WHERE unit_code = ? AND survey_slno = ?",
      {first ? 1 : 0, st.by, agentResponse.trimmed(), qrxResponse, st.by, st.date, st.time, unit, number.trimmed()});
  return SurveyUpdate::Stored;
}

// The agent, its account for the year's product and the survey type are inner joins: if one is
// missing the survey counts as not found. The responder is a left join, so a survey without a
// response still loads, with an empty name.
std::optional<SurveyRecord> loadSurvey(Db& db, const WorkingYear& year, const QString& unit, const QString& number) {
  const auto yearTable = [&year](const char* table) { return qualified(year.finDb, table); };
  QSqlQuery q = db.query(
      "SELECT s.survey_slno, s.survey_date, s.survey_agent_code, s.survey_agent_slno, m.agent_name, m.agent_location, "
      "m.agent_phone, s.survey_sale_copies + s.survey_oth_sale_copies + s.survey_sub_sale_copies, s.survey_bf_copies, "
      "s.survey_scheme_copies, s.survey_free_copies, s.survey_tot_copies, s.survey_amend_from, s.survey_amend_to, "
      "s.survey_plus, s.survey_minus, s.survey_type, t.type_name, s.survey_satisfied, s.survey_agent_comment, "
      "s.survey_qrx_comment, u.user_name FROM " +
          yearTable("circ_survey") + " s JOIN " + yearTable("circ_agmaster") +
          " m ON m.agent_slno = s.survey_agent_slno AND m.unit_code = s.unit_code JOIN " + yearTable("circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code AND d.agent_product_code = ? JOIN " +
          yearTable("surveytype") + " t ON t.type_code = s.survey_type LEFT JOIN " + users(year) +
          " u ON u.user_id = s.survey_qrx_created_by WHERE s.unit_code = ? AND s.survey_slno = ? LIMIT 1",
      {year.product, unit, number.trimmed()});
  // The select list's order.
  enum Field {
    // Positions must match the select list. The three added sale columns fill a single place, so
    // Sale is column 7 and BillableFree column 8.
    Number, Date, AgentCode, AgentSerial, AgentName, Location, Phone, Sale, BillableFree, Scheme, Free, Total,
    AmendFrom, AmendTo, Plus, Minus, Type, TypeName, Satisfied, AgentResponse, QrxResponse, QrxBy
  };
  if (!q.next()) return std::nullopt;
  SurveyRecord s;
  s.number = text(q, Number);
  // A NULL date gives an invalid QDate; the amendment dates below behave the same way.
  s.date = q.value(Date).toDate();
  s.agentCode = text(q, AgentCode);
  s.agentSerial = text(q, AgentSerial);
  s.agentName = text(q, AgentName);
  s.agentLocation = text(q, Location);
  s.agentPhone = text(q, Phone);
  // A NULL count reads as 0.
  s.sale = q.value(Sale).toInt();
  s.billableFree = q.value(BillableFree).toInt();
  s.scheme = q.value(Scheme).toInt();
  s.free = q.value(Free).toInt();
  s.total = q.value(Total).toInt();
  s.amendFrom = q.value(AmendFrom).toDate();
  s.amendTo = q.value(AmendTo).toDate();
  s.plus = q.value(Plus).toInt();
  s.minus = q.value(Minus).toInt();
  s.type = text(q, Type);
  s.typeName = text(q, TypeName);
  s.satisfied = q.value(Satisfied).toInt() != 0;
  s.agentResponse = text(q, AgentResponse);
  s.qrxResponse = text(q, QrxResponse);
  s.qrxBy = text(q, QrxBy);
  return s;
}

// The writer is an inner join, so a comment whose user is not in the user table is left out. The
// order is by comment id, not by the written stamp.
QList<SurveyComment> surveyComments(Db& db, const WorkingYear& year, const QString& unit, const QString& number) {
  QSqlQuery q = db.query("SELECT c.created_date, c.agent_comment, u.user_name FROM " +
                             qualified(year.finDb, "circ_survey_trans") + " c JOIN " + users(year) +
                             " u ON u.user_id = c.created_by WHERE c.unit_code = ? AND c.comment_slno = ? "
                             "ORDER BY c.comment_id",
                         {unit, number.trimmed()});
  enum Field { Written, Text, User };  // the select list's order
  QList<SurveyComment> out;
  while (q.next()) out.append({text(q, Written), text(q, Text), text(q, User)});
  return out;
}

// The C locale keeps the AM/PM mark the same on every workstation. With AP in the pattern hh
// counts twelve hours, so 15:04:05 becomes "03:04:05 PM". As text, "01:00:00 PM" sorts before
// "11:00:00 AM" of the same day, so these stamps do not give the order of writing.
QString commentStamp(const QDateTime& t) { return QLocale::c().toString(t, QStringLiteral("yyyy/MM/dd hh:mm:ss AP")); }

void addSurveyComment(Db& db, const WorkingYear& year, const QString& userId, const QString& unit,
                      const QString& number, const QString& agentSerial, const QString& agentCode,
                      const QString& text) {
  Transaction::run(db, [&](Transaction& t) {
    // The clock is read once, so the date text and the time column describe the same moment; a
    // repeated try reads it again.
    const QDateTime when = now();
    // The survey's number goes into comment_slno, the column by which surveyComments and
    // surveyList find it. The text is stored in capitals.
    db.exec(
        "INSERT INTO " + qualified(year.finDb, "circ_survey_trans") +
            " (unit_code, comment_slno, agent_slno, agent_code, agent_comment, created_by, created_date, created_time)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {unit, number.trimmed(), agentSerial.trimmed(), agentCode.trimmed(), text.toUpper().trimmed(), userId.toInt(),
         commentStamp(when), sqlTime(when.time())});
    t.commit();
  });
}

// Gives "user> response", with no blank before the sign, whereas surveyList builds its texts with
// " > ".
QString responseWithName(const QString& user, const QString& response) { return user + "> " + response; }

QList<SurveyListRow> surveyList(Db& db, const QString& unit, const QDate& from, const QDate& to,
                                const WorkingYear& year) {
  const WorkingYear& y = year;
  const auto yearTable = [&y](const char* table) { return qualified(y.finDb, table); };
  // This table is used twice in the query: once grouped to find the highest comment id per survey
  // number, and once more to fetch the text and writer of that id, which the grouping alone could
  // not give.
  const QString comments = yearTable("circ_survey_trans");
  // The latest comment of each survey of the unit, by when it was written.
  QSqlQuery q = db.query(
      "SELECT s.survey_slno, s.survey_agent_code, m.agent_name, m.agent_location, e.edition_name, p.promoter_name, "
      "s.survey_date, cu.user_name, t.type_name, s.survey_sale_copies + s.survey_oth_sale_copies + "
      "s.survey_sub_sale_copies, s.survey_satisfied, s.survey_qrx_comment, qu.user_name, lu.user_name, l.agent_comment, "
      "s.unit_code FROM " + yearTable("circ_survey") + " s JOIN " + yearTable("circ_agmaster") +
          " m ON m.agent_slno = s.survey_agent_slno AND m.unit_code = ? JOIN " + yearTable("circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code AND d.agent_product_code = ? LEFT JOIN " +
          yearTable("fieldpromoter") + " p ON p.promoter_code = d.agent_promoter_code AND p.unit_code = ? LEFT JOIN " +
          yearTable("circ_edition") +
          " e ON e.edition_code = d.agent_edition_code AND e.edition_product_code = ? AND e.edition_master_edition = ? "
          "JOIN " + yearTable("surveytype") + " t ON t.type_code = s.survey_type JOIN " + qualified(y.masterDb, "userdetails") +
          " cu ON cu.user_id = s.created_by LEFT JOIN " + qualified(y.masterDb, "userdetails") + " qu ON qu.user_id = s.survey_qrx_created_by "
          "LEFT JOIN (SELECT comment_slno, MAX(comment_id) AS last_id FROM " + comments + " c JOIN " + qualified(y.masterDb, "userdetails") +
          " cu2 ON cu2.user_id = c.created_by WHERE c.unit_code = ? GROUP BY comment_slno) lc ON lc.comment_slno = "
          "s.survey_slno LEFT JOIN " + comments + " l ON l.comment_id = lc.last_id LEFT JOIN " + qualified(y.masterDb, "userdetails") +
          " lu ON lu.user_id = l.created_by WHERE s.survey_date BETWEEN ? AND ? ORDER BY s.survey_slno",
      {unit, y.product, unit, y.product, unit, unit, from, to});
  // The select list's order.
  enum Field {
    // Sixteen places in the order of the select list; the sale sum takes one of them.
    Number, AgentCode, AgentName, Location, Edition, Promoter, Date, CreatedBy, TypeName, Sale, Satisfied, Qrx,
    QrxBy, CommentBy, Comment, Unit
  };
  QList<SurveyListRow> out;
  while (q.next()) {
    SurveyListRow r;
    r.number = text(q, Number);
    r.agentCode = text(q, AgentCode);
    r.agentName = text(q, AgentName);
    r.location = text(q, Location);
    r.edition = text(q, Edition);
    r.promoter = text(q, Promoter);
    r.date = q.value(Date).toDate();
    r.createdBy = text(q, CreatedBy);
    r.typeName = text(q, TypeName);
    r.sale = q.value(Sale).toInt();
    r.satisfied = q.value(Satisfied).toInt() != 0;
    // The cut to 255 characters counts the name and the separator too: for user "AB" the prefix
    // "AB > " takes 5, leaving 250 for the response. Without a response the cell stays empty
    // instead of showing a bare separator.
    if (const QString qrx = text(q, Qrx); !qrx.isEmpty()) r.qrx = (text(q, QrxBy) + " > " + qrx).left(255);
    // NULL here means that the survey has no comment, as the comment is left-joined. This text is
    // not cut.
    if (!q.value(Comment).isNull()) r.lastComment = text(q, CommentBy) + " > " + text(q, Comment);
    r.unit = text(q, Unit);
    out << r;
  }
  return out;
}

namespace {
namespace C = SurveyListCol;

// Built anew on each call and used by both sheet functions, so a column changed here changes in
// the headers and the rows together.
ReportLayout surveyLayout() {
  return ReportLayout(ReportLayout::Form::Standard,
                      namedColumns({{C::Serial, {"Sl No", 1200}},
                                    {C::Code, {"Code", 2000}},
                                    {C::Name, {"Agent Name", 6000}},
                                    {C::Location, {"Location", 7000}},
                                    {C::Edition, {"Edition", 7000}},
                                    {C::Promoter, {"Promoter", 9000}},
                                    {C::Date, {"Survey Date", 3500}},
                                    {C::CreatedBy, {"Created By", 3500}},
                                    {C::ResponseType, {"Response Type", 3500}},
                                    {C::Sale, {"Sale Copy", 3000}},
                                    {C::Satisfied, {"Satisfied ?", 3500}},
                                    {C::Qrx, {"QRX Response", 15000}},
                                    {C::LastComment, {"Other Comments", 15000}},
                                    {C::Number, {"Survey Slno", 0}}}),
                      // No row markers: the number is a key, hidden by its width alone.
                      ReportLayout::kNoMarkerColumn);
}
}  // namespace

void layOutSurveyList(ReportSheet& sheet, const QString& productName, const QString& unitName) {
  surveyLayout().apply(sheet, {"ZQ - " + productName, unitName, "Agency Survey"});
  const int header = surveyLayout().headerRow();
  // Set after the layout is applied, so that these settings for the number's header cell are the
  // last ones made.
  sheet.setBold(SheetRange::cell(header, C::Number), false);
  sheet.setHAlign(SheetRange::cell(header, C::Number), HAlign::Right);
}

int fillSurveyList(ReportSheet& sheet, const QList<SurveyListRow>& rows) {
  const ReportLayout layout = surveyLayout();
  // Clears the rows of an earlier fill first; otherwise a shorter list would leave old surveys
  // standing below the new ones.
  layout.clearBody(sheet);
  // Starts on the header row and is raised before each write, so an empty list returns the header
  // row itself.
  int row = layout.headerRow();
  for (const SurveyListRow& r : rows) {
    // The sheet is grown to hold the row before any cell in it is written.
    sheet.raiseRowCount(++row);
    // Counts from 1: with the headers in row 5, the first survey is in row 6 and gets 6 - 5 = 1.
    sheet.setNumber(row, C::Serial, row - layout.headerRow());
    sheet.setText(row, C::Code, r.agentCode);
    sheet.setText(row, C::Name, r.agentName);
    sheet.setText(row, C::Location, r.location);
    sheet.setText(row, C::Edition, r.edition);
    sheet.setText(row, C::Promoter, r.promoter);
    sheet.setText(row, C::Date, shortDate(r.date));
    sheet.setText(row, C::CreatedBy, r.createdBy);
    sheet.setText(row, C::ResponseType, r.typeName);
    sheet.setNumber(row, C::Sale, r.sale);
    sheet.setText(row, C::Satisfied, r.satisfied ? "Yes" : "No");
    sheet.setText(row, C::Qrx, r.qrx);
    sheet.setText(row, C::LastComment, r.lastComment);
    // The key of the row, kept in the column of width 0, so the survey can be identified from the
    // sheet without being shown.
    sheet.setText(row, C::Number, r.number);
    layout.finishRow(sheet, row, RowKind::Detail);
    // The whole row is aligned left first and the number's cell then set to the right; the other
    // way round, the row setting would undo the cell's.
    sheet.setAlignment(SheetRange::row(row, C::Serial, C::Count), HAlign::Left, VAlign::Centre);
    sheet.setHAlign(SheetRange::cell(row, C::Number), HAlign::Right);
  }
  return row;
}

}  // namespace circ

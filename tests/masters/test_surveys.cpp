// Agent surveys: recording one with the agent's copy figures, the refusals of a save, the
// department's response and the comments of others, and the survey list.
#include <gtest/gtest.h>

#include "common/core/ReportLayout.h"

#include <functional>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "MastersFixture.h"
#include "common/core/Names.h"
#include "common/core/NumberSeries.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/SurveyStore.h"
#include "masters/ui/frmAgentSurvey.h"
#include "masters/ui/frmSurveytList.h"

using namespace circ;
using test::retype;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class SurveyTest : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO numbersetup VALUES ('SUR_ZAV_U01', 'SV0009')");
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type) VALUES ('CP00000900', 'SCHEME X', 1)");
    db().exec("INSERT INTO surveytype (type_code, type_name, type_active_flag) VALUES ('ST1', 'Visit', 0), "
              "('ST2', 'Phone', 0)");
    db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name) VALUES (1, 'admin'), (7, 'clerk')");
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Test Unit')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_phone) VALUES "
              "('U01', 'S1', 'Ravi', 'Pala', '0482'), ('U01', 'S2', 'Raju', 'Vaikom', ''), "
              "('U01', 'S3', 'Weekly Only', '', '')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, "
              "agent_promoter_code, agent_edition_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'FP1', 'E1'), "
              "('U01', 'S2', 'A2', 'ZAV', '', ''), ('U01', 'S3', 'A3', 'WKLY', '', '')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name) VALUES ('U01', 'FP1', 'Promo')");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) "
              "VALUES ('E1', 'Kottayam City', 'U01', 'ZAV')");
    // Ravi on the next open day (11 December): 20 own, 3 other sale, 2 subscriber, 1 billable
    // free, 4 scheme copies.
    int code = 0;
    for (const auto& [type, sub, copies] :
         std::initializer_list<std::tuple<QString, QString, int>>{{"CP00000001", "DEFA1", 20},
                                                                   {"CP00000053", "DEFA1", 3},
                                                                   {"CP00000001", "SUB1", 2},
                                                                   {"CP00000003", "DEFA1", 1},
                                                                   {"CP00000900", "DEFA1", 4}}) {
      db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code, "
                "amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date, amendment_total, "
                "amendment_plus) VALUES ('U01', ?, 'ZAV', 'A1', 'S1', ?, ?, ?, ?, ?)",
                {QString("AM%1").arg(++code), sub, type, dec(1), copies, copies});
      db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, "
                "agent_sub_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV', ?, ?, ?)",
                {type, sub, copies});
    }
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
  void TearDown() override {
    while (QWidget* w = openWindowNamed("frmAgentSurvey")) delete w;
    MastersTest::TearDown();
  }
  // A new survey of Ravi through the lookups, satisfied, saved.
  void enterRavi(frmAgentSurvey& w) {
    w.CmNew->click();
    pickNext("Ravi");
    QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
    pickNext("Visit");
    QTest::keyClick(w.TxSurveyType, Qt::Key_F1);
    w.OpYes->setChecked(true);
    retype(w.TxAgentResponse, "Happy");
  }
  QStringList survey(const QString& number) {
    return stored("SELECT survey_agent_code, survey_agent_slno, survey_sale_copies, survey_oth_sale_copies, "
                  "survey_sub_sale_copies, survey_bf_copies, survey_scheme_copies, survey_free_copies, "
                  "survey_tot_copies, survey_type, survey_satisfied, survey_agent_comment, survey_qrx_comment, "
                  "survey_qrx_created_by FROM circ_survey WHERE unit_code = 'U01' AND survey_slno = ?",
                  {number});
  }
};

}  // namespace

// The figures of the next open day are shown, stored and shown again on loading.
TEST_F(SurveyTest, RecordsTheAgentsFiguresAndLoadsThem) {
  frmAgentSurvey w;
  w.show();
  EXPECT_EQ(w.DtFrom->date(), dec(11));
  enterRavi(w);
  EXPECT_EQ(w.LbCode->text(), "SV0009");
  EXPECT_EQ(w.TxAgentName->text(), "Ravi, Pala");
  EXPECT_EQ(w.TxPhone->text(), "0482");
  QStringList shown;
  for (QLabel* l : {w.LbSale, w.LbOthSale, w.LbSubSales, w.LbBillFree, w.LbScheme, w.LbFree, w.LbTotal, w.LbSlip})
    shown << l->text();
  EXPECT_EQ(shown, (QStringList{"25", "3", "2", "1", "4", "1", "31", "31"}));
  // Another agent code typed: none of Ravi's figures stays, the slip copies neither.
  retype(w.TxAgentCode, "A2");
  shown.clear();
  for (QLabel* l : {w.LbSale, w.LbOthSale, w.LbSubSales, w.LbBillFree, w.LbScheme, w.LbFree, w.LbTotal, w.LbSlip})
    shown << l->text();
  EXPECT_EQ(shown, QStringList(8, "0"));
  w.TxAgentCode->clear();
  pickNext("Ravi");
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  ASSERT_EQ(w.LbSlip->text(), "31");
  w.DtDateFrom->setDate(dec(1));
  EXPECT_EQ(w.LbPlus->text(), "30");
  w.CmNew->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(survey("SV0009"), (QStringList{"A1", "S1", "25", "0", "0", "1", "4", "1", "31", "ST1", "1", "Happy", "",
                                           "NULL"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SUR_ZAV_U01"), "SV0010");

  // Loaded in a new window: "Sale Copy" 25, its parts and the slip copies 0.
  ctx().SelectedCode = "SV0009";
  frmAgentSurvey again;
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_EQ(again.TxAgentName->text(), "Ravi,Pala");
  shown.clear();
  for (QLabel* l : {again.LbSale, again.LbOthSale, again.LbSubSales, again.LbFree, again.LbTotal, again.LbSlip,
                    again.LbPlus})
    shown << l->text();
  EXPECT_EQ(shown, (QStringList{"25", "0", "0", "1", "31", "0", "30"}));
  EXPECT_TRUE(again.OpYes->isChecked());
  EXPECT_EQ(again.TxSurveyTypeName->text(), "Visit");
}

// A save refuses an agent or a type typed without its lookup, and a missing choice; a refused
// or failed save stores nothing and leaves the series alone.
TEST_F(SurveyTest, SaveRefusalsStoreNothing) {
  frmAgentSurvey w;
  w.show();
  w.CmNew->click();
  EXPECT_EQ(w.focusWidget(), w.TxAgentCode);
  struct Step {
    std::function<void()> act;
    QString message;
  } steps[] = {
      {[] {}, "Please Select an Agent Code.   "},
      {[&] { retype(w.TxAgentCode, "A1"); }, "Please Select an Agent Code.   "},  // typed, not looked up
      {[&] {
         pickNext("Ravi");
         QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
       },
       "Please Select The Survey Type.   "},
      {[&] { retype(w.TxSurveyType, "ST1"); }, "Please Select The Survey Type.   "},
      {[&] {
         pickNext("Visit");
         QTest::keyClick(w.TxSurveyType, Qt::Key_F1);
       },
       "Please Specify Whether the Agent is Satisfied or Not   "},
  };
  for (const Step& s : steps) {
    plat().clear();
    s.act();
    w.CmNew->click();
    ASSERT_EQ(plat().texts(), QStringList{s.message});
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  }
  // The keys on the buttons are labels only.
  QTest::keyClick(w.TxAgentResponse, Qt::Key_F5);
  QTest::keyClick(w.TxAgentResponse, Qt::Key_Escape);
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_TRUE(w.isVisible());

  // A series gone meanwhile: its message, nothing stored, the entry kept.
  db().exec("DELETE FROM numbersetup");
  w.OpNo->setChecked(true);
  plat().clear();
  w.CmNew->click();
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_EQ(w.TxAgentCode->text(), "A1");
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_survey"), QStringList{"0"});
}

// The survey window's rules are its save's: each refusal in the window's order, with the
// critical icon and the box to mend; a survey refused there stores nothing and takes no number.
TEST_F(SurveyTest, TheSavesOwnRulesRefuseInTheWindowsOrderStoringNothing) {
  SurveyRecord good;
  good.date = dec(10);
  good.agentCode = "A1";
  good.agentSerial = "S1";
  good.type = "ST1";
  good.typeName = "Visit";
  good.satisfied = false;
  good.agentResponse = good.qrxResponse = QStringLiteral("");  // boxes left empty
  const struct {
    const char* what;
    std::function<void(SurveyRecord&)> change;
    QString refusal;  // message@box, "!" before it: the critical icon; empty: taken
  } cases[] = {
      {"taken", [](SurveyRecord&) {}, ""},
      {"no agent, and nothing else either",
       [](SurveyRecord& s) {
         s.agentCode = " ";
         s.type.clear();
         s.satisfiedChosen = false;
       },
       "!Please Select an Agent Code.   @TxAgentCode"},
      {"an agent typed, not looked up", [](SurveyRecord& s) { s.agentSerial.clear(); },
       "!Please Select an Agent Code.   @TxAgentCode"},
      {"no type, nor satisfied chosen",
       [](SurveyRecord& s) {
         s.type.clear();
         s.satisfiedChosen = false;
       },
       "!Please Select The Survey Type.   @TxSurveyType"},
      {"a type typed, not looked up", [](SurveyRecord& s) { s.typeName = "  "; },
       "!Please Select The Survey Type.   @TxSurveyType"},
      {"neither satisfied nor not", [](SurveyRecord& s) { s.satisfiedChosen = false; },
       "!Please Specify Whether the Agent is Satisfied or Not   @"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SurveyRecord s = good;
    c.change(s);
    const FieldCheck r = checkSurvey(s);
    EXPECT_EQ(r.ok() ? QString() : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal);
    if (c.refusal.isEmpty()) continue;
    QString refusal;
    try {
      saveSurvey(db(), WorkingYear::current(), WorkSession::current(), s);
    } catch (const FieldRefused& e) {
      refusal = (e.check.criticalIcon ? "!" : "") + e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_survey"), QStringList{"0"});
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SUR_ZAV_U01"), "SV0009");
  }
  EXPECT_EQ(saveSurvey(db(), WorkingYear::current(), WorkSession::current(), good), "SV0009");
}

// The department's response and the comments of others.
// The comments' history: its captions in row 1 with their widths, in the report captions' font,
// boxed, on grey.
TEST_F(SurveyTest, TheCommentsHistoryKeepsItsCaptionsAndWidths) {
  frmAgentSurvey w;
  w.show();
  const ReportSheet& h = w.FbHistory->sheet();
  const QStringList captions{"Date", "Comment", "Created By"};
  const QList<int> widths{5000, 18000, 4000};
  ASSERT_EQ(h.columnCount(), SurveyHistoryCol::Count);
  for (int c = 1; c <= SurveyHistoryCol::Count; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(h.text(1, c), captions[c - 1]);
    EXPECT_EQ(h.columnWidth(c), widths[c - 1]);
    EXPECT_EQ(h.style(1, c).font, ReportFonts::header());
    EXPECT_EQ(h.style(1, c).borders, quint8(EdgeAll));
    EXPECT_EQ(h.style(1, c).fill, Rgb(SheetColor::LightGrey));
  }
}

TEST_F(SurveyTest, ResponseAndComments) {
  frmAgentSurvey w;
  w.show();
  enterRavi(w);
  w.CmNew->click();
  ASSERT_EQ(w.LbCode->text(), "SV0009");

  // Without comments, Edit opens the response; its first save records the user.
  w.CmEdit->click();
  EXPECT_TRUE(w.TxQrxResponse->isEnabled());
  EXPECT_FALSE(w.TxAgentCode->isEnabled());
  retype(w.TxQrxResponse, "Will call back");
  w.CmNew->click();
  EXPECT_EQ(survey("SV0009").mid(12), (QStringList{"Will call back", "1"}));

  // Loaded by another user: the responder's name before the response; a save without change
  // stores the response alone and keeps its first user.
  ctx().UserId = "7";
  ctx().SelectedCode = "SV0009";
  frmAgentSurvey other;
  other.show();
  EXPECT_EQ(other.TxQrxResponse->text(), "admin> Will call back");
  other.CmEdit->click();
  other.CmNew->click();
  EXPECT_EQ(survey("SV0009").mid(12), (QStringList{"Will call back", "1"}));

  // A response as long as its column holds shows whole after the responder's name and is
  // stored again unchanged.
  {
    const int room = db().scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns WHERE table_schema = ?"
                                 " AND table_name = 'circ_survey' AND column_name = 'survey_qrx_comment'",
                                 {ctx().FinDb})
                         .toInt();
    ASSERT_GT(room, 0);
    db().exec("UPDATE circ_survey SET survey_qrx_comment = ? WHERE survey_slno = 'SV0009'", {QString(room, 'w')});
    ctx().SelectedCode = "SV0009";
    frmAgentSurvey full;
    full.show();
    EXPECT_EQ(full.TxQrxResponse->text(), "admin> " + QString(room, 'w'));
    full.CmEdit->click();
    full.CmNew->click();
    EXPECT_EQ(survey("SV0009").mid(12), (QStringList{QString(room, 'w'), "1"}));
    db().exec("UPDATE circ_survey SET survey_qrx_comment = 'Will call back' WHERE survey_slno = 'SV0009'");
  }

  // A comment: the question first; No writes nothing and keeps the text.
  other.CmEdit->click();
  other.SSTab1->setCurrentIndex(1);
  plat().setNow(QDateTime(dec(12), QTime(15, 4, 5)));
  const QString longText = QString("a").repeated(75) + "bbbbb";
  retype(other.TxOtherComment, longText);
  plat().answer(false);
  QTest::keyClick(other.TxOtherComment, Qt::Key_Return);
  EXPECT_EQ(plat().lastText(), "Are you sure you want Update the Comment");
  EXPECT_EQ(other.TxOtherComment->text(), longText);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_survey_trans"), QStringList{"0"});
  plat().answer(true);
  other.CmSave->click();
  EXPECT_EQ(other.TxOtherComment->text(), "");
  EXPECT_EQ(stored("SELECT unit_code, comment_slno, agent_slno, agent_code, agent_comment, created_by, created_date, "
                   "created_time FROM circ_survey_trans"),
            (QStringList{"U01", "SV0009", "S1", "A1", longText.toUpper(), "7", "2012/12/12 03:04:05 PM", "15:04:05"}));
  const ReportSheet& h = other.FbHistory->sheet();
  namespace H = SurveyHistoryCol;
  EXPECT_EQ((QStringList{h.text(2, H::Date), h.text(2, H::Comment), h.text(2, H::CreatedBy), h.text(3, H::Comment)}),
            (QStringList{"2012/12/12 03:04:05 PM", longText.toUpper(), "clerk", ""}));
  other.CmCancel->click();

  // Loading splits the long comment over two rows; with a comment, Edit leaves the response shut.
  ctx().SelectedCode = "SV0009";
  frmAgentSurvey third;
  third.show();
  const ReportSheet& h3 = third.FbHistory->sheet();
  EXPECT_EQ((QStringList{h3.text(2, H::Comment), h3.text(3, H::Date), h3.text(3, H::Comment)}),
            (QStringList{QString("A").repeated(75), "", "BBBBB"}));
  third.CmEdit->click();
  EXPECT_FALSE(third.TxQrxResponse->isEnabled());
  EXPECT_TRUE(third.TxOtherComment->isEnabled());
}

// The list: one query over the chosen unit's agents with details of the working product; the
// response cut to 255 characters, the latest comment; only listed rows open a survey.
TEST_F(SurveyTest, ListShowsAndOpensSurveys) {
  auto add = [&](const QString& no, const QString& serial, const QString& type, const QDate& d, int by) {
    db().exec("INSERT INTO circ_survey (unit_code, product_code, survey_slno, survey_date, survey_agent_code, "
              "survey_agent_slno, survey_sale_copies, survey_oth_sale_copies, survey_sub_sale_copies, survey_type, "
              "survey_satisfied, created_by) VALUES ('U01', 'ZAV', ?, ?, 'X', ?, 10, 2, 3, ?, 2, ?)",
              {no, d, serial, type, by});
  };
  add("SV0001", "S1", "ST1", dec(1), 1);
  add("SV0002", "S2", "ST2", dec(10), 7);
  add("SV0003", "S3", "ST1", dec(5), 1);   // agent without details of the working product
  add("SV0004", "S1", "NOPE", dec(5), 1);  // type unknown
  add("SV0005", "S1", "ST1", dec(5), 99);  // recording user unknown
  add("SV0006", "S1", "ST1", dec(11), 1);  // after the period
  db().exec("UPDATE circ_survey SET survey_qrx_comment = ?, survey_qrx_created_by = 7 WHERE survey_slno = 'SV0001'",
            {QString(300, 'r')});
  for (const auto& [who, text] : std::initializer_list<std::pair<int, QString>>{{1, "first"}, {7, "second"}, {1, "third"}})
    db().exec("INSERT INTO circ_survey_trans (unit_code, comment_slno, agent_comment, created_by) VALUES "
              "('U01', 'SV0001', ?, ?)",
              {text, who});
  db().exec("INSERT INTO circ_survey_trans (unit_code, comment_slno, agent_comment, created_by) VALUES "
            "('U02', 'SV0001', 'other unit', 1)");

  frmSurveytList w;
  w.show();
  w.DtDateFrom->setDate(dec(1));
  w.DtDateTo->setDate(dec(10));
  QTest::keyClick(&w, Qt::Key_F5);
  ASSERT_EQ(w.rowCounter(), 6);
  ReportSheet& s = w.FBookAgent->sheet();
  EXPECT_EQ(s.text(1, 1), "ZQ - " + ProductName("ZAV"));
  QStringList first;
  for (int c = SurveyListCol::Serial; c <= SurveyListCol::Count; ++c) first << s.text(5, c);
  EXPECT_EQ(first.mid(0, 11), (QStringList{"1", "X", "Ravi", "Pala", "Kottayam City", "Promo", "01-Dec-2012", "admin",
                                           "Visit", "15", "Yes"}));
  EXPECT_EQ(s.text(5, SurveyListCol::Qrx), "clerk > " + QString(247, 'r'));
  EXPECT_EQ(s.text(5, SurveyListCol::LastComment), "admin > third");
  EXPECT_EQ(s.text(5, SurveyListCol::Number), "SV0001");
  // The number is a key hidden by its width, no marker column; each listed row is a detail row.
  EXPECT_TRUE(s.isColumnHidden(SurveyListCol::Number));
  EXPECT_FALSE(s.isMarkerColumn(SurveyListCol::Number));
  for (int r = 5; r <= w.rowCounter(); ++r) EXPECT_EQ(s.rowKind(r), RowKind::Detail) << "row " << r;
  EXPECT_EQ((QStringList{s.text(6, SurveyListCol::Edition), s.text(6, SurveyListCol::Promoter), s.text(6, SurveyListCol::Number)}), (QStringList{"", "", "SV0002"}));

  // View: a listed row opens its survey (the agent without a promoter too); other rows nothing.
  s.setActiveCell(4, SurveyListCol::Serial);
  w.CmView->click();
  EXPECT_EQ(openWindowNamed("frmAgentSurvey"), nullptr);
  s.setActiveCell(6, SurveyListCol::Code);
  QTest::keyClick(&w, Qt::Key_F3);
  auto* survey = qobject_cast<frmAgentSurvey*>(openWindowNamed("frmAgentSurvey"));
  ASSERT_NE(survey, nullptr);
  EXPECT_EQ(survey->LbCode->text(), "SV0002");

  // A unit typed by hand is no unit chosen.
  plat().clear();
  retype(w.TxUnitCode, "U01");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select A Unit. "});
  EXPECT_EQ(w.rowCounter(), 4);
  EXPECT_TRUE(s.text(5, SurveyListCol::Number).isEmpty());
}

// Survey numbers repeat across units: a survey listed for another unit opens as that unit's
// survey, with that unit's comments; its comments and edits stay with it.
TEST_F(SurveyTest, AListedSurveyOpensAsItsOwnUnits) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES "
            "('U02', 'S9', 'Far Agent', 'Far Town')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES "
            "('U02', 'S9', 'B9', 'ZAV')");
  for (const auto& [unit, serial, agent, response] :
       std::initializer_list<std::tuple<QString, QString, QString, QString>>{{"U01", "S1", "A1", "here"},
                                                                            {"U02", "S9", "B9", "there"}})
    db().exec("INSERT INTO circ_survey (unit_code, product_code, survey_slno, survey_date, survey_agent_code, "
              "survey_agent_slno, survey_type, survey_satisfied, survey_agent_comment, created_by) VALUES "
              "(?, 'ZAV', 'SV0001', ?, ?, ?, 'ST1', 1, ?, 1)",
              {unit, dec(5), agent, serial, response});
  db().exec("INSERT INTO circ_survey_trans (unit_code, comment_slno, agent_comment, created_by) VALUES "
            "('U01', 'SV0001', 'HERE', 1), ('U02', 'SV0001', 'THERE', 7)");
  frmAgentSurvey* survey = nullptr;
  frmSurveytList w;
  w.show();
  w.DtDateFrom->setDate(dec(1));
  for (const auto& [unit, agent, response, comment] :
       std::initializer_list<std::tuple<QString, QString, QString, QString>>{{"U02", "B9", "there", "THERE"},
                                                                            {"U01", "A1", "here", "HERE"}}) {
    SCOPED_TRACE(unit.toStdString());
    w.TxUnitCode->setText(unit);
    w.TxUnitName->setText("Unit");
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.rowCounter(), 5);
    w.FBookAgent->sheet().setActiveCell(5, SurveyListCol::Code);
    QTest::keyClick(&w, Qt::Key_F3);
    survey = qobject_cast<frmAgentSurvey*>(openWindowNamed("frmAgentSurvey"));
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->surveyUnit(), unit);
    EXPECT_EQ(survey->TxAgentCode->text(), agent);
    EXPECT_EQ(survey->TxAgentResponse->text(), response);
    EXPECT_EQ(survey->FbHistory->sheet().text(2, SurveyHistoryCol::Comment), comment);
  }
  // Back on the other unit's survey: a comment and an edit go to it alone.
  w.TxUnitCode->setText("U02");
  w.TxUnitName->setText("Unit");
  QTest::keyClick(&w, Qt::Key_F5);
  w.FBookAgent->sheet().setActiveCell(5, SurveyListCol::Code);
  QTest::keyClick(&w, Qt::Key_F3);
  survey->CmEdit->click();
  ASSERT_EQ(survey->state(), EntryForm::State::EditEntry);
  plat().answer(true);
  retype(survey->TxOtherComment, "again");
  survey->CmSave->click();
  survey->CmNew->click();
  EXPECT_EQ(survey->state(), EntryForm::State::Browse);
  EXPECT_EQ(stored("SELECT unit_code, modified_by FROM circ_survey ORDER BY unit_code"),
            (QStringList{"U01", "NULL", "U02", "1"}));
  EXPECT_EQ(stored("SELECT unit_code, agent_comment FROM circ_survey_trans ORDER BY unit_code, agent_comment"),
            (QStringList{"U01", "HERE", "U02", "AGAIN", "U02", "THERE"}));
}

// Two departments answer one survey: the second, shown the survey before the first answer was
// stored, is refused and shown the survey as stored, so the first answer is not replaced nor the
// second credited to the first responder; made again on what is stored, it goes in and the first
// responder stays the survey's.
TEST_F(SurveyTest, ASecondDepartmentsAnswerDoesNotReplaceTheFirst) {
  frmAgentSurvey w;
  w.show();
  enterRavi(w);
  w.CmNew->click();
  ASSERT_EQ(w.LbCode->text(), "SV0009");

  ctx().SelectedCode = "SV0009";
  frmAgentSurvey second;
  second.show();
  ASSERT_EQ(second.TxQrxResponse->text(), "");

  w.CmEdit->click();
  retype(w.TxQrxResponse, "Will call back");
  w.CmNew->click();
  ASSERT_EQ(survey("SV0009").mid(12), (QStringList{"Will call back", "1"}));

  ctx().UserId = "7";
  plat().clear();
  second.CmEdit->click();
  retype(second.TxQrxResponse, "Copies sent");
  second.CmNew->click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(survey("SV0009").mid(11), (QStringList{"Happy", "Will call back", "1"}));
  EXPECT_EQ(second.TxQrxResponse->text(), "admin> Will call back");

  plat().clear();
  retype(second.TxQrxResponse, "admin> Will call back; copies sent");
  second.CmNew->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(survey("SV0009").mid(12), (QStringList{"Will call back; copies sent", "1"}));
}

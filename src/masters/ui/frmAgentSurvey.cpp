/*
 * Runs the entry window for one agent survey, from picking the agent to storing the survey and
 * later comments. An agent picked with F1 comes back through the working context, and agentChosen
 * turns it into copy figures; a change of either period date recounts the amendments. The labels
 * hold those results, and typedSurvey reads them back for the rules and saveNew. loadRecord keeps
 * a stored survey's unit and both responses, which saveEdit hands over to detect a change made
 * elsewhere. Setting the agent code or a period date fires handlers that overwrite other boxes, so
 * those are set first.
 */
#include "masters/ui/frmAgentSurvey.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "masters/core/MasterLists.h"
#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/AgentCopyFigures.h"
#include "masters/core/SqlValues.h"
#include "masters/core/SurveyStore.h"

namespace circ {

namespace {
constexpr int kSurveyBonusThreshold = 25;
// The unit a list hands over with a survey number, until the survey window takes it.
QString& handedUnit() {
  static QString unit;
  return unit;
}

QDateEdit* dateBox(const char* name, QWidget* parent) {
  auto* d = named(new DateBox(today(), parent), name);
  d->setDisplayFormat("dd/MM/yyyy");
  d->setCalendarPopup(true);
  return d;
}
QLabel* shownLabel(const char* name, QWidget* parent) {
  auto* l = named(new QLabel(parent), name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(60);
  return l;
}
}  // namespace

frmAgentSurvey::frmAgentSurvey() : unit_(ctx().UnitCode) {
  setObjectName("frmAgentSurvey");
  setCaption("Agent Survey", "Agent Survey");
  LbCode = addCodeLabel("Sl No", "LbCode");
  setCodeSeries([] { return surveySeriesKey(WorkingYear::current()); });
  QGridLayout* f = fieldLayout();
  DtSurvey = dateBox("DtSurvey", this);
  addBeside(LbCode, "Date", DtSurvey);
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  LbSerialNo = shownLabel("LbSerialNo", this);
  TxPhone = named(new QLineEdit(this), "TxPhone");
  // The rows below the number's.
  const int agentRow = f->rowCount();
  f->addWidget(new QLabel("Agent", this), agentRow, 0);
  f->addWidget(TxAgentCode, agentRow, 1);
  f->addWidget(TxAgentName, agentRow, 2, 1, 2);
  f->addWidget(LbSerialNo, agentRow, 4);
  f->addWidget(new QLabel("Phone", this), agentRow + 1, 0);
  f->addWidget(TxPhone, agentRow + 1, 1);

  SSTab1 = named(new QTabWidget(this), "SSTab1");
  auto* tab0 = new QWidget;
  auto* g0 = new QGridLayout(tab0);
  TxSurveyType = named(new QLineEdit(tab0), "TxSurveyType");
  TxSurveyTypeName = named(new QLineEdit(tab0), "TxSurveyTypeName");
  g0->addWidget(new QLabel("Type", tab0), 0, 0);
  g0->addWidget(TxSurveyType, 0, 1);
  g0->addWidget(TxSurveyTypeName, 0, 2, 1, 3);
  auto* satisfied = new QGroupBox("Satisfied?", tab0);
  // Both buttons share the group box as parent, which makes them exclude each other; neither is
  // checked at first, so an unanswered question can be told from a No.
  OpYes = named(new QRadioButton("YES", satisfied), "OpYes");
  OpNo = named(new QRadioButton("No", satisfied), "OpNo");
  auto* sl = new QHBoxLayout(satisfied);
  sl->addWidget(OpYes);
  sl->addWidget(OpNo);
  g0->addWidget(satisfied, 1, 0, 1, 2);
  auto* response = new QGroupBox("Agent's Response", tab0);
  TxAgentResponse = named(new QLineEdit(response), "TxAgentResponse");
  auto* rl = new QHBoxLayout(response);
  rl->addWidget(new QLabel("Comment", response));
  rl->addWidget(TxAgentResponse);
  g0->addWidget(response, 1, 2, 1, 3);
  DtDateFrom = dateBox("DtDateFrom", tab0);
  DtDateTo = dateBox("DtDateTo", tab0);
  g0->addWidget(new QLabel("From", tab0), 2, 0);
  g0->addWidget(DtDateFrom, 2, 1);
  g0->addWidget(new QLabel("To", tab0), 2, 2);
  g0->addWidget(DtDateTo, 2, 3);
  LbPlus = shownLabel("LbPlus", tab0);
  lbMinus = shownLabel("lbMinus", tab0);
  g0->addWidget(new QLabel("Plus Amendments", tab0), 3, 0);
  g0->addWidget(LbPlus, 3, 1);
  g0->addWidget(new QLabel("Minus Amendments", tab0), 3, 2);
  g0->addWidget(lbMinus, 3, 3);
  const QList<std::pair<const char*, const char*>> figures = {
      {"LbSale", "Sale Copy"},   {"LbScheme", "Scheme"},          {"LbFree", "Free"},   {"LbBillFree", "Billable Free "},
      {"LbOthSale", "Other Sale"}, {"LbSubSales", "Subscriber Sales"}, {"LbTotal", "Total"}, {"LbSlip", "Slip Copies"}};
  QList<QLabel*> made;
  // Two figures share a grid row, each with a caption and a value: i = 5 gives row 4 + 5 / 2 = 6,
  // with the caption in column 2 and the value in column 3.
  for (int i = 0; i < figures.size(); ++i) {
    QLabel* l = shownLabel(figures[i].first, tab0);
    l->setText("0");
    g0->addWidget(new QLabel(figures[i].second, tab0), 4 + i / 2, (i % 2) * 2);
    g0->addWidget(l, 4 + i / 2, (i % 2) * 2 + 1);
    made << l;
  }
  LbSale = made[0], LbScheme = made[1], LbFree = made[2], LbBillFree = made[3];
  LbOthSale = made[4], LbSubSales = made[5], LbTotal = made[6], LbSlip = made[7];
  SSTab1->addTab(tab0, "Agent Response");

  auto* tab1 = new QWidget;
  auto* g1 = new QVBoxLayout(tab1);
  auto* qrx = new QGroupBox("QRX Response", tab1);
  TxQrxResponse = named(new QLineEdit(qrx), "TxQrxResponse");
  auto* ql = new QHBoxLayout(qrx);
  ql->addWidget(new QLabel("Comment", qrx));
  ql->addWidget(TxQrxResponse);
  g1->addWidget(qrx);
  auto* others = new QGroupBox("Comments By Others", tab1);
  auto* ol = new QGridLayout(others);
  FbHistory = named(new ReportSheetView(others), "FbHistory");
  TxOtherComment = named(new QLineEdit(others), "TxOtherComment");
  CmSave = named(new QPushButton("Save", others), "CmSave");
  ol->addWidget(FbHistory, 0, 0, 1, 3);
  ol->addWidget(new QLabel("Comment", others), 1, 0);
  ol->addWidget(TxOtherComment, 1, 1);
  ol->addWidget(CmSave, 1, 2);
  g1->addWidget(others);
  SSTab1->addTab(tab1, "QRX Response && Comments");
  bodyLayout()->addWidget(SSTab1);
  LbUser = named(new QLabel(ctx().CurrentUserName, this), "LbUser");
  bodyLayout()->addWidget(LbUser);
  // Kept hidden: it carries the day for which agentChosen works out the copy figures.
  DtFrom = dateBox("DtFrom", this);
  DtFrom->hide();

  selectOnFocus({TxSurveyType, TxAgentResponse, TxQrxResponse, TxOtherComment});
  setEnterChain({TxAgentCode, DtDateFrom, DtDateTo, TxSurveyType, TxAgentResponse});
  // Details of one agent must not stay beside another's code. The signal also fires when the
  // program sets the text, so code that fills these boxes has to set the agent code first.
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    LbSerialNo->clear();
    TxPhone->clear();
    for (QLabel* l : figureLabels()) l->setText("0");
  });
  nameFollowsCode(TxSurveyType, TxSurveyTypeName);
  connect(DtDateFrom, &QDateEdit::dateChanged, this, [this] { plusMinus(); });
  connect(DtDateTo, &QDateEdit::dateChanged, this, [this] { plusMinus(); });
  connect(CmSave, &QPushButton::clicked, this, &frmAgentSurvey::SaveSurveyComment);
  onF1(TxAgentCode, [this] {
    frmListView::ShowForm(agentsLookup(WorkingYear::current(), TxAgentCode->text()).request());
    agentChosen();
  });
  onF1(TxSurveyType, [this] { lookupInto(surveyTypeLookup(WorkingYear::current()), TxSurveyType, TxSurveyTypeName); });
  // The three checks of either save, with the critical icon.
  requireRules([this] { return checkSurvey(typedSurvey()); }, true, true);
  // Only a survey shown from storage is edited: the number New previewed and Cancel left may be
  // another workstation's survey by now.
  guardShownRecord(OnEdit);
  setKeysBound(false);
  setCancelClears(false);
  setNewFocus(TxAgentCode);
  trap([this] { DtFrom->setDate(NextOpenAmendmentDate(WorkingYear::current())); });
  layOutHistory();
  SSTab1->setCurrentIndex(0);
  boundToColumns(qualified(ctx().FinDb, "circ_survey"), {{TxAgentCode, "survey_agent_code"},
                                                         {TxSurveyType, "survey_type"},
                                                         {TxAgentResponse, "survey_agent_comment"},
                                                         {TxQrxResponse, "survey_qrx_comment"}});
  boundToColumns(qualified(ctx().FinDb, "circ_survey_trans"), {{TxOtherComment, "agent_comment"}});
  // Read after the columns are bound, so a length limit set by that binding is the one kept.
  // loadRecord widens the box by the shown name and clearExtraState returns to this value.
  qrxLimit_ = TxQrxResponse->maxLength();
  openWindow();
}

// showRecord carries only the number, so the unit travels beside it in handedUnit. It is set
// before the call, because loadRecord reads it, and emptied afterwards, so that a later load by
// number alone falls back to the working unit.
void frmAgentSurvey::ShowSurvey(const QString& unit, const QString& number) {
  handedUnit() = unit;
  EntryForm::showRecord("frmAgentSurvey", number);
  handedUnit().clear();
}

// The order is that of showFigures' parameters, which pairs labels and values by position.
QList<QLabel*> frmAgentSurvey::figureLabels() const {
  return {LbSale, LbScheme, LbFree, LbBillFree, LbOthSale, LbSubSales, LbTotal, LbSlip};
}

void frmAgentSurvey::showFigures(int sale, int scheme, int free, int billFree, int otherSale, int subSales, int total,
                                 int slip) {
  const QList<int> values{sale, scheme, free, billFree, otherSale, subSales, total, slip};
  const QList<QLabel*> labels = figureLabels();
  for (int i = 0; i < labels.size(); ++i) labels[i]->setText(QString::number(values[i]));
}

void frmAgentSurvey::agentChosen() {
  WorkingContext& c = ctx();
  // The code goes first: its change empties the name, serial number, phone and figures filled in
  // below.
  TxAgentCode->setText(c.LookupResult1);
  TxAgentName->setText(c.LookupResult2 + ", " + c.LookupResult4);
  LbSerialNo->setText(c.LookupResult3);
  TxPhone->setText(c.LookupResult5);
  c.clearLookupResults();
  const CopyFigures f = agentCopyFigures(Db::shared(), WorkingYear::current(), TxAgentCode->text(), DtFrom->date(),
                                         {kSurveyBonusThreshold});
  showFigures(f.sale(), f.scheme, f.free, f.billableFree, f.otherSale, f.subscriberSales, f.total(), f.slip);
}

void frmAgentSurvey::plusMinus() {
  trap([this] {
    const PlusMinus pm = amendmentPlusMinus(Db::shared(), WorkingYear::current(), TxAgentCode->text().trimmed(),
                                            LbSerialNo->text(), DtDateFrom->date(), DtDateTo->date());
    LbPlus->setText(QString::number(pm.plus));
    lbMinus->setText(QString::number(pm.minus));
  });
}

void frmAgentSurvey::layOutHistory() {
  namespace H = SurveyHistoryCol;
  static const QList<ReportColumn> columns = namedColumns(
      {{H::Date, {"Date", 5000}}, {H::Comment, {"Comment", 18000}}, {H::CreatedBy, {"Created By", 4000}}});
  ReportSheet& s = FbHistory->sheet();
  s.clearAll();
  s.setColumnCount(H::Count);
  s.raiseRowCount(1);
  writeColumnHeads(s, 1, columns);
  const SheetRange r = SheetRange::row(1, H::Date, H::Count);
  s.setFont(r, ReportFonts::header());
  s.setFill(r, SheetColor::LightGrey);
  s.setCellBorders(r);
}

// The comments of the survey shown; on loading, a comment longer than 75 characters takes a
// second row for its characters 76 to 225.
void frmAgentSurvey::showHistory(bool splitLong) {
  namespace H = SurveyHistoryCol;
  ReportSheet& s = FbHistory->sheet();
  s.clearFromRow(2);
  int row = 1;
  for (const SurveyComment& c : surveyComments(Db::shared(), WorkingYear::current(), unit_, LbCode->text())) {
    s.raiseRowCount(++row);
    s.setText(row, H::Date, c.written);
    s.setText(row, H::CreatedBy, c.user);
    s.setText(row, H::Comment, splitLong ? c.text.left(75) : c.text);
    // A loaded comment of 100 characters shows 75 in its own row and 25 in the next, whose date
    // and user stay empty.
    if (splitLong && c.text.size() > 75) {
      s.raiseRowCount(++row);
      s.setText(row, H::Comment, c.text.mid(75, 150));
    }
  }
  if (row > 1) s.setFont({2, H::Date, row, H::Count}, ReportFonts::body(RowKind::Detail));
}

// Emptying the agent code also empties the name, serial number, phone and figures through its
// change handler. The dates come after it, so a recount that they set off runs with no agent code.
void frmAgentSurvey::ClearFields() {
  TxAgentCode->clear();
  TxSurveyType->clear();
  TxAgentResponse->clear();
  TxQrxResponse->clear();
  for (QDateEdit* d : {DtSurvey, DtDateFrom, DtDateTo}) d->setDate(today());
  clearExtraState();
}

// A survey shown after another: no response, comments or unit of the one before.
void frmAgentSurvey::clearExtraState() {
  FbHistory->sheet().clearFromRow(2);
  storedQrx_.clear();
  storedAgent_.clear();
  qrxShownPrefix_.clear();
  // setMaxLength cuts a text that is longer, so the wider room given for a shown name ends here;
  // loadRecord sets its own limit before it fills the box.
  TxQrxResponse->setMaxLength(qrxLimit_);
  unit_ = ctx().UnitCode;
}

// A new survey opens the agent, period, type and agent's response; an edit locks these and opens
// the comment box and, while it may still change, the department's response. Outside entry both
// groups are locked. An empty date cell in row 2 of the history stands for no comments, so the
// history has to be filled before this runs.
void frmAgentSurvey::modeChanged(bool entry) {
  const QList<QWidget*> newEntry{TxAgentCode, TxAgentName, TxPhone,          DtDateFrom,
                                 DtDateTo,    TxSurveyType, TxSurveyTypeName, TxAgentResponse};
  const bool fresh = entry && state() == State::NewEntry;
  for (QWidget* w : newEntry) w->setEnabled(fresh);
  const bool editing = entry && state() == State::EditEntry;
  // The department's response may change only while no one else has commented.
  const bool noComments = FbHistory->sheet().text(2, SurveyHistoryCol::Date).isEmpty();
  TxQrxResponse->setEnabled(editing && noComments);
  TxOtherComment->setEnabled(editing);
  if (editing) (noComments ? TxQrxResponse : TxOtherComment)->setFocus();
}

// The box may show the responder's name before the response, and only the response is stored. With
// a prefix of 8 characters and a text of 30, the 22 from index 8 on are returned. If any part of
// the prefix was edited, it is no longer recognised and the whole text is returned as typed.
QString frmAgentSurvey::responseToStore() const {
  const QString shown = TxQrxResponse->text();
  if (!qrxShownPrefix_.isEmpty() && shown.startsWith(qrxShownPrefix_)) return shown.mid(qrxShownPrefix_.size());
  return shown;
}

// Figures and sums are read back from the labels, so what is stored is what the user saw; an empty
// label counts as 0. Other sale, subscriber sales and slip copies are shown but not put into the
// record.
SurveyRecord frmAgentSurvey::typedSurvey() const {
  SurveyRecord s;
  s.date = DtSurvey->date();
  s.agentCode = TxAgentCode->text();
  s.agentSerial = LbSerialNo->text();
  s.sale = LbSale->text().toInt();
  s.billableFree = LbBillFree->text().toInt();
  s.scheme = LbScheme->text().toInt();
  s.free = LbFree->text().toInt();
  s.total = LbTotal->text().toInt();
  s.amendFrom = DtDateFrom->date();
  s.amendTo = DtDateTo->date();
  s.plus = LbPlus->text().toInt();
  s.minus = lbMinus->text().toInt();
  s.type = TxSurveyType->text();
  s.satisfied = OpYes->isChecked();
  // satisfied alone is false both for No and for no answer; this tells the two apart.
  s.satisfiedChosen = OpYes->isChecked() || OpNo->isChecked();
  s.typeName = TxSurveyTypeName->text();
  s.agentResponse = TxAgentResponse->text();
  s.qrxResponse = TxQrxResponse->text();
  return s;
}

// The number shown after the save is the one saveSurvey returns, which may differ from the one
// previewed. The unit and trimmed responses are kept as the state of the new row, so that an edit
// straight afterwards compares with them.
void frmAgentSurvey::saveNew(Db& db) {
  const SurveyRecord s = typedSurvey();
  showCode(saveSurvey(db, WorkingYear::current(), WorkSession::current(), s));
  unit_ = ctx().UnitCode;
  storedQrx_ = s.qrxResponse.trimmed();
  storedAgent_ = s.agentResponse.trimmed();
}

QList<ShownRecord::Part> frmAgentSurvey::shownParts() const {
  const QString code = LbCode->text().trimmed();
  if (code.isEmpty()) return {};
  return {ShownRecord::rowsOf(ctx().FinDb, "circ_survey", {}, {{"unit_code", unit_}, {"survey_slno", code}})};
}

// Returns 1 when the row was updated and 0 when it was not found; a row changed by someone else is
// reported by exception. The responses last loaded or saved go along with the new ones for that
// test, so they are replaced only after success, and a second edit then compares with what the
// first stored.
int frmAgentSurvey::saveEdit(Db& db) {
  const QString response = responseToStore();
  switch (updateSurvey(db, WorkingYear::current(), WorkSession::current(), unit_, LbCode->text(),
                       TxAgentResponse->text(), response, {storedAgent_, storedQrx_})) {
    case SurveyUpdate::NotFound:
      return 0;
    case SurveyUpdate::ChangedElsewhere:
      throw ChangedElsewhere{};
    case SurveyUpdate::Stored:
      break;
  }
  storedQrx_ = response;
  storedAgent_ = TxAgentResponse->text().trimmed();
  return 1;
}

bool frmAgentSurvey::loadRecord(const QString& key) {
  const QString unit = handedUnit().isEmpty() ? ctx().UnitCode : handedUnit();
  if (const auto s = loadSurvey(Db::shared(), WorkingYear::current(), unit, key)) {
    unit_ = unit;
    LbCode->setText(s->number);
    DtSurvey->setDate(s->date);
    // Before the serial number, name, phone and figures, which a change of this text empties.
    TxAgentCode->setText(s->agentCode);
    LbSerialNo->setText(s->agentSerial);
    TxAgentName->setText(s->agentName + "," + s->agentLocation);
    TxPhone->setText(s->agentPhone);
    // The three zeros are other sale, subscriber sales and slip copies, which typedSurvey puts
    // into no record.
    showFigures(s->sale, s->scheme, s->free, s->billableFree, 0, 0, s->total, 0);
    DtDateFrom->setDate(s->amendFrom);
    DtDateTo->setDate(s->amendTo);
    // After the dates, so that the stored sums are shown.
    LbPlus->setText(QString::number(s->plus));
    lbMinus->setText(QString::number(s->minus));
    TxSurveyType->setText(s->type);
    TxSurveyTypeName->setText(s->typeName);
    TxAgentResponse->setText(s->agentResponse);
    storedQrx_ = s->qrxResponse;
    storedAgent_ = s->agentResponse;
    // Built by the same function as the shown text, with an empty response, so that
    // responseToStore finds exactly this at the start and takes it off.
    qrxShownPrefix_ = storedQrx_.isEmpty() ? QString() : responseWithName(s->qrxBy, QString());
    // The responder's name shown before the response takes no room of the stored text.
    TxQrxResponse->setMaxLength(qrxLimit_ + int(qrxShownPrefix_.size()));
    // The limit has to be raised first, since setText cuts to it: for a limit of 100 and a prefix
    // of 8, the box takes 108 characters.
    TxQrxResponse->setText(storedQrx_.isEmpty() ? QString() : responseWithName(s->qrxBy, storedQrx_));
    (s->satisfied ? OpYes : OpNo)->setChecked(true);
  } else {
    recordNotFound();
  }
  showHistory(true);
  return true;
}

// The comment is stored at once, on its own, not with the survey's save. A refusal leaves the
// typed text in the box, and an empty box only redraws the history.
void frmAgentSurvey::SaveSurveyComment() {
  trap([this] {
    if (!TxOtherComment->text().isEmpty()) {
      if (!askYesNo("Are you sure you want Update the Comment")) return;
      addSurveyComment(Db::shared(), WorkingYear::current(), WorkSession::current().userId, unit_, LbCode->text(),
                       LbSerialNo->text(), TxAgentCode->text(), TxOtherComment->text());
      TxOtherComment->clear();
    }
    showHistory(false);
  });
}

// Enter in the response moves to the comment box; Enter in the comment box saves the comment.
bool frmAgentSurvey::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == TxQrxResponse) {
    TxOtherComment->setFocus();
    return true;
  }
  if (receiver == TxOtherComment) {
    SaveSurveyComment();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmAgentSurvey);

}  // namespace circ

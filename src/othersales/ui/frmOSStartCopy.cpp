/*
 * Lists the approved orders whose copies can be started, together with a summary. filter() and
 * title() turn the input fields into plain values, and the readers work from those values and not
 * from the widgets. Show and a click on a state button build both sheets, while FillList reads and
 * writes the list alone; both routes end in writeStartList, so the rows look the same either way.
 */
#include "othersales/ui/frmOSStartCopy.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

using namespace othersales;

frmOSStartCopy::frmOSStartCopy()
    : OtherSalesListForm("frmOSStartCopy", "Other Sales List - Start Copy",
                         {{"Sl No", 1500},       {"Sale Type", 5000},      {"Code", 3500},       {"Status", 3500},
                          {"Canvassed Date", 3500}, {"Created Date", 3500}, {"Subscriber Name ", 4500},
                          {"Address", 8800},     {"Phone", 4500},          {"Copies", 1500},     {"Start Date", 4000},
                          {"Agent Code", 3800},  {"Agent Name", 6800},     {"Status", 1800},     {"Remarks", 5000},
                          {"Sl No", 5000},       {"Canvassed By", 7000},   {"Department", 7000}, {"", 3000},
                          {"", 3000},            {"", 15000},              {"", 3000},           {"", 3000},
                          {"", 15000},           {"", 3000},               {"", 3000}},
                         3, "frmOSActivate") {
  setWindowTitle("Other Sales - Activate");
  setSubscriberNameHeader("Agent Name");
  ChEnd = named(new QCheckBox("Ending From"), "ChEnd");
  DTEndFrom = dayBox("DTEndFrom", this);
  DTEndTo = dayBox("DTEndTo", this);
  // The ending pickers open on the day they have always shown.
  DTEndFrom->setDate(QDate(2008, 5, 9));
  DTEndTo->setDate(QDate(2008, 5, 9));
  addRange(ChEnd, DTEndFrom, DTEndTo);
  auto option = [](const char* name, const char* caption) { return named(new QRadioButton(caption), name); };
  OpAll = option("OpAll", "All");
  OpStarted = option("OpStarted", "Started");
  OpPending = option("OpPending", "Pending");
  // The group makes the three buttons exclusive and gives them one common signal. buttonClicked
  // comes from a user's click and not from setChecked, so setting a state in code does not build
  // the list.
  state_ = new QButtonGroup(this);
  auto* row = new QHBoxLayout;
  for (QRadioButton* b : {OpAll, OpStarted, OpPending}) {
    state_->addButton(b);
    row->addWidget(b);
  }
  CmNew = named(new QPushButton("New - F2"), "CmNew");
  CmView = named(new QPushButton("View - F3"), "CmView");
  Command2 = named(new QPushButton("Delete - F6"), "Command2");
  for (QPushButton* b : {CmNew, CmView, Command2}) row->addWidget(b);
  // The column span of -1 stretches the row to the right edge of the grid.
  params->addLayout(row, 20, 0, 1, -1);
  connect(state_, &QButtonGroup::buttonClicked, this, [this] { CmShow_Click(); });
  connect(CmNew, &QPushButton::clicked, this, [] {
    // The window and its method are reached by name, so the compiler does not notice when either
    // is renamed. CmNew_Click has to stay a slot or an invokable method for this call to find it,
    // and a window that did not open is skipped.
    if (QWidget* w = WindowRegistry::open("frmJXMaster")) QMetaObject::invokeMethod(w, "CmNew_Click");
  });
}

StartListFilter frmOSStartCopy::filter() const {
  StartListFilter f;
  f.saleType = TxSchemeCode->text();
  f.subCode = TxSubscriberCode->text();
  f.subName = TxSubscriberName->text();
  f.agentCode = TxAgentCode->text();
  // With neither Pending nor Started checked the state is Any, which covers All as well as the
  // case where no button has been chosen yet.
  f.state = OpPending->isChecked() ? StartState::Pending : OpStarted->isChecked() ? StartState::Started : StartState::Any;
  f.canvassed = rangeOf(ChCanvassed, DTCan, DTCanto);
  f.created = rangeOf(ChCreated, DTCreatedfrom, DtCreatedTo);
  f.start = rangeOf(ChStart, DtFrom, DtTo);
  f.end = rangeOf(ChEnd, DTEndFrom, DTEndTo);
  return f;
}

// The list and the summary share these captions, so both name the same ranges. For the start dates
// the list has "STARTING FROM " and the summary "STARTING [SUMMARY] FROM ".
QString frmOSStartCopy::title(bool summary) const {
  const QString s = summary ? "[SUMMARY] " : "";
  return rangesTitle(TxSchemeName->text() + "    " + ctx().UnitCode,
                     {{ChCanvassed, "CANVASSED " + s + "FROM "},
                      {ChStart, "STARTING " + s + "FROM "},
                      {ChCreated, "CREATED " + s + "FROM "},
                      {ChEnd, "ENDING " + s + "FROM "}});
}

// The filter and both titles are taken once, before any reading. The two readers hold their own
// copies of the filter, so list and summary describe the same selection even if a field is edited
// meanwhile.
void frmOSStartCopy::ShowReport() {
  const StartListFilter f = filter();
  buildListAndSummary([f](Db& db, const WorkingYear& year) { return startListRows(db, f, year); },
                      [f](Db& db, const WorkingYear& year) { return startListSummary(db, f, year); },
                      [this, t = title(false)](const QList<QStringList>& rows) { writeStartList(t, rows); }, title(true));
}

// F5 builds the list alone, on the window's thread as before.
void frmOSStartCopy::FillList() { writeStartList(title(false), startListRows(Db::shared(), filter())); }

// Passes one font for each row, so an empty result goes on with an empty font list.
void frmOSStartCopy::writeStartList(const QString& listTitle, const QList<QStringList>& rows) {
  // Every listed order is approved: its code in bold blue.
  writeList(listTitle, rows, QList<std::optional<SheetFont>>(rows.size(), arial8(true, 0x0000FF)));
}

CIRC_REGISTER_WINDOW(frmOSStartCopy);

}  // namespace circ

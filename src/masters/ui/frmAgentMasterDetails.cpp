/*
 * Lays out the agent's own boxes with the photo beside them, ties the region name to its code,
 * draws the photo, hands a dues message to the SMS window and takes in a new picture. The photo
 * bytes pass from uploadImage to photo_ and on to showPhoto, which fills the two picture labels.
 * What happens to a chosen picture depends on entry_: it waits in photo_ during an entry, and is
 * stored at once for an agent being viewed. The boxes must be built before wireDetailRules or
 * showPhoto run, as both use the widgets created here.
 */
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentRules.h"
#include "masters/core/AgentStore.h"
#include "masters/ui/AgentMasterParts.h"
#include "masters/ui/frmAgentMaster.h"

// The agent master's "Agent Details" tab: the agent's own boxes and their rules, the photo and
// the SMS of the agent's dues.

namespace circ {

using agentmaster::dateBox;

void frmAgentMaster::buildAgentDetails(QWidget* page) {
  auto* sides = new QHBoxLayout(page);
  auto* g = new QGridLayout;
  sides->addLayout(g, 1);
  auto edit = [&](const char* name) { return named(new QLineEdit(page), name); };
  // A row with one box lets it span columns 1 to 3; with two, the first takes column 1 and the
  // second columns 2 and 3, so the right edges line up.
  auto row = [&](int r, const QString& label, QWidget* a, QWidget* b = nullptr) {
    g->addWidget(new QLabel(label, page), r, 0);
    g->addWidget(a, r, 1, 1, b ? 1 : 3);
    if (b) g->addWidget(b, r, 2, 1, 2);
  };
  LbSerialNo = named(new QLabel(page), "LbSerialNo");
  LbSerialNo->setFrameShape(QFrame::Panel);
  LbSerialNo->setFrameShadow(QFrame::Sunken);
  row(0, "Serial No", LbSerialNo);
  row(1, "Agent Name", TxAgentName = edit("TxAgentName"));
  row(2, "Location", TxLocation = edit("TxLocation"));
  row(3, "Address 1", Txaddress1 = edit("Txaddress1"));
  row(4, "Address 2", TxAddress2 = edit("TxAddress2"));
  row(5, "Address 3", TxAddress3 = edit("TxAddress3"));
  row(6, "Phone", TxPhone = edit("TxPhone"));
  row(7, "Date of Birth", DtDOB = dateBox(page, "DtDOB"));
  CbAgentType = named(new QComboBox(page), "CbAgentType");
  CbCharacter = named(new QComboBox(page), "CbCharacter");
  CbCharacter->setEditable(true);
  row(8, "Agent Type", CbAgentType);
  row(9, "Character", CbCharacter);
  row(10, "Region", TxRegionCode = edit("TxRegionCode"), TxRegionName = edit("TxRegionName"));
  ChExclusive = named(new QCheckBox("Exclusive Agent", page), "ChExclusive");
  ChMalayalam = named(new QCheckBox("Print Slip in Malayalam", page), "ChMalayalam");
  ChStall = named(new QCheckBox("Stall Agency", page), "ChStall");
  CbSaleType = named(new QComboBox(page), "CbSaleType");
  g->addWidget(ChExclusive, 11, 1);
  g->addWidget(ChStall, 11, 2);
  g->addWidget(ChMalayalam, 12, 1);
  g->addWidget(CbSaleType, 12, 2);

  auto* mal = new QGroupBox("Malayalam", page);
  auto* mg = new QGridLayout(mal);
  TxMalName = named(new QLineEdit(mal), "TxMalName");
  TxMalLocation = named(new QLineEdit(mal), "TxMalLocation");
  mg->addWidget(new QLabel("Name", mal), 0, 0);
  mg->addWidget(TxMalName, 0, 1);
  mg->addWidget(new QLabel("Location", mal), 1, 0);
  mg->addWidget(TxMalLocation, 1, 1);
  g->addWidget(mal, 13, 0, 1, 4);

  auto* photo = new QVBoxLayout;
  photo->addWidget(new QLabel("Agent Photo", page));
  Picture1 = named(new QLabel(page), "Picture1");
  Picture1->hide();
  Picture2 = named(new QLabel(page), "Picture2");
  Picture2->setFixedSize(twips(1800), twips(2100));
  Picture2->setFrameShape(QFrame::Box);
  photo->addWidget(Picture2);
  CmUploadImage = named(new QPushButton("Upload Image", page), "CmUploadImage");
  photo->addWidget(CmUploadImage);
  photo->addStretch();
  sides->addLayout(photo);
  // Row 14 holds nothing and takes the spare height, which keeps the rows above it together at the
  // top.
  g->setRowStretch(14, 1);
}

// The region name is emptied whenever its code changes, so code that fills both must set
// TxRegionCode first and TxRegionName after it.
void frmAgentMaster::wireDetailRules() {
  agentmaster::emptiesOnChange(this, TxRegionCode, {TxRegionName});
  for (QLineEdit* b : {TxAgentName, TxLocation, Txaddress1, TxAddress2, TxAddress3, TxPhone, TxRegionCode, TxRegionName,
                       TxMalName, TxMalLocation})
    selectAllOnFocus(b);
}

// Empty bytes and bytes that cannot be decoded as a picture end the same way: both labels are
// cleared, so the photo of the agent shown before does not linger.
void frmAgentMaster::showPhoto(const QByteArray& bytes) {
  QPixmap picture;
  if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
    Picture1->clear();
    Picture2->clear();
    return;
  }
  Picture1->setPixmap(picture);
  Picture1->resize(picture.size());
  // Stretched to the fixed size of the box without keeping the proportions; Picture1 holds the
  // picture at its own size.
  Picture2->setPixmap(picture.scaled(Picture2->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- SMS and photo ----

void frmAgentMaster::sendSms() {
  // Other users get no message here; the call just ends.
  if (!ctx().isSuperUser()) return;
  trap([this] {
    // The dues of the agent code in the box, as it stands (an empty box has none).
    const QString message =
        dueMessage(TxAgentName->text(), agentDueAmount(TxAgentCode->text(), WorkingYear::current()));
    QWidget* sms = WindowRegistry::open("frmSendSMS");
    if (!sms) return;
    // The window is known here only as a QWidget, so SetValues is called by name at run time. A
    // changed name or parameter list there still compiles here, but the call then fails.
    QMetaObject::invokeMethod(sms, "SetValues", Q_ARG(QString, TxPhone->text()), Q_ARG(QString, message));
    sms->setFocus();
  });
}

void frmAgentMaster::uploadImage() {
  const QString path = platform().openFileName("Upload Image", QString(), "Image File (*.jpg)");
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    info("The picture " + path + " could not be read.   ");
    return;
  }
  const QByteArray bytes = file.readAll();
  Picture1->setProperty("tag", path);
  if (entry_) {
    // Stored with the agent at Save.
    photo_ = bytes;
    photoChanged_ = true;
  } else {
    // Stays false both when the store refuses the photo and when a database error ends the action
    // inside the trap, so either case takes the branch below and the new picture is not shown.
    bool stored = false;
    trap([&] { stored = storeAgentPhoto(LbSerialNo->text(), bytes, shown_, WorkingYear::current()); });
    if (!stored) {
      // Shown as stored now: another workstation's photo, or none; a serial only previewed
      // stays without an agent shown.
      if (!shown_.isTaken()) CmUploadImage->setEnabled(false);
      else trap([&] { ShowAgent(LbSerialNo->text().trimmed()); });
      return;
    }
    // Keeps photo_ equal to what was just stored. photoChanged_ is left alone, as nothing waits
    // for Save.
    photo_ = bytes;
  }
  showPhoto(bytes);
  CmUploadImage->setEnabled(false);
}

}  // namespace circ

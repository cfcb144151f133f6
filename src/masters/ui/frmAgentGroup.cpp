/*
 * Adds a file upload panel to the two-list group editor, which gets its agent-specific behaviour
 * from an AgentGroupKind. CmBrowse_Click() reads the chosen file, turns its lines into codes,
 * looks up their names and then replaces the assigned list.
 */
#include "masters/ui/frmAgentGroup.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>

#include "common/core/Db.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentGroups.h"

namespace circ {

frmAgentGroup::frmAgentGroup(QWidget* parent)
    : GroupEditorForm(
          std::make_unique<AgentGroupKind>(WorkingYear::current(), ctx().FinDefault, WorkSession::current().userId),
          parent, {.tabs = true, .rowPictures = true}) {
  auto* upload = named(new QGroupBox("Upload Agents", this), "FrUpload");
  TxPath = named(new QLineEdit(upload), "TxPath");
  CmBrowse = named(new QPushButton("&Browse", upload), "CmBrowse");
  auto* row = new QHBoxLayout(upload);
  row->addWidget(TxPath, 1);
  row->addWidget(CmBrowse);
  addPanel(upload);
  connect(CmBrowse, &QPushButton::clicked, this, &frmAgentGroup::CmBrowse_Click);
}

void frmAgentGroup::CmBrowse_Click() {
  const QString path = platform().openFileName(QString(), QString(), QStringLiteral("Text (*.txt)"));
  TxPath->setText(path);
  // An empty path also empties the assigned list, unlike a file that cannot be read or a failed
  // name lookup, which leave it alone.
  if (path.isEmpty()) {
    LsvSelected->clear();
    return;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // The list keeps what it had.
    info("The file cannot be read: " + file.errorString() + "   ");
    return;
  }
  QStringList lines;
  QTextStream in(&file);
  while (!in.atEnd()) lines << in.readLine();
  const QStringList codes = uploadedCodes(lines);
  QStringList names;
  try {
    names = agentNamesByCode(WorkingYear::current(), codes);
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  // Cleared only after the names have been read, so a database error above leaves the former
  // members in place.
  LsvSelected->clear();
  // Codes and names are paired by position. value(i) gives an empty name past the end of the list,
  // so a code without a name is still added.
  for (int i = 0; i < codes.size(); ++i) appendAssigned(AgentGroupKind::uploadedAgent(codes[i], names.value(i)));
}

CIRC_REGISTER_WINDOW(frmAgentGroup);

}  // namespace circ

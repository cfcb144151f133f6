#pragma once
#include "common/ui/GroupEditorForm.h"

class QLineEdit;
class QPushButton;

namespace circ {

// Agent groups: the two-list group window over the agents billed in the reference month,
// with the members also loadable from a text file of agent codes. Its lists sit on two tabs and
// their rows carry pictures.
class frmAgentGroup : public GroupEditorForm {
  Q_OBJECT
 public:
  explicit frmAgentGroup(QWidget* parent = nullptr);

  // Replaces the assigned list by the agents of a text file, one code a line.
  void CmBrowse_Click();

  QLineEdit* TxPath;
  QPushButton* CmBrowse;
};

}  // namespace circ

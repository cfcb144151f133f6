#pragma once
#include "common/ui/GroupEditorForm.h"

namespace circ {

// Product groups: the two-list group window over the product group tables.
class frmProductGroup : public GroupEditorForm {
  Q_OBJECT
 public:
  explicit frmProductGroup(QWidget* parent = nullptr);
};

}  // namespace circ

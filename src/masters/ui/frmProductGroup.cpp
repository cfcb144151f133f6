#include "masters/ui/frmProductGroup.h"

#include "common/ui/WindowRegistry.h"
#include "masters/core/ProductGroups.h"

namespace circ {

frmProductGroup::frmProductGroup(QWidget* parent)
    : GroupEditorForm(std::make_unique<ProductGroupKind>(WorkingYear::current(), WorkSession::current().userId),
                      parent) {}

CIRC_REGISTER_WINDOW(frmProductGroup);

}  // namespace circ

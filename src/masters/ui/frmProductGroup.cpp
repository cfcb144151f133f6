#include "masters/ui/frmProductGroup.h"

#include "common/ui/WindowRegistry.h"
#include "masters/core/ProductGroups.h"

namespace circ {

frmProductGroup::frmProductGroup(QWidget* parent) : GroupEditorForm(std::make_unique<ProductGroupKind>(), parent) {}

CIRC_REGISTER_WINDOW(frmProductGroup);

}  // namespace circ

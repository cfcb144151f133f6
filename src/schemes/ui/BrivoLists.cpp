// The two lists of the evening paper's entries, each opening its own entry window.
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/BrivoListForm.h"

namespace circ {

class frmMyBrivoList : public BrivoListForm {
 public:
  frmMyBrivoList() : BrivoListForm("My Brivo List", "My Brivo List", "frmMyBrivo", false) {
    setObjectName("frmMyBrivoList");
  }
};

class frmBRVSchemeDetailsList : public BrivoListForm {
 public:
  frmBRVSchemeDetailsList() : BrivoListForm("Scheme Details List", "BRIVO QPN List", "frmBRVSchemeDetails", true) {
    setObjectName("frmBRVSchemeDetailsList");
  }
};

CIRC_REGISTER_WINDOW(frmMyBrivoList);
CIRC_REGISTER_WINDOW(frmBRVSchemeDetailsList);

}  // namespace circ

#pragma once
// The lists of field promoters and territory officers of the working unit and product.
#include "common/ui/ListForm.h"

namespace circ {

class frmPromoterList : public ListForm {
  Q_OBJECT
 public:
  frmPromoterList();
  GridView* GrPromoter;

 protected:
  Query listQuery() const override;

 private:
  void deleteCurrent();
};

class frmInspectorList : public ListForm {
  Q_OBJECT
 public:
  frmInspectorList();
  GridView* GrInspector;

 protected:
  Query listQuery() const override;
};

}  // namespace circ

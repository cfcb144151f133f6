#pragma once
// The collection target windows: the live window (a new one at every menu choice), the older
// "Collection Target II" window, the backup window that no menu opens, and the shortfall window
// "Short". They share the parameter panel TargetPanel and the base CollectionTargetForm; each
// declares only its variant and its few differences (categories offered, the product switch, the
// export's file kind, the shortfall's generation into the daily-bill system).
#include <QFrame>
#include <QPointer>

#include "ledgers/ui/OutstandingForms.h"
#include "reports/core/CollectionTarget.h"

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace circ {

class AmountEdit;
class QueryPicker;
class UnitPicker;

// The inputs of a collection target report: unit, category, agent group, character filter, agent
// sets and status, the list flag, the zero option, the six short ranges and the target dates.
class TargetPanel : public QFrame {
  Q_OBJECT
 public:
  struct Options {
    bool fourCategories = true;  // also "Territory Officer" and "Area"
  };
  TargetPanel(QWidget* parent, const Options& o);

  QLineEdit *TxUnitCode, *TxUnitName, *TxCategoryCode, *TxCategoryName, *TxGroup, *TxCharacterFilter;
  QComboBox *CbCategory, *CbChar;
  QCheckBox *ChkSpons, *ChkYq, *ChActive, *ChInactive, *ChZero;
  QRadioButton *OptFlagged, *OptAvoidFlagged, *OptFull;
  QRadioButton *OpPrevShort, *OpCurrShort, *OpArrearShort, *OpOldArrear, *OpTargetShort, *OpNMShort;
  AmountEdit *TxPrevShortFrom, *TxPrevShortTo, *TxCurrShortFrom, *TxCurrShortTo, *TxArrearShortFrom,
      *TxArrearShortTo, *TxOldArrearFrom, *TxOldArrearTo, *TxTargetShortFrom, *TxTargetShortTo, *TxNMShortFrom,
      *TxNMShortTo;
  QDateEdit *DtTargetFrom, *DtTargetTo, *DtTargetUpto;
  UnitPicker* Unit;
  QueryPicker* Category;
  QButtonGroup* FlagGroup;  // the list options (and a window's product switch)

  // The agent group's code (the box shows its name).
  QString groupCode() const;
  // The panel's choices into the report's parameters.
  void fill(TargetParams& p) const;
  // Delete on a short option clears it and its boxes; on the category list, the choice.
  bool onKey(QKeyEvent* e, QWidget* receiver);
  // The category lookup's request, or nothing (with the message) without a unit or a category.
  std::optional<LookupRequest> categoryRequest() const;

 signals:
  void targetDatesChanged();

 private:
  struct Range {
    QRadioButton* option;
    AmountEdit *from, *to;
    ShortKind kind;
  };
  std::vector<Range> ranges_;
  QButtonGroup* shortGroup_;
};

class CollectionTargetForm : public PeriodReportForm {
  Q_OBJECT
 public:
  TargetPanel* Panel;
  QLabel* Label15;
  QPushButton* CmShowPannel;
  QPushButton* CmSwitch = nullptr;

  const TargetReport& report() const { return report_; }
  // The sheet shows a built report (no layout has cleared it since).
  bool reportShown() const { return reportShown_; }
  const TargetColumns& columns() const { return cols_; }
  // Clears the sheet and draws its titles and headings for the target dates; false when the
  // target-from date is after the target-to date (the message shown).
  bool DrawTargetHeadings();

 protected:
  struct Variant {
    TargetVariant variant;
    QString title, label;
    bool productSwitch = false;  // the option that crosses every product (else a switch button)
    int fileType = 4;
    bool lookupOnlyBoxes = false;  // the period and agent-group boxes take only what their lookups give
    // The billing period's dates and the target-to date are kept but not shown: the period box
    // sets them.
    bool datesHidden = false;
    bool productsOfYear = false;  // the product list as the working year's schema holds it
  };
  explicit CollectionTargetForm(const Variant& v);
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  QString exportName() const override;

 private:
  Variant v_;
  bool switchState_ = false;
  TargetColumns cols_;
  TargetReport report_;
  bool reportShown_ = false;
};

class frmrptCollectionTarget : public CollectionTargetForm {
  Q_OBJECT
 public:
  frmrptCollectionTarget();
};

class frmrptCollectionTargetII : public CollectionTargetForm {
  Q_OBJECT
 public:
  frmrptCollectionTargetII();
};

class frmrptCollectionTarget_Backup : public CollectionTargetForm {
  Q_OBJECT
 public:
  frmrptCollectionTarget_Backup();

 protected:
  void FormLoad() override;
};

// The shortfall report: each agent's short and next month's target, and its shorts handed to the
// daily-bill system.
class frmShort : public CollectionTargetForm {
  Q_OBJECT
 public:
  frmShort();
  QPushButton* CmGenerateShort;

  // Writes the shown report's shorts into the daily-bill system on the window's worker, as a
  // report builds (the bar, Cancel, Esc, closing the window stop it); ends with "Completed"
  // (nothing to write included) or the failure's text.
  void CmGenerateShort_Click();
  bool isGenerating() const;

 protected:
  void FormLoad() override;
  void buildRunning(bool on) override;
  void buildStep(const QString& caption) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void setGenerating(bool on);
  void generated(const QString& error);
  bool generating_ = false;
  bool asking_ = false;  // the replace question is open between the count and the write
  bool closeWhenDone_ = false;  // a close waits for the run's end
  QString caption_;
  QList<QPointer<QWidget>> locked_;  // what the run disabled, enabled again at its end
  QPointer<QWidget> focused_;
};

}  // namespace circ

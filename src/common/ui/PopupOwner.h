#pragma once
// What the main window's pop-up menus ask of the window that raised them. A window offers
// an action by implementing the matching interface; the main window finds the window by the
// name the raise left in the working context (PopupOwnerForm) and acts on it.
#include <QString>

namespace circ {

// A window with check lists served by "Select All", "DeSelect All" and "Clear All"
// (the group windows, lists "LstAll" and "LsvSelected").
class CheckListPopupOwner {
 public:
  virtual ~CheckListPopupOwner() = default;
  // Ticks or unticks every entry of the list named `listView`.
  virtual void setAllChecked(const QString& listView, bool checked) = 0;
  // Removes every entry of the list from the screen; the window's own save stores the change.
  virtual void clearList(const QString& listView) = 0;
};

// A window whose sheets "Export" › "Report" and "Summary" write to a spreadsheet file.
class ExportPopupOwner {
 public:
  virtual ~ExportPopupOwner() = default;
  virtual void ExportDespatch() = 0;
  virtual void ExportSummary() = 0;
};

// The deal row that "Edit Solvanti" hands from the Solvanti window to the deal editor.
struct SolvantiDeal {
  QString yqSerialNo;     // the window's serial number label
  QString agentCode;      // grid column 1
  QString agentName;      // column 2
  QString agentSerialNo;  // column 11
  QString subCode;        // column 3
  QString subName;        // column 4
  QString copies;         // column 13; the main window hands over only a whole number
  QString distAgCode;     // column 6
  QString distAgSlNo;     // column 12
  QString distAgName;     // column 7
};

// The Solvanti window: the deal of its grid's current row.
class SolvantiDealSource {
 public:
  virtual ~SolvantiDealSource() = default;
  virtual SolvantiDeal currentDeal() const = 0;
};

// The deal editor: fills its boxes from a deal.
class SolvantiDealEditor {
 public:
  virtual ~SolvantiDealEditor() = default;
  virtual void SetForm(const SolvantiDeal& deal) = 0;
};

}  // namespace circ

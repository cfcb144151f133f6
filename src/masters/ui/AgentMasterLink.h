#pragma once
// What other windows ask of the agent master window once they have opened it by name: the
// agent list starts a new agent there, or shows the agent it put into SelectedCode.
namespace circ {

class AgentMasterLink {
 public:
  virtual ~AgentMasterLink() = default;
  // The window's New (its Save while an entry is under way).
  virtual void CmNew_Click() = 0;
  // Ends an entry and shows the agent named by SelectedCode.
  virtual void CmCancel_Click() = 0;
};

}  // namespace circ

#pragma once
// A new agent that the agent save takes as it stands: a name, a place, an address and one line of
// the daily paper under `code`, each field the agent's rules ask for filled in (codes the save
// does not look up). For the tests and benchmarks that need a save to go through (or to meet the
// server's refusal) rather than the agent's rules.
#include "masters/core/AgentStore.h"

namespace circ::test {

inline AgentRecord savableAgent(const QString& name, const QString& code) {
  AgentRecord a;
  a.name = name;
  a.location = "KOCHI";
  a.address1 = "MAIN ROAD";
  a.dob = QDate(1970, 1, 1);
  AgentLine l;
  l.agentCode = code;
  l.productCode = "ZAV";
  l.promoterCode = "P1";
  l.editionCode = "E1";
  l.areaCode = "AR1";
  l.dropCode = "D1";
  l.doj = QDate(2012, 6, 1);
  a.lines << l;
  return a;
}

}  // namespace circ::test

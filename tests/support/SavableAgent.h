#pragma once
// A new agent that the agent save takes as it stands: a name, a place and one line of the daily
// paper under `code`. For the tests and benchmarks that need a save to go through (or to meet the
// server's refusal) rather than the agent window's own checks.
#include "masters/core/AgentStore.h"

namespace circ::test {

inline AgentRecord savableAgent(const QString& name, const QString& code) {
  AgentRecord a;
  a.name = name;
  a.location = "KOCHI";
  AgentLine l;
  l.agentCode = code;
  l.productCode = "ZAV";
  a.lines << l;
  return a;
}

}  // namespace circ::test

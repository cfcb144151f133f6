#pragma once
// Readings that do not depend on one another run at once, over the caller's connection and a few
// more opened like it, so a report whose statements read different schemas or tables waits for
// the longest of them rather than for their sum. The workstation keeps those few connections
// (each on a thread of its own) for the next readings: at most kPooledReadConnections of them
// exist, whatever threads read at once. Each reading writes only into what it alone owns; the
// first failure is thrown once every reading has ended.
//
//   std::vector<DbRead> reads{[&](Db& db) { a = readA(db); }, [&](Db& db) { b = readB(db); }};
//   runReadsAtOnce(db, reads);
#include <functional>
#include <vector>

namespace circ {

class Db;

using DbRead = std::function<void(Db&)>;

// The connections a workstation keeps for readings at once, besides its own.
inline constexpr int kPooledReadConnections = 4;

// The first reading runs on `db` in the calling thread, the next ones each on a pooled connection
// free at the moment (opened like `db` when there is none yet; one that cannot be opened, or kept
// idle and then ended by the server and not given again, leaves its reading to `db` afterwards,
// and the user is told why: readingsRefusedText), and whoever is done first takes the next
// reading left. With no
// pooled connection free every reading runs on `db` in turn, as it does inside a transaction of
// `db`: other connections would not see what it wrote.
void runReadsAtOnce(Db& db, const std::vector<DbRead>& reads);

}  // namespace circ

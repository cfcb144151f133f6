#pragma once
// Readings that do not depend on one another run at once, each over a connection of its own
// opened like the caller's, so a report whose statements read different schemas or tables waits
// for the longest of them rather than for their sum. Each reading writes only into what it alone
// owns; the first failure is thrown once every reading has ended.
//
//   std::vector<DbRead> reads{[&](Db& db) { a = readA(db); }, [&](Db& db) { b = readB(db); }};
//   runReadsAtOnce(db, reads);
#include <functional>
#include <vector>

namespace circ {

class Db;

using DbRead = std::function<void(Db&)>;

// The first reading runs on `db` in the calling thread, every other one on a thread and
// connection of its own (one that cannot be opened runs on `db` afterwards). Inside a transaction
// of `db` every reading runs on `db` in turn: other connections would not see what it wrote.
void runReadsAtOnce(Db& db, const std::vector<DbRead>& reads);

}  // namespace circ

#pragma once
// The suite's watch over writes of shown records: every statement that changes or removes rows of
// a table that windows edit (`tablesWindowsEdit`) must run in a transaction that checked that
// table's shown rows (ShownRecord::check), or under UnshownWrites. DbTest fails a case that ran
// one otherwise, naming the table and the statement, whatever window or store ran it.
#include <QString>
#include <QStringList>

namespace circ {
class Db;
}

namespace circ::test {

// The tables windows show and write back, bare names in lower case.
const QStringList& tablesWindowsEdit();
// Tables that windows edit whose writes are not checked yet, each with why (another branch
// brings their check): listed, they are not failed.
const QStringList& tablesStillUnchecked();

// Starts watching (once per process).
void watchShownWrites();
// The unchecked writes seen since the last call, each "table | statement".
QStringList takeUncheckedWrites();
// A connection of the test's own (another workstation's plain statements): never watched.
void notTheProgram(const Db& db);
void theProgramAgain(const Db& db);

}  // namespace circ::test

#pragma once
// The per-user settings store of the application "Vennora" (section / key values): the
// server address, the last user, the receipt layout, copies and feeds of this workstation.
// Each installation has its own store, so that two installations run by one system user
// never share a server address or a last user.
#include <QString>
#include <QStringList>

namespace circ {

class Registry {
 public:
  // Tests point the store at a file of their own; empty: the installation's store (file()).
  static void useFile(const QString& path);
  // The store's file: ~/.config/Vennora/Vennora.conf for the installation whose
  // configuration is the default one (~/.config/Vennora/circulation.ini); for any other
  // configuration ~/.config/Vennora/installations/<key of its path>.conf.
  static QString file();
  // The store every installation shared before each had its own (~/.config/Vennora/Vennora.conf);
  // the installation at the default path still keeps it.
  static QString sharedFile();
  // An installation set up while the store was shared keeps its values (its server address
  // among them): when its own store does not exist yet, the shared one is copied to it.
  // `copied` says whether a copy was made; false with the reason when it cannot be.
  static bool adoptSharedStore(bool* copied, QString* problem);
  // A new workstation's receipt slips print at once: the first layout (PSET 0), one copy
  // (RecCount 1) and no extra feed (RREV and RFWD 0), each written only where it is not set.
  // The keys written, as "section/key"; `stored` false when the store cannot be written.
  static QStringList writeSlipDefaults(bool* stored = nullptr);
  // Every value the program reads from the store, as "section/key" (the sections' letter case
  // counts: [Receipt] and [RECEIPT] are two).
  static const QStringList& knownKeys();
  // The keys of the store's file the program does not read (typed by hand: misspelt, in another
  // letter case or section), each "<file>, line N: ..." in the file's order, as the
  // configuration's are named. The store is read all the same; such a line is left unused.
  static QStringList unknownKeys();
  static QString get(const QString& section, const QString& key, const QString& fallback = {});
  // False when the store cannot be written (its file or folder not this user's to write): the
  // value is then not kept.
  static bool set(const QString& section, const QString& key, const QString& value);
};

}  // namespace circ

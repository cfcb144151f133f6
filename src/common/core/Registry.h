#pragma once
// The per-user settings store of the application "Vennora" (section / key values).
#include <QString>

namespace circ {

class Registry {
 public:
  // Tests point the store at a file of their own; empty: the user's own store.
  static void useFile(const QString& path);
  static QString get(const QString& section, const QString& key, const QString& fallback = {});
  static void set(const QString& section, const QString& key, const QString& value);
};

}  // namespace circ
